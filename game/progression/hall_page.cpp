/*
 * Builds a full-screen hall and fits its fixed-size page by scale and position alone. The two
 * steps are separate: build never calls fit, so the caller runs fit once the screen has a size and
 * again whenever that size changes.
 */
#include "game/progression/hall_page.h"

#include <algorithm>
#include <string>

#include "engine/ui/rect_controls.h"

namespace game::hall_page {

engine::Control& build(engine::Control& screen, std::string_view background) {
    screen.add_child<engine::ColorRect>(engine::Color::hex(0x0e0a08), "Backing")
        .set_anchors_preset(engine::LayoutPreset::FullRect);
    auto& hall = screen.add_child<engine::TextureRect>("Background");
    hall.set_texture(std::string(background), DESIGN);
    hall.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    hall.set_ignore_texture_size(true);
    hall.set_anchors_preset(engine::LayoutPreset::FullRect);
    hall.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& page = screen.add_child<engine::Control>("Content");
    page.set_size(DESIGN);
    page.set_mouse_filter(engine::MouseFilter::Ignore);
    return page;
}

void fit(const engine::Control& screen, engine::Control& page) {
    const engine::Vec2 area = screen.size();
    if (area.x <= 0 || area.y <= 0) return;
    // The smaller ratio keeps the whole page in view: 2560 x 1080 gives min(1.33, 1) = 1, with 320
    // px left at each side.
    const double scale = std::min(area.x / DESIGN.x, area.y / DESIGN.y);
    page.set_scale({scale, scale});
    page.set_position({(area.x - DESIGN.x * scale) / 2, (area.y - DESIGN.y * scale) / 2});
}

}  // namespace game::hall_page
