/*
 * Builds the medallion's picture and caption on first entering the tree, then eases a single
 * warmth value between 0 and 1 on each frame. That value drives both the button's scale and the
 * picture's tint, so the two stay in step.
 */
#include "game/camp/campfire_button.h"

#include <algorithm>

#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/style_box.h"
#include "game/camp/camp_art.h"
#include "game/camp/camp_look.h"
#include "game/kit/palette.h"

namespace game {

CampfireButton::CampfireButton() : engine::Button(std::string(), "CampfireButton") {}

void CampfireButton::on_enter_tree() {
    engine::Button::on_enter_tree();
    // Entering the tree again must not add a second picture and caption.
    if (built_) return;
    built_ = true;
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    // Scaling works around the pivot; from the centre the medallion swells evenly instead of
    // drifting down and right.
    set_pivot_offset(SIZE * 0.5);
    set_tooltip_text("The Campfire");
    set_meta(engine::Gui::CURSOR_META, "pointing_hand");
    // Empty boxes keep the theme's button background out of these states, leaving the picture as
    // the whole look. Focus gets its own ring below.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
        add_theme_stylebox_override(state, std::make_shared<engine::StyleBoxEmpty>());
    add_theme_stylebox_override("focus", engine::make_trimmed_box(engine::Color{0, 0, 0, 0}, palette::FOCUS_GLOW,
                                                                  palette::FOCUS_RING, 48, 0, 0));

    auto& picture = add_child<engine::TextureRect>("Medallion");
    picture.set_texture(std::string(camp_art::CAMPFIRE.path), {static_cast<double>(camp_art::CAMPFIRE.width),
                                                               static_cast<double>(camp_art::CAMPFIRE.height)});
    picture.set_ignore_texture_size(true);
    picture.set_stretch_mode(engine::TextureStretch::KeepAspectCentered);
    // The picture covers the whole button and would otherwise take the pointer from it.
    picture.set_mouse_filter(engine::MouseFilter::Ignore);
    picture.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    medallion_ = picture;

    auto& caption = add_child<engine::Label>("CAMPFIRE", "Caption");
    caption.set_horizontal_alignment(engine::HAlign::Center);
    caption.add_theme_font_size_override("font_size", 18);
    caption.add_theme_color_override("font_color", palette::PARCHMENT);
    caption.add_theme_color_override("font_outline_color", palette::INK_DEEP);
    caption.add_theme_constant_override("outline_size", 4);
    caption.set_mouse_filter(engine::MouseFilter::Ignore);
    // Top and bottom both hang from the lower edge, so the caption lies outside the button: on a
    // 96x96 medallion it runs from y = 98 to 124 and from x = -24 to 120, wider than the button to
    // make room for the word.
    caption.set_anchor(engine::Side::Top, 1, true);
    caption.set_anchor(engine::Side::Bottom, 1, true);
    caption.set_anchor(engine::Side::Right, 1, true);
    caption.set_offset(engine::Side::Left, -24);
    caption.set_offset(engine::Side::Right, 24);
    caption.set_offset(engine::Side::Top, 2);
    caption.set_offset(engine::Side::Bottom, 28);
}

void CampfireButton::process(double dt_sec) {
    const double lit = is_hovered() || has_focus() ? 1.0 : 0.0;
    // With motion off the change is immediate, but the highlight itself stays.
    if (!camp_look(*this).motion) {
        warmth_ = lit;
    } else {
        // Five units a second makes a full change last 0.2 s: at 0.05 s a frame, warmth goes 0,
        // 0.25, 0.5, 0.75, 1. The min and max stop it at the goal when a long frame would
        // overshoot.
        const double step = 5.0 * dt_sec;
        warmth_ = warmth_ < lit ? std::min(lit, warmth_ + step) : std::max(lit, warmth_ - step);
    }
    // Half warmth gives a scale of 1.035, full warmth 1.07.
    set_scale(engine::Vec2{1, 1} * (1.0 + 0.07 * warmth_));
    if (engine::TextureRect* picture = medallion_.get())
        picture->set_modulate(engine::Color::white().lerp_to(WARM_TINT, warmth_));
}

}  // namespace game
