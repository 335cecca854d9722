// The shop's diamond-pack orders: which packs the edition offers, the payment provider it
// installs, the open order, each order code credited at most once, refunds taken back, and
// the audit of credited codes when a provider arrives. Orders and credits are kept in the
// shop file and change only through the shop's transaction.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "game/data/shop_items.h"
#include "game/services/payment_provider.h"
#include "game/services/shop_state.h"

namespace engine {
struct BuildFeatures;
}  // namespace engine

namespace game {

// The edition flags the shop needs, taken from the build features at start and set
// freely in tests.
struct ShopFeatures {
    bool steam = false;
    bool mobile = false;
    bool editor = false;
    bool debug = false;
    // The project setting "shop/editor_platform" of an editor run.
    std::string editor_platform = "mobile";

    static ShopFeatures from(const engine::BuildFeatures& build);
    static ShopFeatures from_build();
};

// Which kind of provider an edition installs at start.
enum class ProviderKind { None, Steam, PayPal };

class PackOrders {
public:
    static constexpr std::size_t MAX_CLAIMED_TOKENS = 200;
    static constexpr std::size_t MAX_AUDITED_TOKENS = 20;
    static constexpr std::size_t ORDER_CODE_CHARS = 32;

    // Makes the provider of a kind; nullptr when that kind cannot be made.
    using ProviderFactory = std::function<std::unique_ptr<PaymentProvider>(ProviderKind, const PaymentDetails&)>;

    // The shop's announcements the orders make.
    struct Signals {
        engine::Signal<long long>& diamonds_changed;
        engine::Signal<std::string, std::string>& pack_purchase_updated;
        engine::Signal<>& payment_provider_changed;
    };

    // The provider is installed as a child of `shop`, its signals bound to the shop's life.
    PackOrders(ShopState& state, engine::Node& shop, ShopCommit commit, ShopSave save, ShopFeatures features,
               PaymentDetails details, ProviderFactory factory, Signals signals);

    // The orders' keys of the shop file: codes of the order-code form only, lower-cased.
    static void read(const nlohmann::json& file, ShopState& state);
    static void write(const ShopState& state, nlohmann::json& out);

    void set_clock(std::function<long long()> clock) { clock_ = std::move(clock); }

    static std::vector<const shop::DiamondPack*> packs_for(bool steam_build);
    bool is_pack_offered(std::string_view id) const;
    bool uses_steam_shop() const;
    bool uses_mobile_shop() const;
    static ProviderKind edition_provider(const ShopFeatures& features, const PaymentDetails& details);

    bool set_payment_provider(std::unique_ptr<PaymentProvider> provider);
    PaymentProvider* payment_provider() const { return provider_.get(); }
    bool can_buy_packs() const;

    bool begin_pack_purchase(std::string_view pack_id);
    void cancel_pending_purchase();
    bool restore_purchase(std::string_view code);
    bool grant_pack(std::string_view pack_id, std::string_view token);
    bool revoke_pack(std::string_view token, long long diamonds_back);

    // After every load: the open order is followed again, and on the first load the edition's
    // provider is installed.
    void after_load();

    static bool is_order_code(std::string_view code);

private:
    void resume_order();
    void start_refund_audit();
    void report(std::string_view what, std::string message);
    void on_paid(const std::string& token, const std::string& pack_id);
    void on_failed(const std::string& token, const std::string& reason);
    long long now() const;

    ShopState& state_;
    engine::Node& shop_;
    ShopCommit commit_;
    ShopSave save_;
    ShopFeatures features_;
    PaymentDetails details_;
    ProviderFactory factory_;
    Signals signals_;
    std::function<long long()> clock_;
    engine::NodeRef<PaymentProvider> provider_;
    bool edition_provider_chosen_ = false;
};

}  // namespace game
