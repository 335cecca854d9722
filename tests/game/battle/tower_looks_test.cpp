// How a tower looks and sounds: the attack animation's speed, the cannon's facings and
// tiers, the DPS badge's text, width, side and pips, the tier art and its fallbacks, the
// third archer, the tints and the shot sound's takes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/recording_canvas.h"
#include "game/battle/basic_tower.h"
#include "game/battle/cannon_aim.h"
#include "game/battle/mastery_archer.h"
#include "game/battle/tower_field.h"
#include "game/battle/tower_stat_badge.h"
#include "game/services/frame_sets.h"

using game::BasicTower;
using game::CannonAim;
using game::TowerStatBadge;
using tower_test::Field;

namespace {

// One blank texture serves as every frame, since only counts and timing matter. The attack does
// not loop and lasts attack_frames / fps seconds: 10 frames at 10 fps take 1 s.
std::shared_ptr<engine::SpriteFrames> frames_with_attack(int attack_frames, double fps) {
    auto texture = std::make_shared<engine::Texture>(engine::Image(64, 64), "test/tower");
    auto frames = std::make_shared<engine::SpriteFrames>();
    frames->add_animation("idle", 6.0, true);
    frames->add_frame("idle", {texture, {}});
    frames->add_animation("attack", fps, false);
    for (int i = 0; i < attack_frames; ++i) frames->add_frame("attack", {texture, {}});
    return frames;
}

// The picture is added in the setup step, so it is already there when the tower enters the scene.
// Moving the frames inside the lambda is fine because tower() calls it once, before this function
// returns.
BasicTower& pictured(Field& f, const std::string& kind, double interval, std::shared_ptr<engine::SpriteFrames> frames) {
    return f.tower(kind, {}, 300.0, [&](BasicTower& t) {
        t.attack_interval = interval;
        auto& pic = t.add_child<engine::AnimatedSprite>("AnimatedSprite2D");
        pic.set_frames(std::move(frames));
    });
}

// The speed is the scale expected on the picture once the attack plays.
struct SpeedCase {
    int frames;
    double fps;
    double speed;
};

// The expected speed is the animation's length over that 0.4 s, but not below 1. Ten frames at 10
// fps last 1 s and need 2.5; eight need 2; two last 0.2 s, which would give 0.5, and stay at 1.
TEST(TowerLooksTest, TheAttackAnimationFitsFourFifthsOfTheInterval) {
    // Interval 0.5 s: 80% is 0.4 s.
    for (const SpeedCase& c : std::vector<SpeedCase>{{10, 10.0, 2.5}, {2, 10.0, 1.0}, {4, 10.0, 1.0}, {8, 10.0, 2.0}}) {
        Field f;
        BasicTower& t = pictured(f, "basic_tower", 0.5, frames_with_attack(c.frames, c.fps));
        // So much health that the target outlives the test.
        f.dummy({100, 0}, 1e9);
        f.run(0.0);
        EXPECT_EQ(t.picture()->animation(), "idle");
        // Fifty steps of 0.01 s make up one whole interval, which brings the first shot and its
        // animation.
        f.run(0.01, 50);
        EXPECT_EQ(t.picture()->animation(), "attack");
        EXPECT_NEAR(t.picture()->speed_scale(), c.speed, 1e-9) << c.frames << " frames";
    }
}

TEST(TowerLooksTest, TheAttackReturnsToIdleAtNormalSpeed) {
    Field f;
    BasicTower& t = pictured(f, "basic_tower", 1.0, frames_with_attack(2, 10.0));
    f.dummy({100, 0}, 1e9);
    f.run(0.01, 100);
    ASSERT_EQ(t.picture()->animation(), "attack");
    // A quarter of a second outlasts the 0.2 s attack and ends well before the next shot is due.
    f.run(0.05, 5);
    EXPECT_EQ(t.picture()->animation(), "idle");
    EXPECT_DOUBLE_EQ(t.picture()->speed_scale(), 1.0);
}

// Degrees run clockwise on the screen, because y grows downward: 90 is down and -90 is up.
struct FacingCase {
    double degrees;
    int facing;
};

// Each facing covers 45 degrees around its centre, so the border between 0 and 1 lies at 22.5: 20
// stays at 0 and 25 goes to 1. Negative angles wrap, so -25 lands on 7, and 200 is nearest to 180,
// facing 4.
TEST(TowerLooksTest, TheCannonFacesTheNearestOfEightWays) {
    const std::vector<FacingCase> cases{{0, 0},    {20, 0},  {25, 1},  {90, 2},  {135, 3}, {180, 4},
                                        {-135, 5}, {-90, 6}, {-45, 7}, {-20, 0}, {-25, 7}, {200, 4}};
    Field f;
    BasicTower& t = f.tower("cannon_tower", {}, 300.0,
                            [](BasicTower& c) { c.add_child<engine::AnimatedSprite>("AnimatedSprite2D"); });
    f.run(0.0);
    CannonAim* aim = t.cannon_aim();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->name(), "CannonAim");
    EXPECT_EQ(t.picture()->self_modulate().a, 0.0) << "the turret draws the cannon";
    for (const FacingCase& c : cases) {
        const double a = c.degrees * std::numbers::pi / 180.0;
        // The target is laid out from the mount in the turret's own space and then turned into a
        // global point, which is what aim_at takes. The 200 only has to be more than zero.
        aim->aim_at(aim->to_global(CannonAim::MOUNT + engine::Vec2::from_angle(a) * 200.0));
        EXPECT_EQ(aim->facing_index, c.facing) << c.degrees;
    }
    const int before = aim->facing_index;
    aim->aim_at(aim->to_global(CannonAim::MOUNT));
    EXPECT_EQ(aim->facing_index, before) << "an aim at the mount itself turns nothing";
    // Facing 6 (up): the muzzle is 345 cell px above the foot, at the turret's scale.
    aim->aim_at(aim->to_global(CannonAim::MOUNT + engine::Vec2{0, -100}));
    const engine::Vec2 m = aim->muzzle_position();
    EXPECT_NEAR(m.x, 0.0, 1e-9);
    // Works out to -130 - 345 * 1.24 = -557.8, with the tower standing at the origin.
    EXPECT_NEAR(m.y, -130.0 + (37.0 - 382.0) * 1.24, 1e-9);
    aim->fire();
    EXPECT_DOUBLE_EQ(aim->flash, 0.065);
    // Two steps of 0.05 s outlast the 0.065 s flash, and the exact 0 shows that it stops there
    // instead of running on to -0.035.
    f.run(0.05, 2);
    EXPECT_EQ(aim->flash, 0.0);
}

