// The shop service of the active profile, kept in "shop_data.json". It holds the file's state
// and its one transaction, and composes the three parts that change it: the wallet (diamonds,
// supplies, milestones), the shopkeeper's voice and the diamond-pack orders.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "game/data/shop_items.h"
#include "game/services/pack_orders.h"
#include "game/services/payment_provider.h"
#include "game/services/profile_store.h"
#include "game/services/shop_state.h"
#include "game/services/shop_wallet.h"
#include "game/services/shopkeeper_voice.h"

namespace engine {
class AudioPlayer;
class Content;
}  // namespace engine

namespace game {

class ShopManager : public ProfileStore {
public:
    static constexpr std::string_view SAVE_PATH = "shop_data.json";
    static constexpr int REWARD_INTERVAL = ShopWallet::REWARD_INTERVAL;
    static constexpr int DIAMONDS_PER_MILESTONE = ShopWallet::DIAMONDS_PER_MILESTONE;
    static constexpr std::size_t MAX_CLAIMED_TOKENS = PackOrders::MAX_CLAIMED_TOKENS;
    static constexpr std::size_t MAX_AUDITED_TOKENS = PackOrders::MAX_AUDITED_TOKENS;
    static constexpr std::size_t ORDER_CODE_CHARS = PackOrders::ORDER_CODE_CHARS;
    static constexpr std::string_view FIRST_FAREWELL = ShopkeeperVoice::FIRST_FAREWELL;
    static constexpr double FIRST_FAREWELL_FROM_SEC = ShopkeeperVoice::FIRST_FAREWELL_FROM_SEC;
    static constexpr const auto& RETURNING_FAREWELLS = ShopkeeperVoice::RETURNING_FAREWELLS;
    static constexpr std::string_view FAREWELL_PLAYER = ShopkeeperVoice::FAREWELL_PLAYER;

    using ProviderFactory = PackOrders::ProviderFactory;
    using VoiceSource = ShopkeeperVoice::VoiceSource;
    using VoicePreparer = ShopkeeperVoice::VoicePreparer;
    using VoiceDresser = ShopkeeperVoice::VoiceDresser;

    ShopManager(const ProfileManager& profiles, engine::UserDir dir, ShopFeatures features = ShopFeatures::from_build(),
                PaymentDetails details = PaymentDetails::from_build(), ProviderFactory factory = {});

    // How many achievements are unlocked (AchievementManager's count); none until set.
    void set_unlocked_achievements(std::function<int()> count) { wallet_.set_unlocked_achievements(std::move(count)); }
    // Where the shopkeeper's lines come from; without one the farewell is silent.
    void set_voice_source(VoiceSource source) { voice_.set_source(std::move(source)); }
    // Called with the farewell's player before it speaks (the music director sets its gain and ducks).
    void set_voice_preparer(VoicePreparer prepare) { voice_.set_preparer(std::move(prepare)); }
    // Adds the portrait bubble to the farewell's player before it speaks; the bubble then
    // frees the player when the line ends.
    void set_voice_dresser(VoiceDresser dress) { voice_.set_dresser(std::move(dress)); }
    // Clips read from the packaged content; the content must outlive the shop.
    static VoiceSource content_voices(const engine::Content& content) {
        return ShopkeeperVoice::content_voices(content);
    }
    // Unix seconds, for the orders' start times.
    void set_clock(std::function<long long()> clock) { orders_.set_clock(std::move(clock)); }

    // ---- the wallet and the satchel ---------------------------------------------------
    long long diamonds() const { return state.diamonds; }
    // nullptr for an id not in SHOP_ITEMS.
    static const shop::ShopItem* get_item(std::string_view id) { return shop::find_item(id); }
    int owned_count(std::string_view id) const { return wallet_.owned_count(id); }
    bool is_owned(std::string_view id) const { return owned_count(id) > 0; }
    bool can_afford(std::string_view id) const { return wallet_.can_afford(id); }
    // One supply for its cost; false, with nothing changed, when refused or not saved.
    bool purchase(std::string_view id) { return wallet_.purchase(id); }
    // One owned supply spent; false, with nothing changed, when none is owned or not saved.
    bool consume(std::string_view id) { return wallet_.consume(id); }

