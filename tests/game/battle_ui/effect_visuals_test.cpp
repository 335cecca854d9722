// The pictures of the abilities and supplies: where they stand, how they grow and fade,
// and their still forms without motion effects.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "game/battle_ui/demonic_barrage_fx.h"
#include "game/battle_ui/item_blast.h"
#include "game/battle_ui/last_stand_fx.h"
#include "game/battle_ui/rally_aura.h"
#include "game/battle_ui/vine_patches.h"
#include "game/kit/ui_settings.h"

namespace {

namespace fx = game::demonic_barrage_fx;

// The distance grows with the square root of the index, which gives every spot an equal share of
// the disc's area. Spot 0 lies about 23.7 from the centre and spot 17 about 140, just inside the
// radius of 142.
TEST(DemonicBarrageFx, EighteenLandingSpotsFillTheDiscEvenly) {
    EXPECT_NEAR(fx::landing(0).length(), std::sqrt(0.5 / 18.0) * 142.0, 1e-9);
    EXPECT_NEAR(fx::landing(17).length(), std::sqrt(17.5 / 18.0) * 142.0, 1e-9);
    // The angle is wrapped into the range from -pi to pi: 3 * 2.399963 is about 7.2, which becomes
    // about 0.917.
    EXPECT_NEAR(fx::landing(3).angle(), std::remainder(3 * 2.399963, 2 * std::numbers::pi), 1e-9);
    double farthest = 0.0;
    double closest_pair = 1e9;
    for (int i = 0; i < fx::COUNT; ++i) {
        farthest = std::max(farthest, fx::landing(i).length());
        for (int j = 0; j < i; ++j) closest_pair = std::min(closest_pair, fx::landing(i).distance_to(fx::landing(j)));
    }
    EXPECT_LT(farthest, 142.0);
    EXPECT_GT(closest_pair, 20.0) << "no two spots crowd together";
}

// `left` is the time until landing. At 0 the banana is on its spot; at 0.35 it is 247 above and,
// for index 5, about 67 to the left. Without motion it hangs 55 above the spot whatever the time.
TEST(DemonicBarrageFx, BananasFallOntoTheirSpotsOrHangStillWithoutMotion) {
    struct Case {
        double left;
        bool motion;
        int index;
        engine::Vec2 expected;
    };
    const engine::Vec2 spot = fx::landing(5);
    const std::vector<Case> cases{
        {0.0, true, 5, spot},
        {0.35, true, 5, spot + engine::Vec2{-55.0 + 35.0 * std::sin(3.7 * 5), -(225.0 + 22.0)}},
        {0.35, false, 5, spot + engine::Vec2{0.0, -55.0}},
        {0.1, false, 5, spot + engine::Vec2{0.0, -55.0}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 h = fx::head(c.index, c.left, c.motion);
        EXPECT_NEAR(h.x, c.expected.x, 1e-9) << c.left << " " << c.motion;
        EXPECT_NEAR(h.y, c.expected.y, 1e-9) << c.left << " " << c.motion;
    }
    // The recording canvas keeps what is drawn on it, so an empty record means that nothing was
    // drawn. Both times lie 0.01 s outside the visible span.
    engine::RecordingCanvas early;
    fx::volley(early, nullptr, {}, 0.36, true);
    EXPECT_TRUE(early.records().empty()) << "nothing shows until 0.35 s before landing";
    engine::RecordingCanvas late;
    fx::impact(late, {}, 0.56, true);
    EXPECT_TRUE(late.records().empty()) << "an impact is gone after 0.55 s";
}

// The argument is the time left, so larger values are earlier: nothing at 6.0, half a tenth of a
// second later, full in the middle and half again with 0.25 left.
TEST(RallyAura, FadesInAndOut) {
    EXPECT_DOUBLE_EQ(game::rally_aura::fade(6.0), 0.0);
    EXPECT_NEAR(game::rally_aura::fade(5.9), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(game::rally_aura::fade(3.0), 1.0);
    EXPECT_DOUBLE_EQ(game::rally_aura::fade(0.25), 0.5);
}

TEST(VinePatches, GrowsInAndWithersOut) {
    using P = game::VinePatches;
    struct Case {
        double age, left;
        double opacity;
        double width;
    };
    const std::vector<Case> cases{
        {0.0, 6.0, 0.0, 0.0},            // nothing yet
        {0.325, 6.0, 0.5, 320 * 0.875},  // half grown
        {1.0, 6.0, 1.0, 320.0},          // full size
        {3.0, 0.275, 0.5, 320.0},        // withering
    };
    for (const Case& c : cases) {
        // The patch takes the time left before the age, the reverse of the order in Case. In the
        // second row the width is already 280 of 320 at half opacity; in the last the patch fades
        // without shrinking.
        const P::Look l = P::look({{}, c.left, c.age}, true);
        EXPECT_NEAR(l.opacity, c.opacity, 1e-9) << c.age;
        EXPECT_NEAR(l.size.x, c.width, 1e-9) << c.age;
    }
    EXPECT_DOUBLE_EQ(P::look({{}, 3.0, 0.7}, false).turn, 0.0) << "still form does not sway";
}

// The shield belongs to the tree and was given the settings. Members are destroyed in reverse
// order, so the tree and its shield go before the settings do.
struct LastStandFxTest : ::testing::Test {
    game::MemoryUiSettings settings;
    engine::SceneTree tree;
    game::LastStandFx& shield = tree.root().add_child<game::LastStandFx>(settings);
};

// The fall takes 0.48 s, from 850 above and 187 to the left. Sinking in starts after the landing
// and is complete 0.14 s later.
TEST_F(LastStandFxTest, DropsLandsAndSinksIn) {
    game::LastStandFx::Pose p = shield.pose();
    EXPECT_DOUBLE_EQ(p.fall, 0.0);
    EXPECT_NEAR(p.offset.y, -850.0, 1e-9);
    EXPECT_NEAR(p.offset.x, -0.22 * 850.0, 1e-9);
    shield.advance(0.48, true);
    p = shield.pose();
    EXPECT_DOUBLE_EQ(p.fall, 1.0);
    EXPECT_NEAR(p.offset.length(), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(p.burial, 0.0);
    shield.advance(0.14, true);
    EXPECT_DOUBLE_EQ(shield.pose().burial, 1.0);
}

// A block cannot wait for the fall to end, so the age jumps from 0.1 to the landing time. The
// flash then drops from 1 to 0.3 within 0.2 s.
TEST_F(LastStandFxTest, ABlockDuringTheFallLandsItAtOnceAndFlashes) {
    shield.advance(0.1, true);
    shield.absorb();
    EXPECT_DOUBLE_EQ(shield.age, game::LastStandFx::LAND_TIME);
    EXPECT_DOUBLE_EQ(shield.pose().fall, 1.0);
    EXPECT_DOUBLE_EQ(shield.hit, 1.0);
    shield.advance(0.2, true);
    EXPECT_NEAR(shield.hit, 0.3, 1e-9);
}

TEST_F(LastStandFxTest, FadesWithinAThirdOfASecondOnceReleased) {
    engine::NodeRef<game::LastStandFx> ref = &shield;
    shield.advance(1.0, true);
    EXPECT_DOUBLE_EQ(shield.fade, 1.0);
    // False means released. The fade loses 0.6 in 0.2 s, so at that rate a further 0.14 s would
    // take 0.42 from the 0.4 left; it stops at 0 and does not go negative.
    shield.advance(0.2, false);
    EXPECT_NEAR(shield.fade, 0.4, 1e-9);
    shield.advance(0.14, false);
    EXPECT_DOUBLE_EQ(shield.fade, 0.0);
    // The faded shield is removed in this frame, which empties the reference. `shield` must not be
    // used after it.
    tree.step(0.0);
    EXPECT_FALSE(ref);
}

// The age is still 0 here, so the landed pose comes from the motion setting alone.
TEST_F(LastStandFxTest, StillFormShowsALandedShield) {
    settings.motion = false;
    const game::LastStandFx::Pose p = shield.pose();
    EXPECT_DOUBLE_EQ(p.fall, 1.0);
    EXPECT_DOUBLE_EQ(p.burial, 1.0);
    EXPECT_DOUBLE_EQ(p.impact, 2.0);
    EXPECT_DOUBLE_EQ(p.clock, 1.0);
}

TEST_F(LastStandFxTest, StandsAcrossTheRoad) {
    shield.orient_to_road({});
    EXPECT_EQ(shield.across, engine::Vec2(1.0, 0.0)) << "no direction changes nothing";
    // Not of unit length, yet the result is, so the length of the direction does not count.
    shield.orient_to_road({0.0, 0.5});  // a road running down the screen
    EXPECT_NEAR(shield.across.x, 1.0, 1e-9);
    EXPECT_NEAR(shield.across.y, 0.0, 1e-9);
    // A true perpendicular would have x = 0 and show the shield as a thin line; x is kept at 0.35
    // instead.
    shield.orient_to_road({1.0, 0.0});  // a road running across
    EXPECT_NEAR(shield.across.x, 0.35, 1e-9) << "never drawn edge-on";
    EXPECT_NEAR(shield.across.y, 0.5, 1e-9);
}

TEST(ItemBlast, GrowsFadesAndRemovesItself) {
    engine::SceneTree tree;
    auto& blast = tree.root().add_child<game::battle_ui::ItemBlast>();
    engine::NodeRef<game::battle_ui::ItemBlast> ref = &blast;
    EXPECT_EQ(blast.z_index(), 110);
    EXPECT_DOUBLE_EQ(blast.disc_radius(), 72.0);
    EXPECT_DOUBLE_EQ(blast.ring_radius(), 108.0);
    tree.step(0.325);
    EXPECT_NEAR(blast.fade(), 0.5, 1e-9);
    // Brings the total to 0.655 s, past the end of the blast. The empty frame after it lets the
    // queued removal take place.
    tree.step(0.33);
    tree.step(0.0);
    EXPECT_FALSE(ref);
}

}  // namespace
