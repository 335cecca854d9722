// The ice block: fitted over the painted body and standing on its feet, mirrored with the
// sprite, staying where it stood while its thawed enemy walks on.
#include "game/battle/ice_encasement.h"

#include <gtest/gtest.h>

#include "game/battle/battle_fixture.h"

using battle_test::Battle;
using game::BasicEnemy;
using game::IceEncasement;

namespace {

// Fits the ice block to hand-made sprites, steps it through its growth, then follows it on spawned
// enemies through thaw and death. The fitting reads the sprite's painted pixels, scale, position
// and flip as they are at the call, so each test poses the sprite first and calls `fit_to` again
// after a change. The later tests hold the block by a `NodeRef`, which turns false once the node
// is gone.
TEST(IceEncasementTest, FitsThePaintedBodyAndMirrorsWithTheSprite) {
    Battle b;
    auto& sprite = b.scene->add_child<engine::AnimatedSprite>();
    sprite.set_frames(b.creature_frames("goblin_scout"));
    sprite.play("walk");
    sprite.set_scale({0.5, 0.5});
    sprite.set_position({10.0, 5.0});
    auto& ice = b.scene->add_child<IceEncasement>();
    // Frame 100 x 80 painted (30, 20)..(70, 80): body 20 x 30 at scale 0.5, its centre
    // (0, 10) from the frame's middle, halved to (0, 5).
    ice.fit_to(sprite);
    EXPECT_DOUBLE_EQ(ice.span(), 30.0 * 1.3);
    ASSERT_NE(ice.body().texture(), nullptr);
    const double k = ice.span() / ice.body().texture()->width();
    // The block's origin is its middle. The feet are at 5 + 5 + 15 = 25, the block's lower edge
    // goes 3 px below them, and half its drawn height is taken off to get the centre.
    const double lift = ice.body().texture()->height() * k / 2.0;
    EXPECT_NEAR(ice.position().x, 10.0, 1e-9);
    EXPECT_NEAR(ice.position().y, 5.0 + 5.0 + 15.0 + 3.0 - lift, 1e-9);

    // Paint off-centre: x 60..89 of each frame.
    auto sheet = std::make_shared<engine::Texture>(engine::Image(100, 80), "test/offcentre");
    for (int y = 0; y < 80; ++y)
        for (int x = 60; x < 90; ++x) sheet->edit_image().set_color(x, y, engine::Color::white());
    auto frames = std::make_shared<engine::SpriteFrames>();
    frames->add_animation("walk");
    frames->add_frame("walk", engine::TextureRegion{sheet, engine::Rect2(0, 0, 100, 80)});
    sprite.set_frames(frames);
    sprite.set_position({});
    sprite.play("walk");
    ice.fit_to(sprite);
    EXPECT_NEAR(ice.position().x, 12.5, 1e-9);  // (75 - 50) x 0.5
    // Mirrored, the paint covers x 10 to 40 with its middle at 25, so the offset becomes (25 - 50)
    // x 0.5.
    sprite.set_flip_h(true);
    ice.fit_to(sprite);
    EXPECT_NEAR(ice.position().x, -12.5, 1e-9);
}

TEST(IceEncasementTest, KeepsItsDefaultSpanWithoutAPicture) {
    Battle b;
    auto& sprite = b.scene->add_child<engine::AnimatedSprite>();
    auto& ice = b.scene->add_child<IceEncasement>();
    ice.set_position({4.0, 4.0});
    // A sprite without frames has nothing to measure, so both the span and the position stay as
    // they were.
    ice.fit_to(sprite);
    EXPECT_DOUBLE_EQ(ice.span(), 96.0);
    EXPECT_EQ(ice.position(), (engine::Vec2{4.0, 4.0}));
}

TEST(IceEncasementTest, GrowsFromHalfHeightThenGlints) {
    Battle b;
    auto& ice = b.scene->add_child<IceEncasement>();
    ASSERT_NE(ice.body().texture(), nullptr);
    const double base = ice.span() / ice.body().texture()->width();
    EXPECT_NEAR(ice.body().scale().y, base * 0.55, 1e-9);
    // The growth peaks at 1.12 of full size after 0.11 s and has settled to exactly full size
    // after 0.22 s.
    b.run(0.11);
    const double overshoot = 1.0 + 0.12;
    EXPECT_NEAR(ice.body().scale().x, base * overshoot, 1e-9);
    b.run(0.11);
    EXPECT_NEAR(ice.body().scale().y, base, 1e-9);
    // The glint's wave runs on the block's whole age: at 0.22 s it is 0.45 + 0.1 x sin(0.528),
    // about 0.50.
    EXPECT_NEAR(ice.sheen().modulate().a, 0.45 + 0.1 * std::sin(2.4 * 0.22), 1e-9);
    EXPECT_EQ(ice.sheen().blend_mode(), engine::BlendMode::Add);
}

TEST(IceEncasementTest, ShattersWhereItStoodAndGoes) {
    Battle b;
    BasicEnemy& e = b.spawn("goblin_scout", [](BasicEnemy& en) { en.speed = 100.0; });
    b.run(0.1, 2);
    e.apply_freeze(0.5);
    engine::NodeRef<IceEncasement> ice(e.ice());
    ASSERT_TRUE(ice);
    const engine::Vec2 stood = ice->global_position();
    // 0.6 s outlasts the 0.5 s freeze. By then the block hangs under the scene instead of the
    // enemy, so the walking enemy no longer carries it along.
    b.run(0.1, 6);  // thaws
    ASSERT_TRUE(ice);
    EXPECT_TRUE(ice->shattering());
    EXPECT_EQ(ice->parent(), b.scene);
    EXPECT_EQ(ice->shards().size(), 9u);
    b.run(0.1, 2);
    EXPECT_NEAR(ice->global_position().x, stood.x, 1e-9) << "stays while the enemy walks on";
    EXPECT_GT(e.global_position().x, stood.x + 10.0);
    ice->shatter();  // a second call changes nothing
    b.run(0.1, 3);
    EXPECT_FALSE(ice);
}

TEST(IceEncasementTest, AnEnemyKilledWhileFrozenTakesItsIceUnshattered) {
    Battle b;
    BasicEnemy& e = b.spawn();
    b.run(0.0);
    e.apply_freeze(5.0);
    engine::NodeRef<IceEncasement> ice(e.ice());
    e.take_damage(1e9);
    // The block still exists right after the deadly hit and goes with the next frame, without
    // passing through the shatter.
    EXPECT_FALSE(ice->shattering());
    b.run(0.016);
    EXPECT_FALSE(ice);
}

}  // namespace
