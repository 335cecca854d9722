// The descent's pickups on the small rift field: what caches and wisps are worth, when caches
// drop, how long they wait (real time, at least half a second), one cache per click, the wave
// clock's one wisp per wave and its run down an arm, and the draws in the descent's order.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/runtime_context.h"
#include "engine/geom/path_2d.h"
#include "engine/geom/path_follower.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/render/texture_cache.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/zone_boss.h"
#include "game/maelstrom/rift_field.h"
#include "game/maelstrom/rift_shard_cache.h"
#include "game/maelstrom/rift_wisp.h"

using game::EffectEntry;
using game::RiftWisp;
using game::ShardCache;
using rift_test::RiftField;

namespace {

// Puts caches and wisps on a RiftField through the rules' own calls, then reads back the purse,
// the field's children and the state of `rift_rng`. Time passes only when a test runs frames of
// 1/60 s, so frame counts stand for real seconds and, once the tree's time scale is raised, for
// more game time. Tests set `wave_index` by hand to choose a depth; starting a wave then raises it
// by one. Comparing generator states before and after a call shows whether it drew a number, which
// the repeatability of a seeded descent rests on.
constexpr double FRAME = 1.0 / 60.0;

// Looks only at direct children, in child order, so back() is the one added last. Nodes queued for
// deletion are skipped, because they may still hang in the tree until a later frame and would be
// counted as present.
template <class T>
std::vector<T*> children_of(const engine::Node& node) {
    std::vector<T*> out;
    for (const auto& child : node.children())
        if (auto* found = dynamic_cast<T*>(child.get()); found && !found->is_queued_for_deletion())
            out.push_back(found);
    return out;
}

// The first wave creature of a started wave.
game::BasicEnemy* first_creature(RiftField& field) {
    // The wait is capped at 30 s of run time. If no enemy came by then the result is null, which
    // the caller has to check.
    field.run_until([&] { return !field.enemies().empty(); }, 30.0);
    return field.enemies().empty() ? nullptr : field.enemies().front();
}

// Emits the area's input signal directly and so goes past any picking by position or by
// `pickable`. A press can therefore be sent to a covered cache or to a wisp that no longer takes
// input, to see how the pickup itself answers.
void left_press(engine::Area2D& area) {
    engine::MouseButtonEvent press(engine::MouseButton::Left, true, area.global_position());
    area.input_event.emit(press);
}

}  // namespace

TEST(RiftPickupsTest, CachesAndWispsAreWorthTheirWavesValue) {
    RiftField field;
    struct Case {
        int wave;
        int cache;
        int wisp;
    };
    // The expected values fit 40 + 12 per wave for a cache and 150 + 25 per wave for a wisp: wave
    // 3 gives 76 and 225, wave 10 gives 160 and 400. Wave 0, before the first wave, is valued as
    // wave 1.
    for (const Case c : {Case{0, 52, 175}, Case{1, 52, 175}, Case{3, 76, 225}, Case{10, 160, 400}}) {
        field.battle->edit_state().wave_index = c.wave;
        ShardCache* cache = field.rules->spawn_cache(*field.battle, {300, 200});
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->value(), c.cache) << "wave " << c.wave;
        EXPECT_DOUBLE_EQ(cache->window_sec(), 4.0);
        EXPECT_EQ(cache->name(), "ShardCache");
        RiftWisp* wisp = field.rules->spawn_wisp(*field.battle);
        ASSERT_NE(wisp, nullptr);
        EXPECT_EQ(wisp->value(), c.wisp) << "wave " << c.wave;
        EXPECT_DOUBLE_EQ(wisp->speed(), 260.0);
        EXPECT_EQ(wisp->name(), "RiftWisp");
    }
    // The run's factors scale the value, rounded.
    field.apply({EffectEntry::factor("pickup.cache_value", 1.5), EffectEntry::factor("pickup.wisp_value", 0.5)});
    field.battle->edit_state().wave_index = 1;
    EXPECT_EQ(field.rules->spawn_cache(*field.battle, {})->value(), 78);
    // 175 times 0.5 is 87.5, which rounds up to 88; cutting off the fraction would give 87. The
    // cache's 52 times 1.5 is exactly 78.
    EXPECT_EQ(field.rules->spawn_wisp(*field.battle)->value(), 88);
    // A touch device: a slower wisp and wider circles.
    field.rules->touch_device = true;
    RiftWisp* touched = field.rules->spawn_wisp(*field.battle);
    // 208 is four fifths of the usual 260. The flag is read when a pickup is spawned, so only
    // those made after it was set are checked here.
    EXPECT_DOUBLE_EQ(touched->speed(), 208.0);
    ASSERT_EQ(touched->shapes().size(), 1u);
    EXPECT_DOUBLE_EQ(touched->shapes().front().radius_px, ShardCache::TOUCH_HIT_RADIUS);
    ShardCache* wide = field.rules->spawn_cache(*field.battle, {});
    EXPECT_DOUBLE_EQ(wide->shapes().front().radius_px, ShardCache::TOUCH_HIT_RADIUS);
    // Both sit on the pickups' layer, above the field, noticing nothing.
    EXPECT_EQ(wide->collision_layer(), 1u << 31);
    // An empty mask and no monitoring keep the pickup from detecting other areas, while `pickable`
    // still lets it receive the mouse.
    EXPECT_EQ(wide->collision_mask(), 0u);
    EXPECT_FALSE(wide->monitoring());
    EXPECT_TRUE(wide->pickable());
    EXPECT_EQ(wide->z_index(), 6);
    EXPECT_FALSE(wide->z_as_relative());
}

