// The active profile's lasting purse and stock, kept in "shop_data.json": the diamond
// balance, the battle supplies owned, the achievement milestones paid, the shopkeeper's
// voice rotation, and the books of diamond-pack orders with the installed payment provider.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/signal.h"
#include "game/services/payment_provider.h"
#include "game/services/profile_store.h"
#include "game/data/shop_items.h"

namespace engine {
class AudioPlayer;
class Content;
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

// The open pack order: a fresh order code, the pack (empty for a code typed in to restore)
// and when it was opened (Unix seconds).
struct PendingPurchase {
    std::string token;
    std::string pack;
    long long started = 0;
};

// Everything the shop file holds.
struct ShopState {
    long long diamonds = 0;
    int achievement_milestones_paid = 0;
    std::vector<int> claimed_achievement_milestones;
    std::map<std::string, int, std::less<>> owned;
    bool free_nuke_granted = false;
    bool shop_intro_played = false;
    int shop_opener_index = 0;
    bool shop_farewell_played = false;
    int shop_farewell_index = 0;
    std::optional<PendingPurchase> pending_purchase;
    std::vector<std::string> claimed_tokens;
    std::vector<std::string> revoked_tokens;
};

class ShopManager : public ProfileStore {
public:
    static constexpr std::string_view SAVE_PATH = "shop_data.json";
    // Every this many unlocked achievements earn one milestone of this many diamonds.
    static constexpr int REWARD_INTERVAL = 5;
    static constexpr int DIAMONDS_PER_MILESTONE = 25;
    static constexpr std::size_t MAX_CLAIMED_TOKENS = 200;
    static constexpr std::size_t MAX_AUDITED_TOKENS = 20;
    static constexpr std::size_t ORDER_CODE_CHARS = 32;
    static constexpr std::string_view FIRST_FAREWELL = "assets/audio/1 time ending.mp3";
    static constexpr double FIRST_FAREWELL_FROM_SEC = 0.78;
    static constexpr std::array<std::string_view, 3> RETURNING_FAREWELLS{
        "assets/audio/leaver1.mp3", "assets/audio/leaver2.mp3", "assets/audio/leaver3.mp3"};

    // Makes the provider of a kind; nullptr when that kind cannot be made.
    using ProviderFactory = std::function<std::unique_ptr<PaymentProvider>(ProviderKind, const PaymentDetails&)>;
    // The sound of a packaged voice clip; nullopt when the clip is missing.
    using VoiceSource = std::function<std::optional<engine::AudioStream>(std::string_view clip)>;
    static constexpr std::string_view FAREWELL_PLAYER = "ShopkeeperFarewell";

    ShopManager(const ProfileManager& profiles, engine::UserDir dir, ShopFeatures features = ShopFeatures::from_build(),
                PaymentDetails details = PaymentDetails::from_build(), ProviderFactory factory = {});

    // How many achievements are unlocked (AchievementManager's count); none until set.
    void set_unlocked_achievements(std::function<int()> count) { unlocked_achievements_ = std::move(count); }
    // Where the shopkeeper's lines come from; without one the farewell is silent.
    void set_voice_source(VoiceSource source) { voice_source_ = std::move(source); }
    // Called with the farewell's player before it speaks (the music director sets its gain and ducks).
    using VoicePreparer = std::function<void(engine::AudioPlayer&)>;
    void set_voice_preparer(VoicePreparer prepare) { voice_preparer_ = std::move(prepare); }
    // Clips read from the packaged content; the content must outlive the shop.
    static VoiceSource content_voices(const engine::Content& content);
    // Unix seconds, for the orders' start times.
    void set_clock(std::function<long long()> clock) { clock_ = std::move(clock); }

    // ---- the wallet and the satchel ---------------------------------------------------
    long long diamonds() const { return state.diamonds; }
    // nullptr for an id not in SHOP_ITEMS.
    static const shop::ShopItem* get_item(std::string_view id) { return shop::find_item(id); }
    int owned_count(std::string_view id) const;
    bool is_owned(std::string_view id) const { return owned_count(id) > 0; }
    bool can_afford(std::string_view id) const;
    // One supply for its cost; false, with nothing changed, when refused or not saved.
    bool purchase(std::string_view id);
    // One owned supply spent; false, with nothing changed, when none is owned or not saved.
    bool consume(std::string_view id);

    // ---- achievement milestones -------------------------------------------------------
    bool is_achievement_reward_claimed(int milestone) const;
    int available_achievement_rewards() const;
    // The diamonds paid: DIAMONDS_PER_MILESTONE, or 0 when refused or not saved.
    int claim_achievement_reward(int milestone);

    // ---- the shopkeeper's voice -------------------------------------------------------
    void mark_shop_intro_played();
    // The returning welcome line to play now; the rotation moves on.
    int take_shop_opener_index(int clip_count);
    // Plays the farewell from the service, so that it outlives the shop screen: a player
    // named FAREWELL_PLAYER on the "SFX" bus that replaces one still playing and frees
    // itself when the line ends. Silent when the clip is missing.
    void play_shop_farewell();

    // ---- diamond packs ----------------------------------------------------------------
    static const shop::DiamondPack* get_pack(std::string_view id) { return shop::find_pack(id); }
    static std::vector<const shop::DiamondPack*> packs_for(bool steam_build);
    std::vector<const shop::DiamondPack*> offered_packs() const { return packs_for(uses_steam_shop()); }
    bool is_pack_offered(std::string_view id) const;
    bool uses_steam_shop() const;
    bool uses_mobile_shop() const;
    // The provider this edition installs at start.
    static ProviderKind edition_provider(const ShopFeatures& features, const PaymentDetails& details);
    // Installs, replaces or removes (nullptr) the provider. A release build refuses any
    // kind but its own sellers: false, with nothing changed. The old provider is stopped and
    // freed at once, so a provider must not call this from its own signals.
    bool set_payment_provider(std::unique_ptr<PaymentProvider> provider);
    PaymentProvider* payment_provider() const { return provider_.get(); }
    bool can_buy_packs() const;
    bool has_pending_purchase() const { return state.pending_purchase.has_value(); }
    bool begin_pack_purchase(std::string_view pack_id);
    void cancel_pending_purchase();
    // Follows a typed order code; true when it is being followed.
    bool restore_purchase(std::string_view code);
    // Credits a pack once per order code.
    bool grant_pack(std::string_view pack_id, std::string_view token);
    // Takes back a refunded order's diamonds, never below zero.
    bool revoke_pack(std::string_view token, long long diamonds_back);

    // 32 hexadecimal digits (either case).
    static bool is_order_code(std::string_view code);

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
    // Applies change, saves, and puts the old state back when the save fails.
    bool commit(const std::function<void()>& change);
    int earned_milestones() const;
    void grant_free_nuke();
    void resume_order();
    void start_refund_audit();
    void report(std::string_view what, std::string message);
    void on_paid(const std::string& token, const std::string& pack_id);
    void on_failed(const std::string& token, const std::string& reason);
    long long now() const;

    ShopFeatures features_;
    PaymentDetails details_;
    ProviderFactory factory_;
    std::function<int()> unlocked_achievements_;
    VoiceSource voice_source_;
    VoicePreparer voice_preparer_;
    std::function<long long()> clock_;
    engine::NodeRef<PaymentProvider> provider_;
    bool edition_provider_chosen_ = false;
};

}  // namespace game