TEST(TowerLooksTest, TheCannonTierTintsTheBaseAndKeepsItsAtlasWithoutTierArt) {
    Field f;
    BasicTower& t = f.tower("cannon_tower", {}, 300.0,
                            [](BasicTower& c) { c.add_child<engine::AnimatedSprite>("AnimatedSprite2D"); });
    f.run(0.0);
    CannonAim* aim = t.cannon_aim();
    // Taken before the tier changes, as the comparison below needs the first atlas.
    const engine::TexturePtr before = aim->atlas();
    aim->set_tier(3);
    EXPECT_EQ(aim->base()->modulate(), (engine::Color{0.82, 0.82, 0.85}));
    // Asks the content first, so the test holds whether or not the tier's atlas is packaged.
    const bool has_tier_art = f.textures.exists("assets/towers/cannon_turntable_t3");
    if (!has_tier_art)
        EXPECT_EQ(aim->atlas(), before);
    else
        EXPECT_NE(aim->atlas(), before);
    // A tier above the five ranks must still give a tint.
    aim->set_tier(9);
    EXPECT_EQ(aim->base()->modulate(), (engine::Color{0.45, 0.44, 0.48}));
}

struct BadgeTextCase {
    double dps;
    std::string text;
};

// The unrounded value decides the decimals: 9.96 is under 10, so it keeps one and reads 10.0,
// while 10.4 has none and reads 10.
TEST(TowerLooksTest, BadgeTextWidthPipsAndSide) {
    for (const BadgeTextCase& c :
         std::vector<BadgeTextCase>{{9.96, "10.0"}, {10.4, "10"}, {6.0, "6.0"}, {123.6, "124"}})
        EXPECT_EQ(TowerStatBadge::dps_text(c.dps), c.text) << c.dps;
    EXPECT_DOUBLE_EQ(TowerStatBadge::width_for(20.0), 89.0);
    std::vector<engine::Color> pips;
    // Rank 2 under a cap of 3: the first two pips are lit, the third can still be earned and the
    // last two are locked.
    for (int i = 0; i < 5; ++i) pips.push_back(TowerStatBadge::pip_color(i, 2, 3));
    EXPECT_EQ(pips, (std::vector<engine::Color>{TowerStatBadge::PIP_ON, TowerStatBadge::PIP_ON, TowerStatBadge::PIP_OFF,
                                                TowerStatBadge::PIP_LOCKED, TowerStatBadge::PIP_LOCKED}));

    Field f;
    BasicTower& left = f.tower("basic_tower", {200, 300});
    BasicTower& right = f.tower("basic_tower", {1880, 300}, 200.0, [](BasicTower& t) { t.set_scale({0.5, 0.5}); });
    f.run(0.0);
    const TowerStatBadge* a = left.stat_badge();
    const TowerStatBadge* b = right.stat_badge();
    ASSERT_NE(a, nullptr);
    const auto la = a->layout_for(20.0, a->global_transform());
    EXPECT_FALSE(la.left);
    EXPECT_DOUBLE_EQ(la.box_x, 68.0);
    EXPECT_DOUBLE_EQ(la.line_from, 42.0);
    engine::RecordingCanvas canvas;
    // The drawing is done by hand on a recording canvas, given the badge's own transform, so that
    // last_layout below holds what this draw chose.
    canvas.set_transform(right.stat_badge()->global_transform());
    const_cast<TowerStatBadge*>(b)->draw(canvas);
    EXPECT_DOUBLE_EQ(b->scale().x, 2.0) << "drawn at 1 / the tower's scale";
    const auto lb = b->last_layout();
    EXPECT_TRUE(lb.left) << "near the right edge the badge moves left";
    // The box is placed by its left edge, so on the left side its width comes off as well: a badge
    // 89 wide starts at -157 and ends at -68.
    EXPECT_DOUBLE_EQ(lb.box_x, -68.0 - lb.width);
    EXPECT_DOUBLE_EQ(lb.line_from, -42.0);
    EXPECT_DOUBLE_EQ(lb.line_to, -68.0);

    // The view's width is the placer's: a narrower view moves a badge the default one keeps.
    BasicTower& wide = f.tower("basic_tower", {1200, 600});
    // At x = 1200 a badge 89 wide would end at 1200 + 68 + 89 = 1357, past a view of 1280 but
    // inside the default one.
    BasicTower& narrow =
        f.tower("basic_tower", {1200, 800}, 200.0, [](BasicTower& t) { t.badge_view_width_px = 1280.0; });
    f.run(0.0);
    ASSERT_NE(narrow.stat_badge(), nullptr);
    EXPECT_DOUBLE_EQ(wide.stat_badge()->view_width_px(), TowerStatBadge::DEFAULT_VIEW_WIDTH_PX);
    EXPECT_DOUBLE_EQ(narrow.stat_badge()->view_width_px(), 1280.0);
    EXPECT_FALSE(wide.stat_badge()->layout_for(20.0, wide.stat_badge()->global_transform()).left);
    EXPECT_TRUE(narrow.stat_badge()->layout_for(20.0, narrow.stat_badge()->global_transform()).left);
    // The width can also change after the badge exists, and the next layout follows it.
    wide.stat_badge()->set_view_width_px(1280.0);
    EXPECT_TRUE(wide.stat_badge()->layout_for(20.0, wide.stat_badge()->global_transform()).left);
}