TEST(RiftPickupsTest, ABossAlwaysDropsWithoutADrawAndACreatureWithoutRewardNever) {
    RiftField field;
    field.battle->start_wave_now();
    game::BasicEnemy* creature = first_creature(field);
    ASSERT_NE(creature, nullptr);
    auto& boss = field.root->add_child<game::ZoneBoss>();
    boss.reward_currency = 200;
    // The state is kept as a number, so any draw made by a later roll shows as a difference, even
    // one whose result was thrown away.
    const std::uint64_t before = field.rules->rift_rng.state();
    field.rules->roll_cache(*field.battle, boss);
    EXPECT_EQ(children_of<ShardCache>(*field.root).size(), 1u);
    EXPECT_EQ(field.rules->rift_rng.state(), before) << "a boss draws no number";

    // Split children and boss reinforcements carry no reward: nothing drops, nothing is drawn,
    // however lucky the run.
    field.apply({EffectEntry::factor("pickup.cache_chance", 1000.0)});
    // The factor of 1000 is already in force, so only the missing reward can stop this drop. The
    // check on the generator shows that the reward is tested before the draw.
    creature->reward_currency = 0;
    field.rules->roll_cache(*field.battle, *creature);
    EXPECT_EQ(children_of<ShardCache>(*field.root).size(), 1u);
    EXPECT_EQ(field.rules->rift_rng.state(), before);
    // With a reward and a certain chance it drops where it stands.
    creature->reward_currency = 10;
    field.rules->roll_cache(*field.battle, *creature);
    const auto caches = children_of<ShardCache>(*field.root);
    ASSERT_EQ(caches.size(), 2u);
    EXPECT_LT(caches.back()->global_position().distance_to(creature->global_position()), 0.01);
    // Even a certain chance uses up a number. Skipping the draw when the chance is 1 or more would
    // shift the later draws of the same seed.
    EXPECT_NE(field.rules->rift_rng.state(), before);

    // Nothing drops with a blast pending or once the descent is over.
    field.battle->edit_state().nuclear_pending = true;
    // The boss is used because it drops without luck, so only the guard can hold the cache back.
    // The pending flag is cleared before `level_over` is set, so each guard is tested alone.
    field.rules->roll_cache(*field.battle, boss);
    field.battle->edit_state().nuclear_pending = false;
    field.battle->edit_state().level_over = true;
    field.rules->roll_cache(*field.battle, boss);
    EXPECT_EQ(field.rules->spawn_wisp(*field.battle), nullptr);
    EXPECT_EQ(children_of<ShardCache>(*field.root).size(), 2u);
}

