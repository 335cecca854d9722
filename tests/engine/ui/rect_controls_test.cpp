/*
 * Checks the numbers behind the simple drawn controls: where a texture lands in its area, how much
 * room each control asks for in a row, and which colour a gradient has at a point. Nothing is
 * drawn; the results are compared directly.
 */
#include "engine/ui/rect_controls.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/gui.h"

namespace engine {
namespace {

TEST(RectControlsTest, TexturePlacementByStretchMode) {
    // The square texture would need a scale of 4 to fill the width and 2 to fill the height.
    // Keeping the aspect takes the smaller, giving 100 by 100; covering takes the larger, so only
    // 100 / 4 = 25 texture rows fit, starting at 12.5.
    const Vec2 area{200, 100};
    const Vec2 tex{50, 50};
    const Rect2 whole{0, 0, 50, 50};
    const struct {
        TextureStretch mode;
        TexturePlacement want;
    } cases[] = {
        {TextureStretch::Scale, {{0, 0, 200, 100}, whole, false}},
        {TextureStretch::Tile, {{0, 0, 200, 100}, whole, true}},
        {TextureStretch::Keep, {{0, 0, 50, 50}, whole, false}},
        {TextureStretch::KeepCentered, {{75, 25, 50, 50}, whole, false}},
        {TextureStretch::KeepAspect, {{0, 0, 100, 100}, whole, false}},
        {TextureStretch::KeepAspectCentered, {{50, 0, 100, 100}, whole, false}},
        // Covers the area; the texture loses its top and bottom quarters.
        {TextureStretch::KeepAspectCovered, {{0, 0, 200, 100}, {0, 12.5, 50, 25}, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(place_texture(c.mode, area, tex), c.want) << static_cast<int>(c.mode);
    // No texture yet: nothing to divide by.
    EXPECT_EQ(place_texture(TextureStretch::KeepAspectCovered, area, {}).dest, (Rect2{0, 0, 200, 100}));
}

TEST(RectControlsTest, SizesInContainers) {
    SceneTree tree;
    tree.root().add_child<Gui>().set_viewport_size({800, 600});
    auto& row = tree.root().add_child<HBoxContainer>();
    row.add_theme_constant_override("separation", 0);
    auto& picture = row.add_child<TextureRect>();
    picture.set_texture("art/banner.png", {64, 32});
    auto& frame = row.add_child<NinePatchRect>();
    frame.set_patch_margins(10, 6, 12, -3);
    auto& rule = row.add_child<VSeparator>();
    EXPECT_EQ(picture.combined_minimum_size(), (Vec2{64, 32}));
    EXPECT_EQ(frame.combined_minimum_size(), (Vec2{22, 6})) << "a negative margin counts as none";
    EXPECT_EQ(rule.combined_minimum_size(), (Vec2{4, 0}));
    // With no separation the widths simply add up, 64 + 22 + 4 = 90, and the tallest child sets
    // the height.
    EXPECT_EQ(row.combined_minimum_size(), (Vec2{90, 32}));
    picture.set_ignore_texture_size(true);
    // The picture now asks for nothing, leaving 22 + 4 wide and the frame's height of 6.
    EXPECT_EQ(row.combined_minimum_size(), (Vec2{26, 6}));
}

TEST(RectControlsTest, GradientRunsFromItsStartEdge) {
    GradientRect down(true, {1, 0, 0, 1}, {0, 0, 1, 1});
    down.set_size({10, 100});
    GradientRect across(false, {0, 0, 0, 1}, {1, 1, 1, 1});
    across.set_size({200, 10});
    EXPECT_EQ(down.color_at({5, 0}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(down.color_at({5, 50}), (Color{0.5, 0, 0.5, 1}));
    EXPECT_EQ(down.color_at({5, 140}), (Color{0, 0, 1, 1})) << "clamped past the end";
    // Only x counts for a horizontal gradient: 50 / 200 is a quarter of the way.
    EXPECT_EQ(across.color_at({50, 9}), (Color{0.25, 0.25, 0.25, 1}));
}

}  // namespace
}  // namespace engine
