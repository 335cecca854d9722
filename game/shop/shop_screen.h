// The shop: Tarnwick's supply counter, the diamond store's tab with its store browser
// (DiamondCollection, hosted through DiamondStoreHost) and the order-code bar. Nothing is kept
// here: the wallet, the satchel, the orders and the provider belong to ShopManager, and the
// screen shows its pack_purchase_updated messages unchanged in "Status". It plays the royal
// hoard's line while the royal pack is chosen. Leaving it gives the music deck back as it was
// and, once the switch is accepted, Tarnwick says goodbye.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/services/screen_names.h"
#include "game/shop/diamond_store_host.h"

namespace engine {
class AudioPlayer;
class Label;
class LineEdit;
class Timer;
}  // namespace engine

namespace game {

namespace battle_ui {
class GoldPurse;
}

class DiamondCollection;
class MerchantCounterItem;
class MerchantItemArt;
class ScreenSwitcher;
class ShopManager;

// Which of Tarnwick's three purchase lines plays: the first of a run is any of the three, each
// later one moves on by one or two, so the same line never plays twice running.
class SellerLinePicker {
public:
    // random(n): a whole number in [0, n).
    using Random = std::function<int(int)>;
    int next(const Random& random);
    std::optional<int> last() const { return last_; }

private:
    std::optional<int> last_;
};

class ShopScreen : public engine::Control, public Screen, public DiamondStoreHost {
public:
    static constexpr std::string_view NAME = screen_names::SHOP;
    static constexpr std::string_view SHOP_TRACK = "assets/audio/Fortunes Grit.ogg";
    static constexpr std::string_view VOICE_DIR = "assets/audio/converted_recordings/";
    struct SellerLine {
        std::string_view file;
        double start_sec;
    };
    static constexpr SellerLine SELLER_LINES[3]{{"seller1.mp3", 1.38}, {"seller2.mp3", 0.65}, {"seller3.mp3", 0.67}};
    static constexpr std::string_view FIRST_WELCOME = "1 time opener.mp3";
    static constexpr std::string_view WELCOMES[3]{"Opener1.mp3", "Opener2.mp3", "opener3.mp3"};

    static constexpr std::string_view ITEM_TITLE = "THE SUPPLY HOUSE";
    static constexpr std::string_view DIAMOND_TITLE = "GET DIAMONDS";
    static constexpr std::string_view ITEM_STATUS = "Supplies cost diamonds and are used in battle.";
    static constexpr std::string_view NO_SELLER_STATUS =
        "Real-money purchases are not available yet. Planned prices shown in USD.";
    static constexpr std::string_view OPEN_ORDER_STATUS = "A purchase is still open. {} Or cancel it here.";
    static constexpr std::string_view BUY_FAILED = "Purchase failed. Check your balance and available save storage.";
    static constexpr std::string_view REFUND_NOTICE =
        "No voluntary change-of-mind refunds. Legal, storefront and payment-provider rights still apply. Read "
        "Terms & Refunds before purchasing.";
    static constexpr std::string_view ORDER_PLACEHOLDER =
        "Paste an order code to restore a purchase that did not arrive";
    static constexpr std::string_view DIAMONDS_TIP = "Supplies cost diamonds. Earn them from honors, or buy them here.";
    static constexpr int ORDER_CODE_MAX = 32;
    static constexpr std::string_view ROYAL_LINE = "assets/audio/royal_hoard_hover.mp3";
    static constexpr double ROYAL_DELAY_SEC = 3.0;
    static constexpr double PURSE_SCALE = 0.65;
    static constexpr double PURSE_RIGHT = 60;
    static constexpr std::string_view MERCHANT_ROOM = "assets/backgrounds/shop_merchant_room.png";
    static constexpr std::string_view COLLECTION_ROOM = "assets/shop/diamonds/collection_room.png";

    enum class Tab { Items, Diamonds };

    explicit ShopScreen(const ScreenContext& context);
    ~ShopScreen() override;

    // The seller line picker every visit of this run shares; tests hand a screen their own.
    static SellerLinePicker& run_seller_lines();
    void use_seller_lines(SellerLinePicker& picker, SellerLinePicker::Random random);

    // The click cue of a supply's counter prop.
    static std::string_view item_cue(std::string_view id);
    // The flavour line under TARNWICK for a supply; empty for an unknown id.
    static std::string_view flavour_of(std::string_view id);
    // The buy button's caption and the hint under it, for a balance and a cost.
    static std::string buy_caption(long long balance, int cost);
    static std::string buy_hint(long long balance, int cost);
    // What an update adds to its message: "  Order code: <code>" for "pending" with an open
    // order whose code the message does not already name.
    static std::string status_for(std::string_view state, std::string_view message, std::string_view open_code);

    Tab tab() const { return tab_; }
    // Shows a tab as its press does; the shown tab only re-presses.
    void select_tab(Tab tab);
    const std::string& selected_item() const { return selected_; }
    void select_item(const std::string& id);
    // Buys the selected supply, as the buy button's press does.
    void buy_selected();
    // Follows the typed order code, as RESTORE and Enter do.
    void restore_typed_code();