TEST(RiftPickupsTest, AKilledCreatureDropsByChanceThroughItsKilledSignal) {
    // Certain chance: every paid kill leaves a cache; no chance: none does.
    for (const double chance : {1000.0, 0.0}) {
        RiftField field;
        field.apply({EffectEntry::factor("pickup.cache_chance", chance)});
        field.battle->start_wave_now();
        int killed = 0;
        // Kills whatever is on the field each time the condition is asked. `enemies()` returns a
        // list of its own, so killing does not disturb the loop, and `killed` may pass 3 when
        // several stand there at once.
        field.run_until([&] {
            for (game::BasicEnemy* enemy : field.enemies()) {
                enemy->take_damage(1e12);
                ++killed;
            }
            return killed >= 3;
        });
        field.run(FRAME);
        // The rules' roll is never called by hand here, so the caches can only come from the kills
        // themselves. The count must match exactly: one cache for each kill at 1000, none at 0.
        EXPECT_EQ(static_cast<int>(children_of<ShardCache>(*field.root).size()), chance > 1 ? killed : 0);
    }
}

TEST(RiftPickupsTest, TheWindowIsRealTimeAtLeastHalfASecondAndFadesInItsLastSecond) {
    {
        RiftField field;
        field.apply({EffectEntry::factor("pickup.cache_window", 0.075)});
        ShardCache* cache = field.rules->spawn_cache(*field.battle, {400, 300});
        EXPECT_DOUBLE_EQ(cache->window_sec(), 0.5) << "0.3 s is raised to 0.5 s";
        // 27 frames are 0.45 s, just inside the raised window; five more make 32 frames or about
        // 0.53 s, just past it. At the unraised 0.3 s the cache would already be gone at the first
        // check.
        field.run(FRAME, 27);
        ASSERT_EQ(children_of<ShardCache>(*field.root).size(), 1u);
        field.run(FRAME, 5);
        EXPECT_TRUE(children_of<ShardCache>(*field.root).empty());
    }
    {
        RiftField field;
        // At triple speed a cache aged by game time would be gone after 80 frames, so the checks
        // below hold only if its age ignores the time scale.
        field.tree.set_time_scale(3.0);
        ShardCache* cache = field.rules->spawn_cache(*field.battle, {400, 300});
        field.run(FRAME, 15);  // a quarter of a real second: grown in despite the speed
        EXPECT_NEAR(cache->grow(), 1.0, 1e-9);
        field.run(FRAME, 180 - 15);  // three real seconds
        EXPECT_NEAR(cache->age_sec(), 3.0, 1e-6);
        EXPECT_DOUBLE_EQ(cache->opacity(), 1.0);
        field.run(FRAME, 30);
        // The cache is 3.5 s old, halfway through the last second of its four, so half its opacity
        // is left.
        EXPECT_NEAR(cache->opacity(), 0.5, 1e-6);
        // 180 + 30 + 31 is 241 frames, one more than four seconds, so the check does not hang on
        // rounding at exactly 4 s.
        field.run(FRAME, 31);
        EXPECT_TRUE(children_of<ShardCache>(*field.root).empty()) << "gone after four real seconds";
        EXPECT_EQ(field.battle->gold(), field.battle->settings().starting_gold) << "a cache left alone pays nothing";
    }
}

TEST(RiftPickupsTest, TwoStackedCachesTakeTwoClicks) {
    RiftField field;
    const int purse = field.battle->gold();
    ShardCache* lower = field.rules->spawn_cache(*field.battle, {500, 300});
    ShardCache* upper = field.rules->spawn_cache(*field.battle, {500, 300});
    field.run(FRAME);
    // Both presses come without a frame between them, as when one click reaches two areas on the
    // same spot. The first to answer takes the click; the other must stay uncollected and pay only
    // after a new frame.
    left_press(*upper);
    left_press(*lower);
    EXPECT_TRUE(upper->collected());
    EXPECT_FALSE(lower->collected()) << "one cache per click";
    EXPECT_EQ(field.battle->gold(), purse + 52);
    field.run(FRAME);
    left_press(*lower);
    EXPECT_EQ(field.battle->gold(), purse + 104);
    field.run(FRAME);
    EXPECT_TRUE(children_of<ShardCache>(*field.root).empty());
    // A right press takes nothing.
    ShardCache* third = field.rules->spawn_cache(*field.battle, {500, 300});
    // A frame passes first, so the press is refused for its button and not because an earlier
    // click was already used.
    field.run(FRAME);
    engine::MouseButtonEvent right(engine::MouseButton::Right, true, third->global_position());
    third->input_event.emit(right);
    EXPECT_FALSE(third->collected());
}

