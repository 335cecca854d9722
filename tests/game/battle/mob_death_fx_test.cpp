// The death effect: the cap of 80, its timing (stretched by a nuclear death), the pose of
// each death style and the colour a variant keeps.
#include "game/battle/mob_death_fx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/battle_fixture.h"
#include "game/battle/mob_death_pose.h"
#include "game/services/mob_variations.h"

using battle_test::Battle;
using game::BasicEnemy;
using game::DeathPose;
using game::MobDeathFx;
using game::mob_death_profiles::DeathStyle;

namespace {

// Spawns death effects from a bare sprite or by killing an enemy, then checks their count, timing,
// pose and colours. The effect takes its look and place from the sprite, while its style and tint
// follow the kind's name; the pose itself is a function of style, facing and time, so it is also
// tested without any effect. The library in the tree counts the living effects for the cap, next
// to the group that lists them. The helper returns a sprite owned by the battle's scene, playing
// and already scaled, ready to be handed to `spawn`.
engine::AnimatedSprite& dying_sprite(Battle& b, const std::string& kind) {
    auto& s = b.scene->add_child<engine::AnimatedSprite>();
    s.set_frames(b.creature_frames(kind));
    s.play("walk");
    s.set_scale({0.2, 0.2});
    return s;
}

TEST(MobDeathFxTest, TheEightyFirstRemovesTheOldestAtOnce) {
    Battle b;
    engine::AnimatedSprite& s = dying_sprite(b, "goblin_scout");
    std::vector<engine::NodeRef<MobDeathFx>> made;
    // Fills the cap exactly. The list keeps the order of spawning, so its front is the oldest
    // effect and the one that has to give way.
    for (int i = 0; i < 80; ++i) made.emplace_back(MobDeathFx::spawn(s, "goblin_scout"));
    EXPECT_EQ(b.tree.nodes_in_group("mob_death_effects").size(), 80u);
    MobDeathFx* newest = MobDeathFx::spawn(s, "goblin_scout");
    ASSERT_NE(newest, nullptr);
    // No frame has run since the spawn, so the oldest must be removed on the spot; a removal
    // queued for the frame's end would leave 81 in the group for a while.
    EXPECT_FALSE(made.front()) << "the oldest is gone before the frame ends";
    EXPECT_TRUE(made[1]);
    EXPECT_EQ(b.tree.nodes_in_group("mob_death_effects").size(), 80u);
    // The library's count and the group are separate records and have to agree after a replacement
    // as well as after a normal end.
    EXPECT_EQ(b.library->death_effect_count(), 80u);
    // The cap is kept per tree: another battle's effects do not count against this one's.
    Battle other;
    ASSERT_NE(MobDeathFx::spawn(dying_sprite(other, "wraith"), "wraith"), nullptr);
    EXPECT_EQ(other.library->death_effect_count(), 1u);
    EXPECT_TRUE(made[1]);
    EXPECT_EQ(b.library->death_effect_count(), 80u);
    // 1.3 s outlasts the normal 1.15 s of play, so every effect has ended by itself and must have
    // given its place back in the count.
    b.run(0.1, 13);
    EXPECT_EQ(b.library->death_effect_count(), 0u);
    EXPECT_TRUE(b.tree.nodes_in_group("mob_death_effects").empty());
}

TEST(MobDeathFxTest, NothingWithoutFramesOrABattle) {
    Battle b;
    auto& bare = b.scene->add_child<engine::AnimatedSprite>();
    EXPECT_EQ(MobDeathFx::spawn(bare, "wraith"), nullptr);
    // This sprite has frames but stands in no tree, so there is no scene to put an effect into.
    engine::AnimatedSprite loose;
    loose.set_frames(b.creature_frames("wraith"));
    EXPECT_EQ(MobDeathFx::spawn(loose, "wraith"), nullptr);
    // Without a library in the tree nothing would count the effect against the cap.
    engine::AnimatedSprite& counted = dying_sprite(b, "wraith");
    // The sprite keeps its frames and its place in the tree, so the missing library is the only
    // reason left for a null.
    b.tree.root().remove_child(*b.library);
    EXPECT_EQ(MobDeathFx::spawn(counted, "wraith"), nullptr);
}

TEST(MobDeathFxTest, ANuclearDeathPlaysOverOnePointFourSeconds) {
    Battle b;
    BasicEnemy& e = b.spawn("orc_brute");
    e.prepare_nuclear_death();
    e.finish_nuclear_death();
    auto effects = b.tree.nodes_in_group("mob_death_effects");
    ASSERT_EQ(effects.size(), 1u);
    // The group hands out plain nodes, hence the cast; the reference lets the test see the effect
    // go without touching a freed node.
    engine::NodeRef<MobDeathFx> fx(dynamic_cast<MobDeathFx*>(effects.front()));
    // The usual 1.15 s of animation is spread over 1.40 s, so it plays at about 0.821 of its
    // speed.
    EXPECT_NEAR(fx->playback_speed(), 1.15 / 1.40, 1e-9);
    EXPECT_NEAR(fx->playback_speed(), 0.821, 5e-4);
    EXPECT_EQ(fx->style(), DeathStyle::Heavy);
    EXPECT_EQ(fx->parent(), b.scene) << "outlives the enemy in the battle's root";
    EXPECT_EQ(fx->z_index(), 2);
    // 138 frames of 0.01 s reach 1.38 s, just short of the 1.40 s; three more reach 1.41 s and the
    // effect is gone.
    b.run(0.01, 138);
    EXPECT_TRUE(fx);
    b.run(0.01, 3);
    EXPECT_FALSE(fx);
}

TEST(MobDeathFxTest, StandsOnTheGroundUnderTheBodyFacingItsWay) {
    Battle b;
    engine::AnimatedSprite& s = dying_sprite(b, "dire_wolf");
    s.set_position({300.0, 200.0});
    s.set_flip_h(true);
    MobDeathFx* fx = MobDeathFx::spawn(s, "dire_wolf");
    ASSERT_NE(fx, nullptr);
    // The effect's origin is the ground, 28 px below the sprite: 200 + 28 = 228. The body inside
    // sits at -28, which brings the picture back to where the sprite was.
    EXPECT_EQ(fx->global_position(), (engine::Vec2{300.0, 228.0}));
    EXPECT_DOUBLE_EQ(fx->facing(), -1.0);
    EXPECT_TRUE(fx->body().flip_h());
    EXPECT_NEAR(fx->start_scale().x, 0.2, 1e-12);
    EXPECT_EQ(fx->body().position(), (engine::Vec2{0.0, -28.0}));
    fx->seek(0.34);
    // Facing right the beast tips by -0.45, as the pose table below has it; facing left flips the
    // sign.
    EXPECT_NEAR(fx->body().rotation(), 0.45, 1e-9) << "a beast tips only 0.45 rad, away from its facing";
}

// One kind with the style, the 0xRRGGBB tint and the second at which its dissolve begins.
struct StyleCase {
    const char* kind;
    DeathStyle style;
    std::uint32_t tint;
    double dissolve_from;
};

TEST(MobDeathFxTest, StylesAndTintsByKind) {
    const std::vector<StyleCase> cases{
        {"goblin_scout", DeathStyle::Fall, 0xaa8b5b, 0.5},
        {"orc_brute", DeathStyle::Heavy, 0xa48b66, 0.5},
        {"skeleton_soldier", DeathStyle::Bone, 0xdac89e, 0.13},
        {"dire_wolf", DeathStyle::Beast, 0x9e9283, 0.5},
        {"swamp_slime", DeathStyle::Slime, 0x96c84b, 0.5},
        {"mushroom_creep", DeathStyle::Spore, 0xc9af67, 0.13},
        {"cultist_acolyte", DeathStyle::Spirit, 0xb08ddb, 0.13},
        {"stone_golem", DeathStyle::Stone, 0xb1a282, 0.13},
        {"ice_imp", DeathStyle::Ice, 0xa0e4ff, 0.13},
        {"ember_imp", DeathStyle::Ember, 0xffab45, 0.13},
        {"wraith", DeathStyle::Spirit, 0x99d9eb, 0.13},
        {"no_such_kind", DeathStyle::Fall, 0xb99170, 0.5},
    };
    Battle b;
    // One sprite serves every row, so a style or tint can only come from the kind's name passed to
    // `spawn`, not from the frames. The last row shows that an unlisted name still gets an effect,
    // as a plain fall.
    engine::AnimatedSprite& s = dying_sprite(b, "bandit_raider");
    for (const StyleCase& c : cases) {
        MobDeathFx* fx = MobDeathFx::spawn(s, c.kind);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->style(), c.style) << c.kind;
        EXPECT_EQ(fx->tint(), engine::Color::hex(c.tint)) << c.kind;
        EXPECT_DOUBLE_EQ(DeathPose::dissolve_start(c.style), c.dissolve_from) << c.kind;
        fx->seek(c.dissolve_from);
        EXPECT_DOUBLE_EQ(fx->material()->get_float("dissolve"), 0.0) << c.kind;
        // The dissolve reaches 0.1 in the 0.058 s after its start: at 0.188 s for the styles that
        // begin at 0.13, and at 0.558 s for those that begin at 0.5.
        fx->seek(c.dissolve_from + 0.058);
        EXPECT_NEAR(fx->material()->get_float("dissolve"), 0.1, 1e-9) << c.kind;
    }
}