    // ---- achievement milestones -------------------------------------------------------
    bool is_achievement_reward_claimed(int milestone) const { return wallet_.is_achievement_reward_claimed(milestone); }
    int available_achievement_rewards() const { return wallet_.available_achievement_rewards(); }
    // The diamonds paid: DIAMONDS_PER_MILESTONE, or 0 when refused or not saved.
    int claim_achievement_reward(int milestone) { return wallet_.claim_achievement_reward(milestone); }

    // ---- the shopkeeper's voice -------------------------------------------------------
    void mark_shop_intro_played() { voice_.mark_intro_played(); }
    // The returning welcome line to play now; the rotation moves on.
    int take_shop_opener_index(int clip_count) { return voice_.take_opener_index(clip_count); }
    // Plays the farewell from the service, so that it outlives the shop screen: a player
    // named FAREWELL_PLAYER on the "SFX" bus that replaces one still playing (its bubble goes
    // with it at once) and goes when the line ends. Silent when the clip is missing.
    void play_shop_farewell() { voice_.play_farewell(); }

    // ---- diamond packs ----------------------------------------------------------------
    static const shop::DiamondPack* get_pack(std::string_view id) { return shop::find_pack(id); }
    static std::vector<const shop::DiamondPack*> packs_for(bool steam_build) {
        return PackOrders::packs_for(steam_build);
    }
    std::vector<const shop::DiamondPack*> offered_packs() const { return packs_for(uses_steam_shop()); }
    bool is_pack_offered(std::string_view id) const { return orders_.is_pack_offered(id); }
    bool uses_steam_shop() const { return orders_.uses_steam_shop(); }
    bool uses_mobile_shop() const { return orders_.uses_mobile_shop(); }
    // The provider this edition installs at start.
    static ProviderKind edition_provider(const ShopFeatures& features, const PaymentDetails& details) {
        return PackOrders::edition_provider(features, details);
    }
    // Installs, replaces or removes (nullptr) the provider. A release build refuses any
    // kind but its own sellers: false, with nothing changed. The old provider is stopped and
    // freed at once, so a provider must not call this from its own signals.
    bool set_payment_provider(std::unique_ptr<PaymentProvider> provider) {
        return orders_.set_payment_provider(std::move(provider));
    }
    PaymentProvider* payment_provider() const { return orders_.payment_provider(); }
    bool can_buy_packs() const { return orders_.can_buy_packs(); }
    bool has_pending_purchase() const { return state.pending_purchase.has_value(); }
    bool begin_pack_purchase(std::string_view pack_id) { return orders_.begin_pack_purchase(pack_id); }
    void cancel_pending_purchase() { orders_.cancel_pending_purchase(); }
    // Follows a typed order code; true when it is being followed.
    bool restore_purchase(std::string_view code) { return orders_.restore_purchase(code); }
    // Credits a pack once per order code.
    bool grant_pack(std::string_view pack_id, std::string_view token) { return orders_.grant_pack(pack_id, token); }
    // Takes back a refunded order's diamonds, never below zero.
    bool revoke_pack(std::string_view token, long long diamonds_back) {
        return orders_.revoke_pack(token, diamonds_back);
    }

    // 32 hexadecimal digits (either case).
    static bool is_order_code(std::string_view code) { return PackOrders::is_order_code(code); }

    // The saved state; the developer menu edits it, then calls save_game() and announces itself.
    ShopState state;
    // The next shop visit opens on the diamond tab; never saved.
    bool open_on_diamond_tab = false;

    engine::Signal<long long> diamonds_changed;
    engine::Signal<> inventory_changed;
    engine::Signal<std::string> item_purchased;
    // (state: "pending", "paid", "failed", "cancelled" or "refunded"; the status line)
    engine::Signal<std::string, std::string> pack_purchase_updated;
    engine::Signal<> payment_provider_changed;

protected:
    void reset_state() override;
    void read_state(const nlohmann::json& file) override;
    std::string write_state() const override;
    void after_load(engine::JsonFileState file) override;

private:
    // The one transaction of every change of value: applies change, saves, and puts the
    // whole old state back when the save fails.
    bool commit(const std::function<void()>& change);

    ShopWallet wallet_;
    ShopkeeperVoice voice_;
    PackOrders orders_;
};

}  // namespace game