TEST(RiftPickupsTest, OneWispAWaveAtItsDueTimeAndNoneWhenTheWaveEndsFirst) {
    RiftField field;
    // Wave 1 without extra chance has none.
    field.battle->edit_state().wave_index = 0;
    field.battle->start_wave_now();
    field.run(FRAME);
    EXPECT_EQ(field.battle->state().wave_index, 1);
    // -1 stands for no wisp due in this wave.
    EXPECT_DOUBLE_EQ(field.rules->wisp_due, -1.0);
    field.kill_all();
    field.run_until([&] {
        field.kill_all();
        return !field.battle->state().wave_in_progress;
    });

    // Wave 3 always has one, and draws only its due time: no number for the extra chance.
    field.battle->edit_state().wave_index = 2;
    // A copy of the generator taken before the wave starts. Drawing from it repeats what the rules
    // should have drawn, and equal states afterwards prove that they drew exactly one such number
    // and nothing more.
    engine::Random replay = field.rules->rift_rng;
    field.battle->start_wave_now();
    field.run(FRAME);
    // The due time lies between 0.2 and 0.7 of 30 s, which gives the bounds of 6 s and 21 s
    // checked below.
    EXPECT_DOUBLE_EQ(field.rules->wisp_due, replay.range_real(0.2, 0.7) * 30.0);
    EXPECT_EQ(field.rules->rift_rng.state(), replay.state());
    EXPECT_GE(field.rules->wisp_due, 6.0);
    EXPECT_LE(field.rules->wisp_due, 21.0);
    // Due at 12 s, but the wave is over at 5 s: no wisp, now or in the break.
    field.rules->wisp_due = 12.0;
    field.run(FRAME, 5 * 60);
    EXPECT_NEAR(field.rules->wave_clock, 5.0, 0.05);
    field.run_until([&] {
        field.kill_all();
        return !field.battle->state().wave_in_progress;
    });
    // Twenty more seconds carry the time well past the 12 s mark. A clock that kept running in the
    // break would let the wisp out here.
    field.run(FRAME, 20 * 60);
    EXPECT_TRUE(children_of<RiftWisp>(*field.root).empty());

    // Wave 6, due at 2 s of game time: at 3x it comes after two thirds of a real second.
    field.tree.set_time_scale(3.0);
    field.battle->edit_state().wave_index = 5;
    field.battle->start_wave_now();
    field.run(FRAME);
    // Set only after the wave's first frame, so that the time drawn at its start does not replace
    // it.
    field.rules->wisp_due = 2.0;
    // At 3x each frame is 0.05 s of game time. With the first frame that makes 39 frames or 1.95
    // s, still short of 2 s; three more reach 2.1 s.
    field.run(FRAME, 38);
    EXPECT_TRUE(children_of<RiftWisp>(*field.root).empty());
    field.run(FRAME, 3);
    ASSERT_EQ(children_of<RiftWisp>(*field.root).size(), 1u);
    EXPECT_DOUBLE_EQ(field.rules->wisp_due, -1.0);
    field.run(FRAME, 60);
    EXPECT_EQ(children_of<RiftWisp>(*field.root).size(), 1u) << "at most one a wave";
}

