/*
 * Checks how a control gets its rectangle from anchors, offsets and minimum size, how theme
 * lookups climb the parents, and how hit testing follows rotation and scale. The tests build
 * controls in a tree whose Gui sets the viewport to 800x600, and resize that viewport to move the
 * anchors. Rectangles are read straight after a setter, with no tree step between, so the layout
 * has to be current on every read.
 */
#include "engine/ui/control.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"

namespace engine {
namespace {

struct ControlTest : ::testing::Test {
    // Has to stay above gui, whose initializer adds a node to this tree.
    SceneTree tree;
    Gui& gui = tree.root().add_child<Gui>();
    ControlTest() { gui.set_viewport_size({800, 600}); }
};

TEST_F(ControlTest, AnchorsAndOffsetsFollowTheParentOnResize) {
    auto& panel = tree.root().add_child<Control>();
    panel.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    EXPECT_EQ(panel.rect(), (Rect2{0, 0, 800, 600}));

    auto& corner = panel.add_child<Control>();  // 100x40, 10 px in from the bottom-right
    corner.set_anchors_preset(LayoutPreset::BottomRight);
    // The preset puts the anchors on the bottom-right corner, so offsets count back from there:
    // left 800 - 110 = 690, top 600 - 50 = 550. At 1920x1080 the same offsets give 1810 and 1030.
    corner.set_offset(Side::Left, -110);
    corner.set_offset(Side::Top, -50);
    corner.set_offset(Side::Right, -10);
    corner.set_offset(Side::Bottom, -10);
    auto& stretched = panel.add_child<Control>();  // right half with a 20 px margin
    // With true the offset stays as it is and the edge moves. The left edge becomes 400 + 20 = 420
    // and the right one 800 - 20 = 780, hence a width of 360.
    stretched.set_anchor(Side::Left, 0.5, true);
    stretched.set_anchor(Side::Right, 1.0, true);
    stretched.set_anchor(Side::Bottom, 1.0, true);
    stretched.set_offset(Side::Left, 20);
    stretched.set_offset(Side::Right, -20);

    EXPECT_EQ(corner.rect(), (Rect2{690, 550, 100, 40}));
    EXPECT_EQ(stretched.rect(), (Rect2{420, 0, 360, 600}));
    gui.set_viewport_size({1920, 1080});
    EXPECT_EQ(corner.rect(), (Rect2{1810, 1030, 100, 40}));
    EXPECT_EQ(stretched.rect(), (Rect2{980, 0, 920, 1080}));
}

TEST_F(ControlTest, MinimumSizeGrowsByGrowDirection) {
    struct Case {
        GrowDirection grow;
        double x;
    } cases[] = {{GrowDirection::End, 100}, {GrowDirection::Begin, 50}, {GrowDirection::Both, 75}};
    for (const auto& c : cases) {
        auto& ctl = tree.root().add_child<Control>();
        ctl.set_rect({100, 0, 50, 20});
        ctl.set_h_grow(c.grow);
        ctl.set_custom_minimum_size({100, 10});
        EXPECT_EQ(ctl.position().x, c.x);
        // The height stays 20, as a minimum of 10 never shrinks a control.
        EXPECT_EQ(ctl.size(), (Vec2{100, 20}));
    }
}

TEST_F(ControlTest, SettingAnAnchorKeepsTheEdgeUnlessAsked) {
    auto& ctl = tree.root().add_child<Control>();
    ctl.set_rect({100, 100, 200, 50});
    // The offset is rewritten to 300 - 800 = -500, so at a width of 900 the right edge lands on
    // 400.
    ctl.set_anchor(Side::Right, 1.0);  // edge stays at x=300
    EXPECT_EQ(ctl.rect(), (Rect2{100, 100, 200, 50}));
    gui.set_viewport_size({900, 600});  // now it follows the right side
    EXPECT_EQ(ctl.size().x, 300);
}

TEST_F(ControlTest, ThemeLookupPrefersOverridesThenNearestThemeThenFallback) {
    auto outer = std::make_shared<Theme>();
    outer->set_color("Control", "tint", Color{1, 0, 0});
    outer->set_constant("Control", "gap", 7);
    auto inner_theme = std::make_shared<Theme>();
    inner_theme->set_color("Control", "tint", Color{0, 1, 0});
    auto& a = tree.root().add_child<Control>();
    a.set_theme(outer);
    auto& b = a.add_child<Control>();
    auto& c = b.add_child<Control>();
    c.set_theme(inner_theme);
    EXPECT_EQ(b.theme_color("tint"), (Color{1, 0, 0}));
    EXPECT_EQ(c.theme_color("tint"), (Color{0, 1, 0}));
    EXPECT_EQ(c.theme_constant("gap"), 7);  // not in the inner theme: the outer one answers
    b.add_theme_color_override("tint", Color{0, 0, 1});
    EXPECT_EQ(b.theme_color("tint"), (Color{0, 0, 1}));
    // A name that no theme knows still yields a stylebox, not null.
    EXPECT_NE(b.theme_stylebox("nothing"), nullptr);
    EXPECT_EQ(b.theme_font_size(), 16);
}

TEST_F(ControlTest, PivotRotationAndScaleMoveHitTesting) {
    auto& ctl = tree.root().add_child<Control>();
    ctl.set_rect({100, 100, 100, 20});
    ctl.set_pivot_offset({50, 10});
    EXPECT_FALSE(ctl.has_global_point({150, 150}));
    // The upright shape covers x 140 to 160 and y 60 to 160.
    ctl.set_rotation(PI / 2);  // now stands upright around its centre
    EXPECT_TRUE(ctl.has_global_point({150, 150}));
    EXPECT_FALSE(ctl.has_global_point({105, 110}));
    ctl.set_rotation(0);
    // Doubled around the pivot at (150, 110), it spans x 50 to 250 and y 90 to 130.
    ctl.set_scale({2, 2});
    EXPECT_TRUE(ctl.has_global_point({55, 101}));
}

}  // namespace
}  // namespace engine
