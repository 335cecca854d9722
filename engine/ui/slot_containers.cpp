/*
 * Offers every layout child the same area, so children overlap rather than share out the space.
 * Minimum sizes taken from the children use the largest width and the largest height, plus any
 * margins or style box padding. Each sort then turns the container's final size into rectangles,
 * one for all children or one per child where the child's own minimum matters. Panel only paints
 * and lays nothing out.
 */
#include "engine/ui/slot_containers.h"

#include <algorithm>

namespace engine {

namespace {
// The axes are taken separately: children of 100 by 20 and 40 by 50 need 100 by 50. No children
// give zero.
Vec2 max_child_min(const std::vector<Control*>& kids) {
    Vec2 m;
    for (Control* c : kids) {
        const Vec2 s = c->combined_minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    }
    return m;
}
}  // namespace

// ---- MarginContainer ----------------------------------------------------------

std::span<const std::string_view> MarginContainer::theme_types() const {
    static constexpr std::string_view TYPES[] = {"MarginContainer"};
    return TYPES;
}

void MarginContainer::set_margin_all(int px) {
    for (const char* n : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        add_theme_constant_override(n, px);
}

std::array<double, 4> MarginContainer::margins() const {
    return {static_cast<double>(theme_constant("margin_left")), static_cast<double>(theme_constant("margin_top")),
            static_cast<double>(theme_constant("margin_right")), static_cast<double>(theme_constant("margin_bottom"))};
}

Vec2 MarginContainer::minimum_size() const {
    const auto m = margins();
    return max_child_min(layout_children()) + Vec2{m[0] + m[2], m[1] + m[3]};
}

void MarginContainer::sort() {
    const auto m = margins();
    // With margins of 10, a 200 by 100 container leaves 180 by 80 at (10, 10). Margins larger than
    // the container give a zero size, not a negative one.
    const Rect2 r{m[0], m[1], std::max(0.0, size().x - m[0] - m[2]), std::max(0.0, size().y - m[1] - m[3])};
    for (Control* c : layout_children()) fit_child_in_rect(*c, r);
}

// ---- CenterContainer ----------------------------------------------------------

Vec2 CenterContainer::minimum_size() const { return use_top_left_ ? Vec2{} : max_child_min(layout_children()); }

void CenterContainer::sort() {
    for (Control* c : layout_children()) {
        const Vec2 s = c->combined_minimum_size();
        // A zero origin puts the child's centre on the corner: a 50 by 20 child lands at (-25,
        // -10).
        const Vec2 origin = use_top_left_ ? Vec2{} : size();
        const Vec2 pos{std::floor((origin.x - s.x) / 2), std::floor((origin.y - s.y) / 2)};
        c->set_rect({pos, s});
    }
}

// ---- AspectRatioContainer -------------------------------------------------------

Vec2 AspectRatioContainer::minimum_size() const { return max_child_min(layout_children()); }

void AspectRatioContainer::sort() {
    const Vec2 area = size();
    for (Control* c : layout_children()) {
        const Vec2 min = c->combined_minimum_size();
        Vec2 s;
        switch (stretch_) {
            case AspectStretch::WidthControlsHeight:
                s = {area.x, area.x / ratio_};
                break;
            case AspectStretch::HeightControlsWidth:
                s = {area.y * ratio_, area.y};
                break;
            case AspectStretch::Fit:
                // An area wider than the ratio is limited by its height. For 200 by 100 and ratio
                // 1, Fit gives 100 by 100 and Cover 200 by 200.
                s = area.x / area.y > ratio_ ? Vec2{area.y * ratio_, area.y} : Vec2{area.x, area.x / ratio_};
                break;
            case AspectStretch::Cover:
                s = area.x / area.y > ratio_ ? Vec2{area.x, area.x / ratio_} : Vec2{area.y * ratio_, area.y};
                break;
        }
        // Without height, Fit would shrink a wide area to nothing, so the width alone decides.
        if (area.y <= 0.0 && (stretch_ == AspectStretch::Fit || stretch_ == AspectStretch::Cover))
            s = {area.x, area.x / ratio_};
        // The child's minimum wins over the ratio.
        s = {std::max(s.x, min.x), std::max(s.y, min.y)};
        const auto place = [](AspectAlign a, double room) {
            // Room is negative when the child is larger than the area: a Cover child 200 high in
            // 100 starts at -50 when centred, overhanging both sides equally.
            return a == AspectAlign::Begin ? 0.0 : a == AspectAlign::Center ? std::floor(room / 2) : room;
        };
        c->set_rect({{place(align_h_, area.x - s.x), place(align_v_, area.y - s.y)}, s});
    }
}

// ---- PanelContainer ---------------------------------------------------------------

std::span<const std::string_view> PanelContainer::theme_types() const {
    static constexpr std::string_view TYPES[] = {"PanelContainer"};
    return TYPES;
}

Vec2 PanelContainer::minimum_size() const {
    return max_child_min(layout_children()) + theme_stylebox("panel")->minimum_size();
}

void PanelContainer::sort() {
    const Rect2 r = theme_stylebox("panel")->content_rect({{}, size()});
    for (Control* c : layout_children()) fit_child_in_rect(*c, r);
}

void PanelContainer::draw(Canvas& canvas) { theme_stylebox("panel")->draw(canvas, {{}, size()}); }

std::span<const std::string_view> Panel::theme_types() const {
    static constexpr std::string_view TYPES[] = {"Panel"};
    return TYPES;
}

void Panel::draw(Canvas& canvas) { theme_stylebox("panel")->draw(canvas, {{}, size()}); }

}  // namespace engine
