/*
 * Builds the campaign map's scrolling strip and the dock's toggle under a given screen node.
 * build_map_strip makes the view and its row, then runs build_zone for zones 1 to 10 in order, so
 * the panels line up from left to right. Names, pictures and stage points come from the layout
 * table, and no state is kept here once the nodes are added.
 */
#include "game/camp/camp_map_strip.h"

#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/style_box.h"
#include "game/camp/camp_art.h"
#include "game/camp/camp_map_layout.h"
#include "game/camp/camp_map_view.h"
#include "game/camp/camp_stage_button.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/palette.h"

namespace game {

namespace {

namespace layout = camp_layout;

void build_zone(engine::Control& row, int zone) {
    // Zones count from 1 and the table from 0, so zone must lie in 1..ZONES; a 0 would wrap to a
    // huge index in the cast.
    const layout::Zone& table = layout::ZONE_TABLE[static_cast<std::size_t>(zone - 1)];
    auto& panel = row.add_child<engine::Control>("Zone" + std::to_string(zone));
    panel.set_custom_minimum_size({layout::PANEL_WIDTH, layout::PANEL_HEIGHT});
    // Presses between the markers go to the view itself, which drags the map.
    panel.set_mouse_filter(engine::MouseFilter::Ignore);
    panel.set_clip_contents(true);

    auto& art = panel.add_child<engine::TextureRect>("Art");
    art.set_texture(std::string(table.art), {layout::PANEL_WIDTH, layout::PANEL_HEIGHT});
    art.set_stretch_mode(engine::TextureStretch::Scale);
    art.set_mouse_filter(engine::MouseFilter::Ignore);
    art.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);

    auto& title = panel.add_child<engine::Label>(std::string(table.name), "ZoneTitle");
    fantasy_ui::heading(title, 46);
    title.add_theme_color_override("font_outline_color", palette::INK);
    title.add_theme_constant_override("outline_size", 8);
    title.set_horizontal_alignment(engine::HAlign::Center);
    title.set_mouse_filter(engine::MouseFilter::Ignore);
    title.set_anchor(engine::Side::Right, 1, true);
    title.set_offset(engine::Side::Top, 150);
    title.set_offset(engine::Side::Bottom, 210);

    for (int i = 0; i < layout::STAGES_PER_ZONE; ++i) {
        // Stage numbers run on across the zones: the second stage of zone 3 is 2 * 5 + 1 + 1 = 12.
        const int stage = (zone - 1) * layout::STAGES_PER_ZONE + i + 1;
        const layout::TrailPoint at = table.stages[static_cast<std::size_t>(i)];
        auto& button = panel.add_child<CampStageButton>(stage);
        const double half = layout::STAGE_BUTTON_SIDE / 2;
        // The table gives centres but the rectangle wants a corner: stage 12 at (640, 520) starts
        // at (592, 472).
        button.set_rect({at.x - half, at.y - half, layout::STAGE_BUTTON_SIDE, layout::STAGE_BUTTON_SIDE});
    }
}

}  // namespace

void build_map_strip(engine::Node& screen) {
    auto& view = screen.add_child<CampMapView>();
    view.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    view.add_theme_stylebox_override("panel", std::make_shared<engine::StyleBoxEmpty>());
    auto& row = view.add_child<engine::HBoxContainer>("ZoneRow");
    // A gap here would break the trails where one panel meets the next.
    row.add_theme_constant_override("separation", 0);
    row.set_mouse_filter(engine::MouseFilter::Ignore);
    for (int zone = 1; zone <= layout::ZONES; ++zone) build_zone(row, zone);

    // Added to the screen rather than to the view, so scrolling the map does not carry it off.
    auto& toggle = screen.add_child<engine::Button>(std::string(), "MenuToggleButton");
    toggle.set_flat(true);
    toggle.set_tooltip_text("Fold the dock away");
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
        toggle.add_theme_stylebox_override(state, std::make_shared<engine::StyleBoxEmpty>());
    toggle.add_theme_stylebox_override(
        "focus", engine::make_trimmed_box({0, 0, 0, 0}, palette::FOCUS_GLOW, palette::FOCUS_RING, 28, 0, 0));
    auto& icon = toggle.add_child<engine::Sprite>("Icon");
    icon.set_centered(true);
    icon.set_position({28, 28});
    icon.set_scale({0.5, 0.5});
}

}  // namespace game
