// One supply standing on the shop's counter: a button with no face of its own that shows
// the supply's picture on a soft shadow, with its price tag hung beside it. Each of the six
// slots has its own picture size, depth and tag tilt, so the row looks set by hand.
#pragma once

#include <array>
#include <string>

#include "engine/ui/button.h"

namespace game {

class MerchantItemArt;
class MerchantPriceTag;

class MerchantCounterItem : public engine::Button {
public:
    static constexpr std::array<double, 6> PROP_SIZES{258, 266, 240, 278, 268, 258};
    static constexpr std::array<double, 6> DEPTH{8, -24, 20, -18, 24, -10};
    static constexpr std::array<double, 6> TILTS{-0.09, 0.07, -0.06, 0.08, -0.08, 0.06};
    static constexpr double FOOT = 53.0;
    static constexpr double PICTURE_BRIGHTNESS = 1.12;

    MerchantCounterItem();

    // Set before the prop enters the tree.
    std::string item_id;
    int price = 0;
    // The supply's row in the supply table, 0 to 5.
    int slot = 0;

    bool selected() const { return selected_; }
    // Lights the tag while selected, wherever the pointer is.
    void set_selected(bool on);
    // Hovered, focused or selected: the tag and the ring are lit.
    bool lit() const;

    MerchantItemArt* art() const { return art_.get(); }
    MerchantPriceTag* tag() const { return tag_.get(); }
    // The foot line the picture stands on, in the prop's own pixels.
    double base_line() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void on_resized() override;
    void on_hover_changed(bool hovered) override;
    void on_focus_changed(bool focused) override;

private:
    std::size_t slot_index() const;
    void build();
    void lay_out();
    void highlight();

    engine::NodeRef<MerchantItemArt> art_;
    engine::NodeRef<MerchantPriceTag> tag_;
    bool selected_ = false;
    bool built_ = false;
};

}  // namespace game