    engine::Label& status() const { return *status_; }
    engine::Label& title() const { return *title_; }
    engine::Button& back_button() const { return *back_; }
    engine::Button& terms_button() const { return *terms_; }
    engine::Button& buy_button() const { return *buy_; }
    // The purse banner's press area (its tooltip "Get diamonds").
    engine::Button& purse() const { return *purse_; }
    battle_ui::GoldPurse& purse_banner() const { return *purse_banner_; }
    engine::Button& item_tab() const { return *item_tab_; }
    engine::Button& diamond_tab() const { return *diamond_tab_; }
    engine::Button& restore_toggle() const;
    engine::Button& restore_button() const { return *restore_; }
    engine::Button& cancel_button() const { return *cancel_; }
    engine::LineEdit& order_field() const { return *order_field_; }
    engine::Control& purchase_bar() const { return *purchase_bar_; }
    engine::Control& item_store() const { return *merchant_; }
    engine::Control& diamond_store() const { return *diamonds_; }
    engine::AudioPlayer& seller_voice() const { return *seller_voice_; }
    engine::AudioPlayer& welcome_voice() const { return *welcome_voice_; }
    engine::AudioPlayer& royal_voice() const { return *royal_voice_; }
    engine::Timer& royal_timer() const { return *royal_timer_; }
    DiamondCollection& collection() const { return *collection_; }
    engine::Control* royal_offer() const { return royal_offer_; }
    MerchantCounterItem* prop(std::string_view id) const;
    // Tries the royal line: only while the royal pack is chosen on the diamond tab and no
    // other voice of the shop speaks.
    void play_royal_line();

    // The diamond store browser's host.
    ShopManager* store() const override { return shop(); }
    bool showing_diamonds() const override { return tab_ == Tab::Diamonds; }
    void refresh_store() override { refresh(); }
    void pack_pressed(const std::string& id) override;
    void set_royal_offer(engine::Control* selector) override { royal_offer_ = selector; }
    void start_royal_timer() override;
    void stop_royal_timer() override;
    void stop_royal_voice() override;
    engine::LineEdit* order_code_field() override { return order_field_; }
    engine::Control* footer() override { return footer_; }

protected:
    void on_ready() override;
    void on_exit_tree() override;
    void on_back() override;
    void process(double dt_sec) override;

private:
    struct Deck {
        std::optional<engine::AudioStream> stream;
        double position = 0;
        bool playing = false;
        bool paused = false;
    };

    ShopManager* shop() const { return context().shop.get(); }
    void build();
    void build_header(engine::Control& content);
    void build_item_store(engine::Control& content);
    void build_diamond_store(engine::Control& content);
    void build_order_bar(engine::Control& content);
    void build_footer(engine::Control& content);
    bool pointer_on_royal_offer() const;
    void refresh();
    void refresh_item();
    void refresh_order_bar();
    void show_switch_status();
    void show_provider_status();
    void on_pack_update(const std::string& state, const std::string& message);
    void play_seller_line();
    void play_welcome();
    void play_shop_track();
    void remember_music();
    void restore_music();
    bool play_clip(engine::AudioPlayer& player, std::string_view file, double from_sec);

    Tab tab_ = Tab::Items;
    std::string selected_ = "emergency_health";
    bool royal_hover_ = false;
    bool coin_family_ = false;
    Deck deck_;
    bool music_restored_ = false;
    SellerLinePicker* seller_lines_ = nullptr;
    SellerLinePicker::Random random_;

    engine::Control* background_ = nullptr;
    engine::Control* backdrop_ = nullptr;
    engine::Control* shade_ = nullptr;
    engine::Control* content_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::Button* terms_ = nullptr;
    engine::Button* purse_ = nullptr;
    battle_ui::GoldPurse* purse_banner_ = nullptr;
    engine::Button* item_tab_ = nullptr;
    engine::Button* diamond_tab_ = nullptr;
    engine::Control* merchant_ = nullptr;
    engine::Control* diamonds_ = nullptr;
    engine::Label* inspect_price_ = nullptr;
    MerchantItemArt* inspect_art_ = nullptr;
    engine::Label* item_name_ = nullptr;
    engine::Label* item_text_ = nullptr;
    engine::Label* owned_ = nullptr;
    engine::Label* hint_ = nullptr;
    engine::Label* flavour_ = nullptr;
    engine::Button* buy_ = nullptr;
    std::vector<MerchantCounterItem*> props_;
    engine::Control* purchase_bar_ = nullptr;
    engine::Control* footer_ = nullptr;
    DiamondCollection* collection_ = nullptr;
    engine::Control* royal_offer_ = nullptr;
    engine::Timer* royal_timer_ = nullptr;
    engine::AudioPlayer* royal_voice_ = nullptr;
    engine::Button* restore_ = nullptr;
    engine::Button* cancel_ = nullptr;
    engine::LineEdit* order_field_ = nullptr;
    engine::Label* refund_notice_ = nullptr;
    engine::AudioPlayer* seller_voice_ = nullptr;
    engine::AudioPlayer* welcome_voice_ = nullptr;
};

void register_shop_screen(ScreenSwitcher& screens);

}  // namespace game