TEST(RiftPickupsTest, AWispRunsItsArmWithATrailAndEscapesForNothingOrPaysWhenTaken) {
    RiftField field;
    const int purse = field.battle->gold();
    field.battle->edit_state().wave_index = 3;
    RiftWisp* wisp = field.rules->spawn_wisp(*field.battle);
    ASSERT_NE(wisp, nullptr);
    engine::PathFollower* follower = wisp->follower();
    ASSERT_NE(follower, nullptr);
    EXPECT_FALSE(follower->loops());
    field.run(FRAME, 60);
    EXPECT_NEAR(follower->progress_px(), 260.0, 0.5);
    // 260 px would leave about 37 points, so the trail has been cut to its limit by now and the
    // oldest points are gone.
    EXPECT_EQ(wisp->trail().size(), 22u) << "260 px at 7 px a point, the newest 22 kept";
    EXPECT_LT(wisp->global_position().distance_to(follower->global_position()), 0.01);
    for (std::size_t i = 1; i < wisp->trail().size(); ++i)
        EXPECT_GE(wisp->trail()[i].distance_to(wisp->trail()[i - 1]), RiftWisp::TRAIL_STEP - 1e-9);
    // Run out to the arm's end: it stops taking presses, fades and leaves with its follower.
    field.run_until([&] { return wisp->escaping(); }, 10.0);
    ASSERT_TRUE(wisp->escaping());
    EXPECT_FALSE(wisp->pickable());
    // The press is sent although the wisp is no longer pickable. The unchanged purse below shows
    // that an escaping wisp refuses it by itself.
    left_press(*wisp);
    field.run(FRAME, 25);
    EXPECT_TRUE(children_of<RiftWisp>(*field.root).empty());
    // The follower is a child of the arm and not of the wisp, so it has to be removed as well.
    // Both arms are searched because the draw decides which one was used.
    EXPECT_TRUE(children_of<engine::PathFollower>(*field.arm_a).empty() &&
                children_of<engine::PathFollower>(*field.arm_b).empty());
    EXPECT_EQ(field.battle->gold(), purse);

    RiftWisp* caught = field.rules->spawn_wisp(*field.battle);
    field.run(FRAME, 10);
    left_press(*caught);
    EXPECT_TRUE(caught->done());
    EXPECT_EQ(field.battle->gold(), purse + 225);
    // No frame has run since the first press, so the caught wisp is still there to be pressed
    // again.
    left_press(*caught);
    EXPECT_EQ(field.battle->gold(), purse + 225) << "paid once";
}

TEST(RiftPickupsTest, TheSameSeedGivesTheSameDropsAndWisps) {
    // Plays one descent on a fresh field and writes down what chance decided as plain numbers: the
    // cache count after each roll, each due time, and 0 or 1 for the arm. Two runs can then be
    // compared as whole lists.
    const auto descent = [] {
        RiftField field;
        field.apply({EffectEntry::amount("pickup.wisp_extra_chance", 0.5)});
        std::vector<double> seen;
        field.battle->start_wave_now();
        game::BasicEnemy* creature = first_creature(field);
        // The same living creature is rolled sixty times with no frame between, so no cache runs
        // out and the count can only grow. Entry 59 is thus the total number of drops.
        for (int i = 0; i < 60 && creature; ++i) {
            field.rules->roll_cache(*field.battle, *creature);
            seen.push_back(static_cast<double>(children_of<ShardCache>(*field.root).size()));
        }
        for (int wave = 0; wave < 6; ++wave) {
            // The wave clock is restarted without playing a wave. With the extra chance of 0.5
            // even wave 1 may get a wisp, so the due times mix -1 with real ones.
            field.rules->start_wave_clock(*field.battle);
            seen.push_back(field.rules->wisp_due);
            if (RiftWisp* wisp = field.rules->spawn_wisp(*field.battle))
                seen.push_back(wisp->follower()->parent() == field.arm_a ? 0.0 : 1.0);
        }
        return seen;
    };
    const std::vector<double> first = descent();
    EXPECT_EQ(first, descent());
    EXPECT_GT(first[59], 0.0) << "some of sixty kills dropped";
    EXPECT_LT(first[59], 30.0) << "most did not";
}

TEST(RiftPickupsTest, TheirPicturesLoad) {
    engine::Content content;
    engine::TextureCache cache{content};
    // The other tests read only values and state, so none of them would notice a picture that
    // cannot be loaded.
    EXPECT_NE(cache.load(ShardCache::ART, engine::TextureCache::Hold::Weak, 156, 156), nullptr);
    EXPECT_NE(cache.load(RiftWisp::ART, engine::TextureCache::Hold::Weak, 192, 192), nullptr);
}
