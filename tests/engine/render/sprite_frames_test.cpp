/*
 * Steps sprites through a small scene tree with fixed time steps, then checks which frame they
 * land on and which signals they emit. The tests share one helper for their animations, so the
 * expected indices follow from its rate of 10 frames per second: a step of 0.1 advances one frame
 * at normal speed.
 */
#include "engine/render/sprite_frames.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace {

using namespace engine;

// Cuts both animations from one 40 by 10 sheet, frame i starting at x = 10 * i, so the x of a
// region tells which frame is shown.
std::shared_ptr<SpriteFrames> make_frames() {
    auto frames = std::make_shared<SpriteFrames>();
    auto sheet = std::make_shared<Texture>(Image(40, 10), "sheet");
    frames->add_animation("walk", 10.0, true);
    frames->add_animation("die", 10.0, false);
    for (int i = 0; i < 4; ++i) frames->add_frame("walk", {sheet, Rect2{i * 10.0, 0, 10, 10}});
    for (int i = 0; i < 3; ++i) frames->add_frame("die", {sheet, Rect2{i * 10.0, 0, 10, 10}});
    return frames;
}

TEST(AnimatedSpriteTest, LoopsAndAnnouncesEveryFrame) {
    SceneTree tree;
    auto& s = tree.root().add_child<AnimatedSprite>("s");
    s.set_frames(make_frames());
    int changes = 0, finished = 0;
    s.frame_changed.connect([&] { ++changes; });
    s.animation_finished.connect([&] { ++finished; });
    s.play("walk");
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        tree.step(0.1);
        seen.push_back(s.frame());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(finished, 0) << "a looping animation never finishes";
    EXPECT_EQ(s.current_frame().region, (Rect2{20, 0, 10, 10}));
    EXPECT_EQ(s.region().region, (Rect2{20, 0, 10, 10})) << "the sprite shows the current frame";
}

TEST(AnimatedSpriteTest, OneShotStopsOnItsLastFrameAndFinishesOnce) {
    SceneTree tree;
    auto& s = tree.root().add_child<AnimatedSprite>("s");
    s.set_frames(make_frames());
    int finished = 0;
    s.animation_finished.connect([&] { ++finished; });
    s.play("die");
    tree.step(1.0);  // one long frame passes every picture
    EXPECT_EQ(s.frame(), 2);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(finished, 1);
    tree.step(1.0);
    EXPECT_EQ(finished, 1);
}

TEST(AnimatedSpriteTest, SpeedScaleStopAndUnknownNames) {
    SceneTree tree;
    auto& s = tree.root().add_child<AnimatedSprite>("s");
    s.set_frames(make_frames());
    s.play("walk");
    s.set_speed_scale(2.0);
    // 0.1 s at 10 frames per second and double speed is two frames, from 0 to 2.
    tree.step(0.1);
    EXPECT_EQ(s.frame(), 2);
    s.stop();
    tree.step(0.5);
    EXPECT_EQ(s.frame(), 2);
    log::Capture capture;
    s.play("fly");
    EXPECT_EQ(s.animation(), "walk");
    EXPECT_EQ(capture.count("no animation named 'fly'"), 1u);
    // The failed play left "walk" current, so 99 is held to the last of its four frames, index 3.
    s.set_frame(99);
    EXPECT_EQ(s.frame(), 3) << "kept in range";
}

}  // namespace