TEST(TowerLooksTest, TierArtChangesOnlyWhereTheContentHasIt) {
    // Set up before the field, so that messages from building the field and the tower are caught
    // too.
    engine::log::Capture log;
    Field f(50);
    BasicTower& t = pictured(f, "nowhere_tower", 1.0, frames_with_attack(2, 10.0));
    f.run(0.0);
    const auto first = t.picture()->frames();
    t.apply_upgrade();
    EXPECT_EQ(t.picture()->frames(), first) << "no tier art: nothing changes";
    // The count must be 0: going without tier art is not reported in these words.
    EXPECT_EQ(log.count("Tower Nowhere Tower: no tier art at assets/towers/nowhere_frames_t2."), 0u);
    // A kind with no muzzle point of its own shoots from the basic tower's point.
    EXPECT_EQ(t.muzzle_position(), t.picture()->to_global(BasicTower::muzzle_point_for("basic_tower")));
}

TEST(TowerLooksTest, ARankFiveBasicTowerGetsItsThirdArcherAndFiresTwice) {
    Field f(50);
    BasicTower& t = pictured(f, "basic_tower", 1.0, frames_with_attack(2, 10.0));
    f.dummy({100, 0}, 1e9);
    f.run(0.0);
    // Read at rank 1, before the upgrades, to compare with rank 5.
    const double single = t.dps();
    for (int i = 0; i < 4; ++i) t.apply_upgrade();
    game::MasteryArcher* archer = t.mastery_archer();
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->name(), "MasteryArcher");
    EXPECT_EQ(archer->position(), BasicTower::MASTERY_ARCHER_AT);
    // The extra arrow adds half a shot to the figure: 10 damage at an interval of 1 s counts as
    // 15.
    EXPECT_NEAR(t.dps(), t.effective_damage() * 1.5 / t.effective_interval(), 1e-9);
    EXPECT_GT(t.dps(), single);
    // Small steps stop at the first frame that holds a shot, so finding two there proves they left
    // together. The limit of 200 steps, 2 s, keeps a tower that never fires from hanging the test.
    int steps = 0;
    while (f.projectiles() == 0 && steps++ < 200) f.run(0.01);
    EXPECT_EQ(f.projectiles(), 2u) << "the extra arrow leaves with the first";
    EXPECT_GT(archer->recoil(), 0.9);
    f.run(0.05, 4);
    EXPECT_NEAR(archer->recoil(), 0.0, 1e-9) << "a recoil lasts 0.2 s";
}

