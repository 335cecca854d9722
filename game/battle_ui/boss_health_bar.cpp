/*
 * Shows one boss's title, health and state at the top of the battle screen. The constructor builds
 * the widgets and leaves them hidden; track() attaches a boss and shows the bar, and process()
 * then refreshes it on each frame while it is visible. refresh() hides the bar once the boss is
 * gone or resolved, and it stays idle until the next track().
 */
#include "game/battle_ui/boss_health_bar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/hud_paint.h"
#include "game/data/boss_catalog.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/palette.h"

namespace game::battle_ui {

using engine::Color;
using engine::Side;

namespace {

std::shared_ptr<engine::StyleBoxFlat> flat(Color fill) {
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = fill;
    box->set_corner_radius_all(4);
    return box;
}

// Reads hex digits from left to right, four bits each: "ff8000" becomes 0xff8000. Any other
// character still shifts in a zero, which does no harm at the front ("#ff8000" gives the same
// value) but would displace the digits before it elsewhere.
Color colour_of(std::string_view hex) {
    unsigned v = 0;
    for (char c : hex) {
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= static_cast<unsigned>(c - 'A' + 10);
    }
    return Color::hex(v);
}

const boss_catalog::Boss* row_of(const ZoneBoss& boss) {
    // An index outside the catalog gives null, and callers then do without the zone, name and
    // colour.
    if (boss.boss_index < 0 || boss.boss_index >= boss_catalog::COUNT) return nullptr;
    return &boss_catalog::BOSSES[static_cast<std::size_t>(boss.boss_index)];
}

}  // namespace

BossHealthBar::BossHealthBar() : engine::Control("BossHealthBar") {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_anchors_preset(engine::LayoutPreset::CenterTop);
    set_offset(Side::Left, -HALF_WIDTH);
    set_offset(Side::Right, HALF_WIDTH);
    set_offset(Side::Top, TOP);
    set_offset(Side::Bottom, BOTTOM);
    auto panel = std::make_shared<engine::StyleBoxFlat>();
    panel->bg_color = palette::BOSS_PANEL;
    panel->set_border_width_all(2);
    // Corners a little round: a bordered box with square corners loses its fill.
    panel->set_corner_radius_all(3);
    panel->border_color = palette::BOSS_PANEL_RIM;
    panel->set_content_margin(Side::Left, 22);
    panel->set_content_margin(Side::Right, 22);
    panel->set_content_margin(Side::Top, 10);
    panel->set_content_margin(Side::Bottom, 12);
    panel_ = &add_child<engine::PanelContainer>("Panel");
    panel_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    panel_->set_mouse_filter(engine::MouseFilter::Ignore);
    panel_->add_theme_stylebox_override("panel", panel);

    auto& column = panel_->add_child<engine::VBoxContainer>("Column");
    column.set_mouse_filter(engine::MouseFilter::Ignore);
    title_ = &column.add_child<engine::Label>("", "Title");
    fantasy_ui::heading(*title_, 30);
    title_->set_horizontal_alignment(engine::HAlign::Center);
    health_ = &column.add_child<engine::ProgressBar>("Health");
    health_->set_custom_minimum_size({0, 24});
    health_->set_show_percentage(false);
    health_->add_theme_stylebox_override("background", flat(palette::BOSS_BAR_GROUND));
    // set_fill() compares with fill_ before acting, so fill_ needs a value first.
    fill_ = {0, 0, 0, 0};
    set_fill(DEFAULT_FILL);
    detail_ = &column.add_child<engine::Label>("", "Detail");
    detail_->add_theme_font_size_override("font_size", 24);
    detail_->add_theme_color_override("font_color", palette::BOSS_DETAIL);
    detail_->set_horizontal_alignment(engine::HAlign::Center);
    for (engine::Control* c : {static_cast<engine::Control*>(title_), static_cast<engine::Control*>(health_),
                               static_cast<engine::Control*>(detail_)})
        c->set_mouse_filter(engine::MouseFilter::Ignore);
    hide();
}

void BossHealthBar::set_fill(Color c) {
    // refresh() calls this on every frame; the test avoids building a new style box when the
    // colour has not changed.
    if (c == fill_) return;
    fill_ = c;
    health_->add_theme_stylebox_override("fill", flat(c));
}

std::string BossHealthBar::title_for(const ZoneBoss& boss) {
    const auto* row = row_of(boss);
    // A string in the "rift_title" meta replaces the zone as the lead; the boss's name still comes
    // from the catalog row.
    const nlohmann::json herald = boss.get_meta("rift_title");
    const std::string lead =
        herald.is_string() ? herald.get<std::string>() : std::string(row ? row->zone : std::string_view{});
    return fmt::format("{}  \u00b7  {}", lead, row ? row->name : std::string_view{});
}

std::string BossHealthBar::detail_for(const ZoneBoss& boss) {
    // Being frozen takes precedence over the boss's own status text.
    const std::string state = boss.freeze_time_left > 0.0 ? "Frozen" : boss.status_text;
    // Rounds up so that a boss with 0.3 health left reads 1, not 0. Health below zero reads 0.
    const auto value = static_cast<long long>(std::ceil(std::max(0.0, boss.current_health)));
    const auto most = static_cast<long long>(std::ceil(boss.max_health));
    return fmt::format("{}  \u00b7  {} / {}", state, value, most);
}

void BossHealthBar::track(ZoneBoss& boss) {
    boss_ = &boss;
    show();
    // Fills the bar at once instead of waiting for the next process(). A boss that is already
    // resolved hides it again within this call.
    refresh();
}

void BossHealthBar::process(double) {
    if (visible()) refresh();
}

void BossHealthBar::refresh() {
    ZoneBoss* boss = boss_.get();
    if (!boss || boss->resolved || boss->is_queued_for_deletion()) {
        hide();
        return;
    }
    title_->set_text(title_for(*boss));
    // Without a catalog row the bar keeps the fill it last had.
    if (const auto* row = row_of(*boss)) set_fill(hud_paint::darkened(colour_of(row->color), 0.25));
    // The tiny floor keeps the range from being empty when max_health is 0.
    health_->set_max(std::max(boss->max_health, 1e-9));
    health_->set_value(std::max(0.0, boss->current_health));
    detail_->set_text(detail_for(*boss));
}

}  // namespace game::battle_ui
