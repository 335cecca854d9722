/*
 * Builds a placeholder screen: a full-screen backdrop with a centred panel that holds the title, a
 * fixed notice and a Back button. The constructor makes all the nodes, so the heading and the
 * button exist before the screen enters a tree. The button and the Esc handler both end in
 * request_back(), so the two ways out cannot drift apart.
 */
#include "game/kit/stand_in_screen.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"

namespace game {

namespace {
constexpr engine::Color BACKDROP = palette::STAND_IN_GROUND;
constexpr engine::Color PANEL_FILL = palette::LEATHER;
constexpr engine::Color PANEL_RIM = palette::LEATHER_RIM;
constexpr engine::Color BODY_TEXT = palette::NOTICE_TEXT;
}  // namespace

StandInScreen::StandInScreen(std::string name, std::string title, const ScreenContext& context)
    : engine::Control(std::move(name)), Screen(*this, context), title_(std::move(title)) {
    build();
}

// Runs once, from the constructor, after title_ is set: the heading takes its text from there, and
// back_ must point at a button before on_ready() or back_button() uses it.
void StandInScreen::build() {
    set_anchors_preset(engine::LayoutPreset::FullRect);
    add_child<engine::ColorRect>(BACKDROP, "Backdrop").set_anchors_preset(engine::LayoutPreset::FullRect);

    auto& center = add_child<engine::CenterContainer>("Center");
    center.set_anchors_preset(engine::LayoutPreset::FullRect);
    auto& panel = center.add_child<engine::PanelContainer>("Panel");
    panel.add_theme_stylebox_override("panel", field_guide_style::box(PANEL_FILL, PANEL_RIM, 3, 14));
    // Only the width has a floor: it gives the wrapped notice its line length, while the height
    // follows the column.
    panel.set_custom_minimum_size({760, 0});

    auto& column = panel.add_child<engine::VBoxContainer>("VBoxContainer");
    column.add_theme_constant_override("separation", 28);
    heading_ = &column.add_child<engine::Label>("Title");
    heading_->set_text(title_);
    heading_->set_horizontal_alignment(engine::HAlign::Center);
    fantasy_ui::heading(*heading_, 52);

    auto& notice = column.add_child<engine::Label>("Notice");
    notice.set_text(std::string(NOTICE));
    notice.set_horizontal_alignment(engine::HAlign::Center);
    notice.set_autowrap(engine::Autowrap::Word);
    notice.add_theme_color_override("font_color", BODY_TEXT);
    notice.add_theme_font_size_override("font_size", 26);

    back_ = &column.add_child<engine::Button>("Back", "BackButton");
    field_guide_style::button(*back_, 28);
    back_->set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    back_->set_custom_minimum_size({240, 64});
    back_->pressed.connect([this] { request_back(); }, this);

    auto& esc = add_child<EscapeBack>();
    esc.back = [this] { request_back(); };
}

// Focus is taken here and not in build(), which runs before the screen is in a tree.
void StandInScreen::on_ready() { back_->grab_focus(); }

std::unique_ptr<StandInScreen> make_stand_in_screen(std::string name, std::string title, const ScreenContext& context) {
    auto screen = std::make_unique<StandInScreen>(std::move(name), std::move(title), context);
    // Set before the caller gets the screen, so it is in place when the screen enters a tree.
    screen->present_as(Presentation::OverBattle);
    return screen;
}

}  // namespace game
