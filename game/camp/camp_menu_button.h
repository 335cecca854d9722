// One medallion of the camp dock: a painted emblem standing on a small wine-red name plate.
// The plate warms under the pointer or the keyboard focus, the emblem rises while warm and
// dips when pressed, and each emblem animates in its own way (a shader, the turning gear
// of the settings, the back medallion's glint).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/button.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace game {

class UiSettings;

class CampMenuButton : public engine::Button {
public:
    static constexpr double HEIGHT = 148.0;
    static constexpr double PLATE_TOP = 99.0;
    static constexpr double PLATE_HEIGHT = 45.0;
    static constexpr double WARM_PER_SEC = 5.0;

    // The emblem's effect: the shader put on its art, none when empty.
    struct Look {
        std::string_view shader;
        engine::Vec2 badge_size;
    };
    static const Look& look_of(int emblem);

    // Caption and emblem (0 shop … 6 rankings) are fixed before the button enters the tree.
    CampMenuButton(std::string caption, int emblem);

    // The back medallion's glint reads motion effects from here.
    void set_ui_settings(const UiSettings* settings) { ui_settings_ = settings; }

    int emblem() const { return emblem_; }
    // 0 to 1: how far the button has warmed under the pointer or the focus.
    double warmth() const { return warmth_; }
    engine::Button* badge() const { return badge_.get(); }
    engine::Sprite* badge_sprite() const { return sprite_.get(); }
    engine::Label* caption_label() const { return caption_.get(); }
    // The plate's fill at the present warmth.
    engine::Color plate_color() const;

    void draw(engine::Canvas& canvas) override;

protected:
    // Only the height: the caption is a child label, so the seven share the dock's width equally.
    engine::Vec2 minimum_size() const override { return {0, HEIGHT}; }
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void build();
    void place_badge(bool motion);

    int emblem_ = 0;
    const UiSettings* ui_settings_ = nullptr;
    engine::NodeRef<engine::Button> badge_;
    engine::NodeRef<engine::Sprite> sprite_;
    engine::NodeRef<engine::Label> caption_;
    double warmth_ = 0.0;
    bool built_ = false;
};

}  // namespace game