// An expected pose measured from the ground point, y growing downwards. `facing` is 1 for right
// and -1 for left; `what` names the row when a check fails.
struct PoseCase {
    const char* what;
    DeathStyle style;
    double facing;
    engine::Vec2 position;
    engine::Vec2 scale;
    double rotation;
};

TEST(MobDeathFxTest, PoseAtFullImpactByStyle) {
    // At 0.34 s the impact is complete (e = 1) and the shudder has stopped.
    const double r = -1.3;
    const std::vector<PoseCase> cases{
        {"slime splats flat", DeathStyle::Slime, 1.0, {0.0, -3.0}, {1.65, 0.12}, 0.0},
        {"spirit rises and stretches", DeathStyle::Spirit, 1.0, {0.0, -46.0}, {0.75, 1.2}, 0.0},
        {"ember rises", DeathStyle::Ember, -1.0, {0.0, -46.0}, {0.75, 1.2}, 0.0},
        {"ice rises", DeathStyle::Ice, 1.0, {0.0, -46.0}, {0.75, 1.2}, 0.0},
        {"stone crumbles", DeathStyle::Stone, 1.0, {0.0, -7.0}, {1.0, 0.68}, 0.0},
        {"bone crumbles", DeathStyle::Bone, 1.0, {0.0, -7.0}, {1.0, 0.68}, 0.0},
        {"fall topples",
         DeathStyle::Fall,
         1.0,
         engine::Vec2{0.0, -28.0}.rotated(r) + engine::Vec2{-10.0, 15.0},
         {1.0, 1.0},
         r},
        {"heavy topples the other way facing left",
         DeathStyle::Heavy,
         -1.0,
         engine::Vec2{0.0, -28.0}.rotated(-r) + engine::Vec2{10.0, 15.0},
         {1.0, 1.0},
         -r},
        {"beast tips",
         DeathStyle::Beast,
         1.0,
         engine::Vec2{0.0, -28.0}.rotated(-0.45) + engine::Vec2{-10.0, 15.0},
         {1.0, 1.0},
         -0.45},
    };
    for (const PoseCase& c : cases) {
        const DeathPose p = DeathPose::at(c.style, c.facing, 0.34);
        EXPECT_NEAR(p.position.x, c.position.x, 1e-9) << c.what;
        EXPECT_NEAR(p.position.y, c.position.y, 1e-9) << c.what;
        EXPECT_NEAR(p.scale.x, c.scale.x, 1e-9) << c.what;
        EXPECT_NEAR(p.scale.y, c.scale.y, 1e-9) << c.what;
        EXPECT_NEAR(p.rotation, c.rotation, 1e-9) << c.what;
    }
    const DeathPose start = DeathPose::at(DeathStyle::Fall, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(start.flash, 1.0);
    EXPECT_DOUBLE_EQ(start.opacity, 1.0);
    EXPECT_EQ(start.position, (engine::Vec2{0.0, -28.0}));
    // Five seconds is far past the end of play, so this checks that the pose holds its last values
    // instead of running on.
    const DeathPose end = DeathPose::at(DeathStyle::Fall, 1.0, 5.0);
    EXPECT_DOUBLE_EQ(end.opacity, 0.0);
    EXPECT_DOUBLE_EQ(end.dissolve, 1.08);
    // The dissolve is complete exactly when the play time of 1.15 s ends.
    EXPECT_DOUBLE_EQ(DeathPose::at(DeathStyle::Spirit, 1.0, 1.15).dissolve, 1.08);
}

TEST(MobDeathFxTest, AVariantKeepsItsPaletteAndTintsItsEdge) {
    Battle b;
    BasicEnemy& e = b.spawn("cave_spider", [](BasicEnemy& en) { en.appearance_variant = 2; });  // Violet 90699f
    // The variant's colours live in the sprite's material, so it must be there before the death
    // for the effect to keep them.
    ASSERT_NE(e.sprite()->material(), nullptr);
    e.take_damage(1e9);
    auto effects = b.tree.nodes_in_group("mob_death_effects");
    ASSERT_EQ(effects.size(), 1u);
    auto* fx = dynamic_cast<MobDeathFx*>(effects.front());
    const engine::Color violet = engine::Color::hex(0x90699f);
    // The tint moves 45 % of the way from the kind's own colour to the variant's: red, for one,
    // goes from 178 to 178 - 0.45 x 34, about 163.
    const engine::Color tint = engine::Color::hex(0xb29856).lerp_to(violet, 0.45);
    EXPECT_TRUE(fx->tint().is_equal_approx(tint));
    const auto palette = fx->material()->get("palette_color");
    // The parameter may be absent or hold another type. The assertion ends the test in both cases,
    // before `std::get` could throw.
    ASSERT_TRUE(palette && std::holds_alternative<engine::Color>(*palette));
    EXPECT_TRUE(std::get<engine::Color>(*palette).is_equal_approx(violet));
    EXPECT_DOUBLE_EQ(fx->material()->get_float("palette_strength"), 0.8);
    const auto edge = fx->material()->get("edge_color");
    ASSERT_TRUE(edge && std::holds_alternative<engine::Color>(*edge));
    EXPECT_TRUE(std::get<engine::Color>(*edge).is_equal_approx(tint));
    ASSERT_NE(fx->material()->shader(), nullptr);
    // The shader has to declare the uniform, or the dissolve value set on the material would have
    // nothing to drive.
    EXPECT_NE(fx->material()->shader()->uniform("dissolve"), nullptr);
}

TEST(MobDeathFxTest, ABossLeavesNoEffect) {
    class Boss : public BasicEnemy {
    public:
        bool is_boss() const override { return true; }
    };
    Battle b;
    auto boss = std::make_unique<Boss>();
    auto& sprite = boss->add_child<engine::AnimatedSprite>();
    // The boss gets real frames, so a missing effect cannot be put down to an empty sprite.
    sprite.set_frames(b.creature_frames("orc_brute"));
    // Taken before the move: the scene owns the boss afterwards, while the object stays where it
    // is and the reference remains good.
    Boss& ref = *boss;
    b.scene->add_child_node(std::move(boss));
    ref.take_damage(1e9);
    // Shows that the death itself went through, so the empty group below is not just a boss still
    // alive.
    EXPECT_TRUE(ref.resolved);
    EXPECT_TRUE(b.tree.nodes_in_group("mob_death_effects").empty());
}

}  // namespace
