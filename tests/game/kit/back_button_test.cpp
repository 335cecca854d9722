/*
 * Steps a BackButton through simulated time and checks its glint values, its sweep and the scale
 * of its picture. The fixture gives the button settings, a fixed seed and a picture before putting
 * it in the tree, and the tests then reach it through a borrowed pointer. Pointer and press calls
 * start an effect, tree steps carry it forward, and switching motion in the shared settings
 * between steps changes how it ends. The last two tests build their own button, one with a real
 * sprite to reach its material and one with no picture at all.
 */
#include "game/kit/back_button.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/kit/ui_settings.h"

using namespace game;
using engine::Vec2;

namespace {

class BackButtonTest : public ::testing::Test {
protected:
    // Everything is in place before the button enters the tree, because that is when it looks for
    // its picture: the test without one finds the warning as soon as the button is added.
    BackButtonTest() {
        auto b = std::make_unique<BackButton>();
        b->set_settings(&settings);
        b->set_seed(7);
        auto& picture = b->add_child<engine::Node2D>("Sprite");
        // A scale other than 1 shows that hover and press multiply the picture's own scale instead
        // of replacing it.
        picture.set_scale({0.5, 0.5});
        // Taken before the move below, which leaves the unique_ptr empty; the tree owns the button
        // from then on.
        button = b.get();
        tree.root().add_child_node(std::move(b));
    }
    void run(double seconds) {
        // Steps in whole frames, so it can run up to one frame past the time asked for.
        for (double t = 0; t < seconds; t += 1.0 / 60) tree.step(1.0 / 60);
    }
    Vec2 sprite_scale() const { return button->sprite()->scale(); }

    engine::SceneTree tree;
    MemoryUiSettings settings;
    BackButton* button = nullptr;
};

TEST_F(BackButtonTest, IdleSweepsComeAtRandomPausesInsideTheInterval) {
    EXPECT_EQ(button->glint().sweep_progress, BackButton::PARKED);
    EXPECT_EQ(button->glint().sweep_strength, 0.7);
    EXPECT_GE(button->idle_left_sec(), 4.5);
    EXPECT_LE(button->idle_left_sec(), 8.0);
    // The extra 0.05 s is three frames, enough to be past the pause but still inside the sweep.
    run(button->idle_left_sec() + 0.05);
    EXPECT_GE(button->sweep(), 0.0);
    EXPECT_GE(button->idle_left_sec(), 4.5);  // a new pause was drawn as the sweep started
    // Long enough for the sweep to end and far shorter than the 4.5 s minimum pause, so no second
    // sweep can start.
    run(0.6);
    EXPECT_EQ(button->sweep(), -1.0);
    EXPECT_EQ(button->glint().sweep_progress, BackButton::PARKED);
}

TEST_F(BackButtonTest, HoverLiftFadesInWithMotionAndSnapsWithout) {
    button->pointer_entered();
    tree.step(0.05);
    // One step of 0.05 s is a third of the fade: 0.12 * 0.05 / 0.15 = 0.04.
    EXPECT_NEAR(button->glint().hover_lift, 0.04, 1e-9);  // 0.12 over 0.15 s
    run(0.3);
    EXPECT_DOUBLE_EQ(button->glint().hover_lift, 0.12);
    EXPECT_NEAR(sprite_scale().x, 0.5 * 1.05, 1e-9);

    button->pointer_left();
    // Lets the lift fade out first; otherwise the full value after one frame would not prove a
    // snap.
    run(0.5);
    settings.motion = false;
    button->pointer_entered();
    tree.step(1.0 / 60);
    EXPECT_DOUBLE_EQ(button->glint().hover_lift, 0.12);
    EXPECT_EQ(sprite_scale(), Vec2(0.5, 0.5));
    EXPECT_EQ(button->sweep(), -1.0);
}

TEST_F(BackButtonTest, MotionOffDuringASweepParksTheGlintAndSnapsTheScale) {
    button->pointer_entered();
    tree.step(0.1);
    // These two asserts make sure the sweep and the scale are both in mid-change, or the checks
    // after motion goes off would prove nothing.
    ASSERT_GE(button->sweep(), 0.0);
    ASSERT_NE(sprite_scale(), Vec2(0.5, 0.5));
    settings.motion = false;
    tree.step(1.0 / 60);
    EXPECT_EQ(button->glint().sweep_progress, BackButton::PARKED);
    EXPECT_EQ(sprite_scale(), Vec2(0.5, 0.5));
    button->pressed_down();  // no pop and no sweep with motion off
    run(0.4);
    EXPECT_EQ(sprite_scale(), Vec2(0.5, 0.5));
    EXPECT_EQ(button->sweep(), -1.0);
}

TEST_F(BackButtonTest, PressPopEndsAtTheHoverScaleOnlyWhileHovered) {
    struct Case {
        bool hovered;
        double end;
    } cases[] = {{true, 0.5 * 1.05}, {false, 0.5}};
    for (const Case& c : cases) {
        if (c.hovered)
            button->pointer_entered();
        else
            button->pointer_left();
        // The hover scale has to settle before the press, so that only the pop moves the picture.
        run(0.4);
        button->pressed_down();
        // The pop is near its lowest here, 0.5 * 0.94 = 0.47, whether hovered or not. Only the end
        // differs: 0.525 or 0.5.
        tree.step(0.07);
        EXPECT_NEAR(sprite_scale().x, 0.5 * 0.94, 0.01) << c.hovered;
        run(0.4);
        EXPECT_NEAR(sprite_scale().x, c.end, 1e-9) << c.hovered;
    }
}

TEST(BackButtonMaterialTest, GlintValuesReachThePicturesShader) {
    engine::SceneTree tree;
    auto b = std::make_unique<BackButton>();
    auto& picture = b->add_child<engine::Sprite>("Sprite");
    // The move below hands over the pointer, not the object, so this reference stays good.
    BackButton& button = *b;
    tree.root().add_child_node(std::move(b));
    ASSERT_NE(picture.material(), nullptr);
    EXPECT_DOUBLE_EQ(picture.material()->get_float("sweep_progress"), BackButton::PARKED);
    EXPECT_DOUBLE_EQ(picture.material()->get_float("sweep_strength"), 0.7);
    button.pointer_entered();
    tree.step(0.1);
    EXPECT_DOUBLE_EQ(picture.material()->get_float("sweep_progress"), button.glint().sweep_progress);
    EXPECT_DOUBLE_EQ(picture.material()->get_float("hover_lift"), button.glint().hover_lift);
    EXPECT_GT(button.glint().hover_lift, 0.0);
}

TEST(BackButtonPlainTest, WithoutAPictureItWarnsAndStaysAPlainButton) {
    engine::SceneTree tree;
    // Has to exist before the button is added, since the warning is logged at that moment.
    engine::log::Capture log;
    auto& b = tree.root().add_child<BackButton>("Back");
    EXPECT_TRUE(log.contains("Back has no sprite child"));
    EXPECT_FALSE(b.animated());
    b.pointer_entered();
    b.pressed_down();
    tree.step(0.1);
    EXPECT_EQ(b.glint().sweep_progress, BackButton::PARKED);
}

}  // namespace
