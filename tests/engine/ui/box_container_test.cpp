/*
 * Builds small trees of controls under a Gui with a fixed viewport and checks the rectangles the
 * containers give their children. Minimum sizes travel up from child to container, and the
 * container's own size is then shared out downwards by size flags, stretch ratios and separation.
 * Expected positions are relative to the parent unless global_position is asked for. Separation is
 * set in each test that depends on it, so the sums do not rest on a theme default.
 */
#include "engine/ui/box_container.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"

namespace engine {
namespace {

struct BoxContainerTest : ::testing::Test {
    SceneTree tree;
    // Must stay below tree: members are initialised in the order of declaration, and this
    // reference is to a node added under the tree's root.
    Gui& gui = tree.root().add_child<Gui>();
    BoxContainerTest() { gui.set_viewport_size({1000, 500}); }

    // Adds a plain Control whose size comes only from the given minimum and flags. The parent
    // keeps the node; the reference lets a test change it or read its rectangle later.
    static Control& sized(Control& parent, Vec2 min, int h_flags = size_flags::FILL, double ratio = 1.0) {
        auto& c = parent.add_child<Control>();
        c.set_custom_minimum_size(min);
        c.set_h_size_flags(h_flags);
        c.set_stretch_ratio(ratio);
        return c;
    }
};

TEST_F(BoxContainerTest, MinimumSizeSumsChildrenAndFollowsTheirChanges) {
    auto& box = tree.root().add_child<HBoxContainer>();
    box.add_theme_constant_override("separation", 10);
    auto& a = sized(box, {50, 20});
    sized(box, {30, 40});
    // Along the row the widths and the gap add up, 50 + 10 + 30 = 90; across it the tallest child
    // decides, 40.
    EXPECT_EQ(box.combined_minimum_size(), (Vec2{90, 40}));
    a.set_custom_minimum_size({100, 20});
    EXPECT_EQ(box.combined_minimum_size(), (Vec2{140, 40}));
    EXPECT_EQ(box.size(), (Vec2{140, 40}));  // the box grew with its content
    a.hide();
    // A hidden child gives up its gap as well as its width: 30, not 40.
    EXPECT_EQ(box.combined_minimum_size(), (Vec2{30, 40}));
}

TEST_F(BoxContainerTest, ExpandingChildrenShareTheRoomByRatio) {
    struct Case {
        double width;
        double ratio_b;
        double min_b;
        std::vector<double> widths;
    } cases[] = {
        {400, 1, 0, {100, 145, 145}},   // fixed 100 + two equal shares of 290
        {400, 2, 0, {100, 193, 97}},    // two parts to one (floored, remainder to the last)
        {400, 1, 250, {100, 250, 40}},  // b's share is below its minimum: it keeps 250
        {300, 1, 250, {100, 250, 0}},   // no room left: expanding children at their minimum
    };
    for (const auto& c : cases) {
        auto& box = tree.root().add_child<HBoxContainer>();
        box.add_theme_constant_override("separation", 5);
        auto& a = sized(box, {100, 10});
        auto& b = sized(box, {c.min_b, 10}, size_flags::EXPAND_FILL, c.ratio_b);
        auto& d = sized(box, {0, 10}, size_flags::EXPAND_FILL);
        // Two gaps of 5 and the fixed 100 come off first, so 400 leaves 290 to share. At 2 to 1,
        // b's part of 193.33 is floored to 193 and d gets the other 97. In the last row 190 is
        // left, less than b's minimum of 250.
        box.set_size({c.width, 10});
        EXPECT_EQ(a.size().x, c.widths[0]) << c.width << "/" << c.ratio_b;
        EXPECT_EQ(b.size().x, c.widths[1]) << c.width << "/" << c.ratio_b;
        EXPECT_EQ(d.size().x, c.widths[2]) << c.width << "/" << c.ratio_b;
        EXPECT_EQ(b.position().x, 105);
    }
}

TEST_F(BoxContainerTest, ShrinkFlagsAndAlignmentPlaceChildren) {
    auto& box = tree.root().add_child<VBoxContainer>();
    box.add_theme_constant_override("separation", 0);
    box.set_alignment(BoxAlignment::Center);
    auto& c = sized(box, {40, 20}, size_flags::SHRINK_CENTER);
    auto& e = sized(box, {40, 20}, size_flags::SHRINK_END);
    box.set_size({200, 100});
    // The two children take 40 of the 100 height, so centring starts them at 30. Across the column
    // each flag acts alone: (200 - 40) / 2 = 80 for the centre, 200 - 40 = 160 for the end.
    EXPECT_EQ(c.rect(), (Rect2{80, 30, 40, 20}));
    EXPECT_EQ(e.rect(), (Rect2{160, 50, 40, 20}));
}

TEST_F(BoxContainerTest, RightToLeftRowRunsFromTheRight) {
    auto& box = tree.root().add_child<HBoxContainer>();
    box.add_theme_constant_override("separation", 0);
    auto& first = sized(box, {50, 10});
    auto& second = sized(box, {30, 10});
    box.set_size({200, 10});
    EXPECT_LT(first.position().x, second.position().x);
    box.set_layout_direction(LayoutDirection::Rtl);
    EXPECT_EQ(second.position().x, 0);
    EXPECT_EQ(first.position().x, 30);
    EXPECT_TRUE(first.is_layout_rtl());  // children inherit the direction
}

TEST_F(BoxContainerTest, GridColumnsAndMarginMinimumSizes) {
    auto& margin = tree.root().add_child<MarginContainer>();
    margin.set_margin_all(8);
    auto& grid = margin.add_child<GridContainer>();
    grid.set_columns(2);
    grid.add_theme_constant_override("h_separation", 4);
    grid.add_theme_constant_override("v_separation", 2);
    sized(grid, {10, 10});
    auto& wide = sized(grid, {30, 5}, size_flags::EXPAND_FILL);
    auto& tall = sized(grid, {5, 20});
    // Each column is as wide as its widest cell and each row as high as its tallest: 10 + 4 + 30 =
    // 44 and 10 + 2 + 20 = 32. The margin adds 8 on every side, giving 60 by 48.
    EXPECT_EQ(grid.combined_minimum_size(), (Vec2{44, 32}));
    EXPECT_EQ(margin.combined_minimum_size(), (Vec2{60, 48}));
    margin.set_size({200, 48});
    // The expanding second column takes what the first leaves.
    EXPECT_EQ(wide.rect(), (Rect2{14, 0, 170, 10}));
    // Its minimum width is 5, but the default FILL flag stretches it to the column's 10. It starts
    // at 12, below the first row's 10 and the gap of 2.
    EXPECT_EQ(tall.rect(), (Rect2{0, 12, 10, 20}));
    EXPECT_EQ(grid.rect(), (Rect2{8, 8, 184, 32}));
}

TEST_F(BoxContainerTest, ScrollContainerFollowsFocusAndClampsScroll) {
    auto& scroll = tree.root().add_child<ScrollContainer>();
    scroll.set_follow_focus(true);
    scroll.set_horizontal_mode(ScrollMode::Disabled);
    auto& list = scroll.add_child<VBoxContainer>();
    list.add_theme_constant_override("separation", 0);
    std::vector<Control*> rows;
    for (int i = 0; i < 10; ++i) {
        auto& r = sized(list, {0, 50});
        r.set_focus_mode(FocusMode::All);
        rows.push_back(&r);
    }
    scroll.set_size({200, 120});
    EXPECT_EQ(scroll.max_scroll().y, 500 - 120);
    // The view is 120 high, so a bottom edge at 300 needs a scroll of 300 - 120 = 180.
    rows[5]->grab_focus();  // spans 250..300: scroll so its bottom shows
    EXPECT_EQ(scroll.scroll().y, 180);
    rows[1]->grab_focus();  // above the view: its top shows
    EXPECT_EQ(scroll.scroll().y, 50);
    EXPECT_EQ(rows[1]->global_position().y, 0);
    scroll.set_scroll({0, 10000});
    EXPECT_EQ(scroll.scroll().y, 380);
    // The pointer at (50, 50) lies inside the 200 by 120 view. The notch moves 40 up from the
    // clamped 380, not from the 10000 asked for.
    EXPECT_TRUE(gui.handle(GuiEvent::wheel_event({50, 50}, {0, 1})));  // wheel up
    EXPECT_EQ(scroll.scroll().y, 340);
}

}  // namespace
}  // namespace engine