TEST(TowerLooksTest, SurgeAndCoolingTintThePicture) {
    Field f;
    BasicTower& t = pictured(f, "basic_tower", 1.0, frames_with_attack(2, 10.0));
    f.run(0.0);
    t.start_overcharge();
    // Checked with no step in between, so the tint has to be set by start_overcharge itself.
    EXPECT_EQ(t.picture()->modulate(), BasicTower::OVERCHARGE_TINT);
    EXPECT_GT(t.picture()->modulate().r, 1.0) << "brighter than white";
    // After 6.5 s the surge is over and the tower is cooling; the 8.5 s that follow bring it to 15
    // s, when the picture is plain again.
    f.run(0.5, 13);
    EXPECT_EQ(t.picture()->modulate(), BasicTower::DARK_TINT);
    f.run(0.5, 17);
    EXPECT_EQ(t.picture()->modulate(), engine::Color::white());
}

TEST(TowerLooksTest, MissingShotTakesAreNamedAndLeftOut) {
    engine::log::Capture log;
    Field f;
    BasicTower& t = f.tower("basic_tower");
    f.run(0.0);
    // Either outcome is accepted: with the sounds packaged the player's settings are checked,
    // without them the log must name the first missing take once.
    const bool packaged = t.shot_sound() != nullptr;
    if (packaged) {
        EXPECT_EQ(t.shot_sound()->name(), "ShotSound");
        EXPECT_EQ(t.shot_sound()->bus(), "SFX");
        EXPECT_DOUBLE_EQ(t.shot_sound()->volume_db(), -6.0);
        EXPECT_EQ(t.shot_sound()->max_polyphony(), 3);
    } else {
        EXPECT_EQ(log.count("Tower Basic Tower: missing shot sound assets/audio/towers/arrow_pew_1"), 1u);
    }
    BasicTower& odd = f.tower("odd_tower");
    f.run(0.0);
    EXPECT_EQ(odd.shot_sound(), nullptr) << "a kind without a stem fires silently";
}

}  // namespace
