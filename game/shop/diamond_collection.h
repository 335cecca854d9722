// The diamond store browser on the shop's diamond tab: a column of pack selectors on the left
// and a showcase of the selected pack on the right (title, picture, amount, price and the
// purchase button). One pack is the royal pack, titled ROYAL HOARD with the richest picture;
// in long catalogues it wears the royal frame while selected. The browser sells nothing: its
// purchase button asks the host to buy, worded from ShopManager's orders and provider. It
// also puts the RESTORE PURCHASE toggle second into the host's footer.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"

namespace engine {
class Label;
}

namespace game {

class DiamondStoreHost;
class RoyalOfferFrame;

// One pack's picture, fitted inside its box and centred, drawn through the diamond offer
// shader with the entry's five values. It takes no pointer.
class DiamondPackArt : public engine::Control {
public:
    DiamondPackArt(std::string name, double phase);

    // The entry shown: its picture path, whether it is the ad's small screen, and how rich
    // the pile is drawn.
    void show(std::string art, bool is_tv, double abundance);
    const std::string& art() const { return art_; }
    bool is_tv() const { return is_tv_; }
    double abundance() const { return abundance_; }
    double phase() const { return phase_; }
    const engine::MaterialPtr& material() const { return material_; }
    // Where the picture lands for a texture of this size: as large as fits, centred.
    engine::Rect2 fitted(engine::Vec2 texture_size) const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void on_resized() override { queue_redraw(); }

private:
    void push_params();

    std::string art_;
    bool is_tv_ = false;
    double abundance_ = 0.3;
    double phase_ = 0.0;
    engine::MaterialPtr material_;
};

class DiamondCollection : public engine::Control {
public:
    struct Title {
        std::string_view id;
        std::string_view title;
    };
    // Every entry's title; the row is also its picture's shader phase (row x 1.37).
    static constexpr std::array<Title, 7> TITLES{{{"rewarded_ad", "WATCH AD"},
                                                  {"diamonds_1500", "DIAMOND POUCH"},
                                                  {"diamonds_2500", "TREASURE COFFER"},
                                                  {"diamonds_6000", "DIAMOND CHEST"},
                                                  {"diamonds_14000", "DIAMOND VAULT"},
                                                  {"diamonds_40000", "TREASURE WAGON"},
                                                  {"diamonds_90000", "ROYAL HOARD"}}};
    static constexpr std::string_view REWARDED_AD = "rewarded_ad";
    static constexpr int REWARDED_AD_DIAMONDS = 100;
    static constexpr std::string_view ROYAL_TITLE = "ROYAL HOARD";
    static constexpr std::string_view ROYAL_ART = "diamonds_90000";
    static constexpr std::string_view STEAM_ROYAL = "diamonds_14000";
    static constexpr std::string_view ROYAL = "diamonds_90000";
    static constexpr double PHASE_STEP = 1.37;
    static constexpr double ROYAL_ABUNDANCE = 0.7;
    static constexpr double ABUNDANCE = 0.3;
    static constexpr double FADE_FROM = 0.35;
    static constexpr double FADE_SEC = 0.18;
    static constexpr std::size_t COMPACT_AFTER = 4;
    static constexpr double COMPACT_HEIGHT = 88;
    static constexpr double TALL_HEIGHT = 135;

    static constexpr std::string_view AD_CAPTION = "WATCH AD · COMING SOON";
    static constexpr std::string_view AD_TOOLTIP = "Unavailable until the rewarded-ad service is connected.";
    static constexpr std::string_view OPEN_CAPTION = "PURCHASE IN PROGRESS";
    static constexpr std::string_view OPEN_TOOLTIP = "Finish or cancel the open purchase first.";
    static constexpr std::string_view NO_SELLER_CAPTION = "COMING SOON";
    static constexpr std::string_view NO_SELLER_TOOLTIP = "Unavailable until the payment service is connected.";
    static constexpr std::string_view RESTORE_CAPTION = "RESTORE PURCHASE";

    struct Entry {
        std::string id;
        long long diamonds = 0;
        int price_usd = 0;
    };
    // How the purchase button reads, and whether it sells.
    struct Wording {
        bool enabled = false;
        std::string caption;
        std::string tooltip;
    };

    DiamondCollection();

    // Builds inside the host and selects the royal pack; once.
    void build(DiamondStoreHost& host);
    // Selects an entry; an id without a selector is ignored.
    void select_pack(const std::string& id);
    // Rewords the purchase button from the shop's state.
    void refresh_purchase();

    const std::string& selected_pack() const { return selected_; }
    const std::string& royal_pack() const { return royal_; }
    bool restore_expanded() const { return restore_expanded_; }
    engine::Button* restore_toggle() const { return restore_toggle_; }
    bool compact() const { return compact_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // The title of an entry (ROYAL HOARD for the royal pack), its price text, its quantity line.
    std::string title_of(const Entry& entry) const;
    static std::string price_text(const Entry& entry);
    std::string quantity_line(const Entry& entry) const;
    // The purchase button's wording for a selected entry, the rows tried in order.
    static Wording wording(std::string_view selected, bool order_open, bool can_sell, int price_usd,
                           std::string_view checkout_hint);
    // The row of an id in TITLES; -1 when it has none.
    static int row_of(std::string_view id);

    engine::Button* selector(std::string_view id) const;
    DiamondPackArt* selector_art(std::string_view id) const;
    engine::Label* selector_quantity(std::string_view id) const;
    engine::Label* selector_price(std::string_view id) const;
    engine::Label& showcase_title() const { return *title_; }
    engine::Label& amount() const { return *amount_; }
    engine::Label& price() const { return *price_; }
    DiamondPackArt& artwork() const { return *artwork_; }
    engine::Button& purchase_button() const { return *purchase_; }
    // Null unless the catalogue is compact.
    RoyalOfferFrame* royal_frame() const { return frame_; }
    // Whether the showcase picture is fading in.
    bool fading() const { return fade_left_ > 0; }

protected:
    void process(double dt_sec) override;

private:
    struct Selector {
        engine::Button* button = nullptr;
        DiamondPackArt* art = nullptr;
        engine::Label* quantity = nullptr;
        engine::Label* price = nullptr;
    };
    const Entry* entry(std::string_view id) const;
    void build_choices();
    void build_showcase();
    void build_restore_toggle();
    void on_purchase();
    std::string art_of(std::string_view id) const;
    double abundance_of(std::string_view id) const;

    DiamondStoreHost* host_ = nullptr;
    std::vector<Entry> entries_;
    std::map<std::string, Selector, std::less<>> selectors_;
    engine::ButtonGroup group_;
    std::string selected_;
    std::string royal_;
    bool compact_ = false;
    bool restore_expanded_ = false;
    engine::Button* restore_toggle_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* amount_ = nullptr;
    engine::Label* price_ = nullptr;
    DiamondPackArt* artwork_ = nullptr;
    engine::Button* purchase_ = nullptr;
    RoyalOfferFrame* frame_ = nullptr;
    double fade_left_ = 0.0;
};

}  // namespace game
