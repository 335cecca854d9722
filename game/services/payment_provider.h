// What every seller of diamond packs offers the shop: start, follow and stop an order,
// audit credited order codes for refunds, and four signals that report on orders.
// The developer's stub, which pays without money, lives here too.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {
class Timer;
}

namespace game {

// Fixed payment settings of a build.
struct PaymentDetails {
    static constexpr std::string_view TICKET_IDENTITY = "ojxvjtla-jdcznywc";

    std::string server_url;  // the maker's payment and ranking service, an HTTPS address
    std::string build_key;   // YYYY.MM.DD, sent as `build`
    long long steam_app_id = 0;
    // The identity of every Steam web-API ticket (the rankings use the same).
    std::string ticket_identity = std::string(TICKET_IDENTITY);

    bool has_server() const;
    // An https address without its trailing "/"; empty for any other address.
    static std::string base_address(std::string_view url);
    // Whether a build key has the form YYYY.MM.DD.
    static bool is_build_key(std::string_view key);
    // This build's values (the build settings GLOAMRIDE_PAYMENT_SERVER_URL, GLOAMRIDE_BUILD_KEY,
    // GLOAMRIDE_STEAM_APP_ID and GLOAMRIDE_STEAM_TICKET_IDENTITY).
    static PaymentDetails from_build();
};

class PaymentProvider : public engine::Node {
public:
    PaymentProvider();

    // Begins checkout of a new order; false when nothing was started.
    virtual bool start_purchase(const std::string& pack_id, const std::string& token);
    // Follows an order until it is paid or fails; pack_id is empty for a restored code.
    virtual void watch(const std::string& pack_id, const std::string& token);
    // Stops following any order.
    virtual void stop();
    // Re-checks credited codes, reporting each refunded one through purchase_revoked.
    virtual void audit_tokens(const std::vector<std::string>& tokens);
    virtual bool is_available() const;
    virtual std::string provider_name() const;
    // The diamond tab's status line.
    virtual std::string payment_note() const;
    // What to do once checkout has started.
    virtual std::string checkout_hint() const;
    // The kind a release build may install, named by the seller class itself; a class
    // derived from it names none of its own and so is refused.
    virtual const std::type_info* release_kind() const { return nullptr; }

    // (token, pack id to credit)
    engine::Signal<std::string, std::string> purchase_paid;
    // (token, reason shown to the player)
    engine::Signal<std::string, std::string> purchase_failed;
    // (token, status text)
    engine::Signal<std::string, std::string> purchase_progress;
    // (token, diamonds to take back, 0 or more)
    engine::Signal<std::string, int> purchase_revoked;
};

// Whether a provider is one of the kinds a release build may install: exactly those
// kinds, not kinds derived from them.
bool is_release_provider(const PaymentProvider& provider);

// The developer's provider: every order ends `delay` seconds after it is followed, paid
// or, with any outcome but "paid", declined.
class StubPaymentProvider : public PaymentProvider {
public:
    static constexpr double PAY_DELAY_SEC = 1.5;
    // What a restored code without a pack is paid as.
    static constexpr std::string_view RESTORED_PACK = "diamonds_1500";

    StubPaymentProvider();

    bool start_purchase(const std::string& pack_id, const std::string& token) override;
    void watch(const std::string& pack_id, const std::string& token) override;
    void stop() override;

    double delay = PAY_DELAY_SEC;
    std::string outcome = "paid";
    // The checkout addresses it would have opened: "stub://checkout?pack=%s&token=%s".
    std::vector<std::string> opened_urls;

private:
    void pay();

    engine::Timer& timer_;
    std::string pack_;
    std::string token_;
};

}  // namespace game
