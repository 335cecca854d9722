// One card of the build menu: a button that draws the tower's portrait, its name in the
// accent of its place and its price on a plaque; greyed out while the purse cannot pay.
#pragma once

#include <string>

#include "engine/render/texture.h"
#include "engine/ui/button.h"

namespace game::battle_ui {

class BuildCard : public engine::Button {
public:
    static constexpr engine::Vec2 SIZE{154, 176};
    static constexpr engine::Rect2 PORTRAIT{{22, 8}, {110, 112}};
    static constexpr engine::Rect2 NAME{{3, 115}, {148, 26}};
    static constexpr engine::Rect2 PLAQUE{{5, 140}, {144, 31}};
    static constexpr engine::Rect2 PRICE{{5, 141}, {144, 31}};
    static constexpr engine::Color GREYED{0.48, 0.48, 0.48};

    BuildCard(std::string name, std::string tower_name, engine::Color accent, engine::TextureRegion portrait);

    void set_price(std::string text) {
        price_ = std::move(text);
        queue_redraw();
    }
    const std::string& price() const { return price_; }
    const std::string& tower_name() const { return tower_name_; }
    bool has_portrait() const { return static_cast<bool>(portrait_.texture); }
    // The price is drawn untinted when affordable, muted otherwise; the portrait grey.
    engine::Color price_tint() const;
    engine::Color portrait_tint() const { return disabled() ? GREYED : engine::Color::white(); }

    void draw(engine::Canvas& canvas) override;

private:
    std::string tower_name_;
    engine::Color accent_;
    engine::TextureRegion portrait_;
    std::string price_;
};

}  // namespace game::battle_ui
