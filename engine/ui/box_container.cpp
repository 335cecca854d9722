/*
 * Measures and places children in one line, along y for a column and along x for a row.
 * minimum_size() adds the children's minimums and gaps along the line and takes the largest across
 * it. sort() starts from the same minimums, shares the length among expanding children, then walks
 * the line handing out rectangles. Both use the same child list and separation, which keeps the
 * size asked for in step with the size used.
 */
#include "engine/ui/box_container.h"

#include <algorithm>

namespace engine {

BoxContainer::BoxContainer(bool vertical, std::string name) : Container(std::move(name)), vertical_(vertical) {}

std::span<const std::string_view> HBoxContainer::theme_types() const {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::string_view TYPES[] = {"HBoxContainer", "BoxContainer"};
    return TYPES;
}

std::span<const std::string_view> VBoxContainer::theme_types() const {
    static constexpr std::string_view TYPES[] = {"VBoxContainer", "BoxContainer"};
    return TYPES;
}

// A row of children 30 and 50 wide with a separation of 4 asks for 84 in width and for the height
// of the taller one.
Vec2 BoxContainer::minimum_size() const {
    Vec2 m;
    const auto kids = layout_children();
    const double sep = separation();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Vec2 c = kids[i]->combined_minimum_size();
        if (vertical_) {
            m.y += c.y + (i > 0 ? sep : 0.0);
            m.x = std::max(m.x, c.x);
        } else {
            m.x += c.x + (i > 0 ? sep : 0.0);
            m.y = std::max(m.y, c.y);
        }
    }
    return m;
}

void BoxContainer::sort() {
    auto kids = layout_children();
    // This also protects the kids.size() - 1 below, which would wrap around for an empty list.
    if (kids.empty()) return;
    // A right-to-left row runs from the right edge.
    if (!vertical_ && is_layout_rtl()) std::reverse(kids.begin(), kids.end());
    const double sep = separation();
    const double length = vertical_ ? size().y : size().x;
    const auto main_min = [&](Control* c) {
        return vertical_ ? c->combined_minimum_size().y : c->combined_minimum_size().x;
    };
    const auto expands = [&](Control* c) {
        return ((vertical_ ? c->v_size_flags() : c->h_size_flags()) & size_flags::EXPAND) != 0;
    };

    // The working numbers of one child along the line, at the same index as in kids.
    struct Slot {
        double min = 0.0;
        double final = 0.0;
        bool expand = false;
        bool fixed = false;  // an expanding child held at its minimum
    };
    std::vector<Slot> slots(kids.size());
    double min_total = sep * static_cast<double>(kids.size() - 1);
    double ratio_total = 0.0;
    int expand_count = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        slots[i].min = main_min(kids[i]);
        // The minimum is the starting length, and it stays for children that do not expand or when
        // all ratios add up to zero.
        slots[i].final = slots[i].min;
        slots[i].expand = expands(kids[i]);
        min_total += slots[i].min;
        if (slots[i].expand) {
            ratio_total += kids[i]->stretch_ratio();
            ++expand_count;
        }
    }
    // Clamped so that children too long for the box start at 0 and run past its end, instead of
    // getting a negative offset.
    const double room = std::max(0.0, length - min_total);
    if (expand_count > 0 && ratio_total > 0.0) {
        // Share all space among expanding children by ratio; a child whose share is
        // below its minimum keeps the minimum and drops out, and the rest share again.
        double stretch = length - sep * static_cast<double>(kids.size() - 1);
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (!slots[i].expand) stretch -= slots[i].min;
        bool again = true;
        // With 300 to share at equal ratios and minimums of 150, 20 and 20, the first share of 100
        // is too small, so that child is fixed at 150 and the others get 75 each. Each restart
        // fixes one more child, so the loop ends.
        while (again) {
            again = false;
            double ratio = 0.0, avail = stretch;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                if (!slots[i].expand) continue;
                if (slots[i].fixed)
                    avail -= slots[i].min;
                else
                    ratio += kids[i]->stretch_ratio();
            }
            // Every expanding child is fixed, or those left have no ratio; going on would divide
            // by zero.
            if (ratio <= 0.0) break;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                if (!slots[i].expand || slots[i].fixed) continue;
                const double share = avail * kids[i]->stretch_ratio() / ratio;
                if (share < slots[i].min) {
                    slots[i].fixed = true;
                    again = true;
                    break;
                }
                slots[i].final = share;
            }
        }
        // Whole pixels, the remainder going to the last expanding child.
        double used = 0.0;
        int last = -1;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (!slots[i].expand) continue;
            // A child fixed in a later pass may still hold a share from an earlier one.
            if (slots[i].fixed) slots[i].final = slots[i].min;
            slots[i].final = std::floor(slots[i].final);
            used += slots[i].final;
            last = static_cast<int>(i);
        }
        const double target = std::max(0.0, stretch);
        // Three equal shares of 100 floor to 33 each, and the last child becomes 34.
        if (last >= 0 && used < target) slots[static_cast<std::size_t>(last)].final += target - used;
    }

    double pos = 0.0;
    // Alignment matters only when no child expands. With 80 left over, Center starts at 40 and End
    // at 80.
    if (expand_count == 0) {
        if (alignment_ == BoxAlignment::Center)
            pos = std::floor(room / 2);
        else if (alignment_ == BoxAlignment::End)
            pos = room;
    }
    const double cross = vertical_ ? size().x : size().y;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const double len = slots[i].final;
        const Rect2 r = vertical_ ? Rect2{0.0, pos, cross, len} : Rect2{pos, 0.0, len, cross};
        fit_child_in_rect(*kids[i], r);
        pos += len + sep;
    }
}

}  // namespace engine
