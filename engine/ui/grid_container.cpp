/*
 * Lays out children in a fixed-column grid or in wrapping lines. The grid takes column widths and
 * row heights from measure, which serves both minimum_size and sort, so the two agree on the
 * lines; sort then widens the expanding ones through spread. The flow container learns its wrapped
 * extent only while sorting, so sort stores it in wrapped_cross_ and minimum_size reports it
 * afterwards.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>

namespace engine {

std::span<const std::string_view> GridContainer::theme_types() const {
    static constexpr std::string_view TYPES[] = {"GridContainer"};
    return TYPES;
}

GridContainer::Lines GridContainer::measure() const {
    const auto kids = layout_children();
    Lines l;
    const std::size_t cols = static_cast<std::size_t>(columns_);
    // Rounds up so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows. set_columns keeps the divisor at 1 or more.
    const std::size_t rows = (kids.size() + cols - 1) / cols;
    // Columns with no child are left out, so 2 children in a 5-column grid make 2 columns and one
    // separation.
    l.col_w.assign(std::min(cols, kids.size()), 0.0);
    l.col_expand.assign(l.col_w.size(), false);
    l.row_h.assign(rows, 0.0);
    l.row_expand.assign(rows, false);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t c = i % cols, r = i / cols;
        const Vec2 m = kids[i]->combined_minimum_size();
        l.col_w[c] = std::max(l.col_w[c], m.x);
        l.row_h[r] = std::max(l.row_h[r], m.y);
        // One expanding child is enough to make its whole column expand.
        if (kids[i]->h_size_flags() & size_flags::EXPAND) l.col_expand[c] = true;
        if (kids[i]->v_size_flags() & size_flags::EXPAND) l.row_expand[r] = true;
    }
    return l;
}

Vec2 GridContainer::minimum_size() const {
    const Lines l = measure();
    const double hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
    Vec2 m;
    for (std::size_t i = 0; i < l.col_w.size(); ++i) m.x += l.col_w[i] + (i ? hs : 0.0);
    for (std::size_t i = 0; i < l.row_h.size(); ++i) m.y += l.row_h[i] + (i ? vs : 0.0);
    return m;
}

namespace {
// Spreads the extra room equally over the expanding lines, never below a line's minimum.
void spread(std::vector<double>& sizes, const std::vector<bool>& expand, double total) {
    double used = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        used += sizes[i];
        if (expand[i]) ++n;
    }
    // With too little room the minimums stand, and the lines run past the container's size.
    if (n == 0 || total <= used) return;
    // Equal shares; lines already larger than a share keep their size.
    std::vector<bool> open = expand;
    // Each repeat closes at least one line, so the loop ends. Minimums 100, 20 and 30, all
    // expanding in 210, first get a share of 70; the 100 closes, and the other two share 110 as 55
    // each.
    bool again = true;
    while (again) {
        again = false;
        double fixed = 0.0;
        int k = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (open[i])
                ++k;
            else
                fixed += sizes[i];
        }
        // Rounding down can close every line: two of 10.5 in 21.6 get a share of 10. This return
        // then avoids dividing by zero.
        if (k == 0) return;
        const double share = std::floor((total - fixed) / k);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (open[i] && sizes[i] > share) {
                open[i] = false;
                again = true;
            }
        }
        if (!again)
            for (std::size_t i = 0; i < sizes.size(); ++i)
                if (open[i]) sizes[i] = share;
    }
}
}  // namespace

void GridContainer::sort() {
    const auto kids = layout_children();
    // Also protects the size() - 1 below, which would wrap around on an empty unsigned count.
    if (kids.empty()) return;
    Lines l = measure();
    const double hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
    spread(l.col_w, l.col_expand, size().x - hs * static_cast<double>(l.col_w.size() - 1));
    spread(l.row_h, l.row_expand, size().y - vs * static_cast<double>(l.row_h.size() - 1));
    const bool rtl = is_layout_rtl();
    const std::size_t cols = static_cast<std::size_t>(columns_);
    std::vector<double> col_x(l.col_w.size()), row_y(l.row_h.size());
    double x = 0.0;
    for (std::size_t c = 0; c < l.col_w.size(); ++c) col_x[c] = x, x += l.col_w[c] + hs;
    double y = 0.0;
    for (std::size_t r = 0; r < l.row_h.size(); ++r) row_y[r] = y, y += l.row_h[r] + vs;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t c = i % cols, r = i / cols;
        double cx = col_x[c];
        // Mirrors the column: in a width of 300, one at 0 that is 100 wide moves to 200.
        if (rtl) cx = size().x - col_x[c] - l.col_w[c];
        fit_child_in_rect(*kids[i], {cx, row_y[r], l.col_w[c], l.row_h[r]});
    }
}

// ---- FlowContainer ------------------------------------------------------------------

std::span<const std::string_view> FlowContainer::theme_types() const {
    static constexpr std::string_view TYPES[] = {"FlowContainer"};
    return TYPES;
}

Vec2 FlowContainer::minimum_size() const {
    // At least the largest child; the rest wraps.
    Vec2 m;
    for (Control* c : layout_children()) {
        const Vec2 s = c->combined_minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    }
    // The extent comes from the last sort and is 0 before the first one.
    if (vertical_)
        m.x = std::max(m.x, wrapped_cross_);
    else
        m.y = std::max(m.y, wrapped_cross_);
    return m;
}

void FlowContainer::sort() {
    const double hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
    const double limit = vertical_ ? size().y : size().x;
    const double gap_main = vertical_ ? vs : hs, gap_cross = vertical_ ? hs : vs;
    double main = 0.0, cross = 0.0, line_cross = 0.0;
    const bool rtl = !vertical_ && is_layout_rtl();
    for (Control* c : layout_children()) {
        const Vec2 s = c->combined_minimum_size();
        const double sm = vertical_ ? s.y : s.x, sc = vertical_ ? s.x : s.y;
        // A child at the start of a line is placed even if it exceeds the limit, since wrapping
        // would not help. With limit 100 and gap 10, children 40 long land at 0 and 50; the third
        // would start at 100, so it wraps.
        if (main > 0.0 && main + sm > limit) {
            main = 0.0;
            cross += line_cross + gap_cross;
            line_cross = 0.0;
        }
        Rect2 r = vertical_ ? Rect2{cross, main, sc, sm} : Rect2{main, cross, sm, sc};
        // Mirrored after the wrap decision, so line breaks are the same in both reading
        // directions.
        if (rtl) r.position.x = size().x - r.position.x - r.size.x;
        fit_child_in_rect(*c, r);
        main += sm + gap_main;
        line_cross = std::max(line_cross, sc);
    }
    // Tell the parent how tall the wrapped rows came out.
    const double needed = cross + line_cross;
    // Stored before the update because minimum_size reads it; an unchanged extent raises no
    // further update.
    if (needed != wrapped_cross_) {
        wrapped_cross_ = needed;
        update_minimum_size();
    }
}

}  // namespace engine
