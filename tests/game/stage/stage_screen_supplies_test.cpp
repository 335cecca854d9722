// The stage driver's side of the battle supplies: when one is refused (and kept), and what
// each does to the battle.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/battle/basic_enemy.h"
#include "game/battle_ui/level_victory.h"
#include "game/stage/stage_fixture.h"

using battle_test::RecordingServices;
using battle_test::Stage;
using game::StageScreen;

namespace {

// The supply ids as the battle's use_item takes them; each one is also a key of the recording
// services' stock map.
const char* const ALL[] = {"emergency_health", "freeze", "area_freeze", "dynamite", "nuclear_bomb"};

// Two of each, so that a test can use the same supply twice, as the reach test does with dynamite
// and area_freeze: once at the edge and once beyond it.
void stock_all(RecordingServices& s) {
    for (const char* id : ALL) s.stock[id] = 2;
}

// Needs a wave already started: it runs the stage until something stands on the field and takes
// the front enemy. The reference holds only as long as that enemy does.
game::BasicEnemy& first_enemy(Stage& s) {
    s.run_until([&] { return !s.level->battle().enemies().empty(); });
    return *static_cast<game::BasicEnemy*>(s.level->battle().enemies().front());
}

}  // namespace

TEST(StageScreenSuppliesTest, MagicalHeartsAddLivesAboveTheStartWithoutForgivingLosses) {
    Stage stage(1, [](StageScreen&, RecordingServices& s) { stock_all(s); });
    StageScreen& level = *stage.level;
    ASSERT_TRUE(level.battle().use_item("emergency_health"));
    // A stage starts with 10 lives, so one use gives 10 + 5 = 15, and the meter's maximum has to
    // rise with the count.
    EXPECT_EQ(level.battle().state().lives, 15);
    game::battle_ui::LivesMeter* meter = level.lives_meter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->max_lives(), 15);
    EXPECT_EQ(meter->lives(), 15);
    level.battle().escape();
    level.battle().escape();
    ASSERT_TRUE(level.battle().use_item("emergency_health"));
    // Two escapes take 15 down to 13 and the second use brings 18, above the first maximum. The
    // loss count below stays at 2, since added lives do not undo an escape.
    EXPECT_EQ(level.battle().state().lives, 18);
    EXPECT_EQ(level.battle().state().lives_lost_this_run, 2);
    EXPECT_EQ(stage.services->stock["emergency_health"], 0);
}

TEST(StageScreenSuppliesTest, AMapFreezeHoldsTheFieldAndLaterArrivalsForWhatIsLeft) {
    Stage stage(1, [](StageScreen&, RecordingServices& s) { stock_all(s); });
    StageScreen& level = *stage.level;
    level.battle().start_wave_now();
    game::BasicEnemy& early = first_enemy(stage);
    ASSERT_TRUE(level.battle().use_item("freeze"));
    EXPECT_DOUBLE_EQ(early.freeze_time_left, game::Battle::FREEZE_SECONDS);
    // Taken while the field is frozen, so that a larger count later can only mean a new arrival.
    const std::size_t before = level.battle().enemies().size();
    // Game time: at 2x speed, 2.5 real seconds are 5 seconds of freeze.
    stage.tree.set_time_scale(2.0);
    // Five steps of half a second are 2.5 real seconds, or 5 at double speed; the 3.0 expected
    // next is the remainder of an 8 second freeze.
    stage.run(0.5, 5);
    EXPECT_NEAR(level.battle().state().map_freeze_left, 3.0, 1e-6);
    stage.run_until([&] { return level.battle().enemies().size() > before; });
    auto* late = static_cast<game::BasicEnemy*>(level.battle().enemies().back());
    EXPECT_GT(late->freeze_time_left, 0.0);
    // The late enemy gets the remainder and not a fresh freeze. The small allowance absorbs
    // rounding, and the next check keeps the two clocks within a tenth of a second.
    EXPECT_LE(late->freeze_time_left, level.battle().state().map_freeze_left + 1e-9);
    EXPECT_NEAR(late->freeze_time_left, level.battle().state().map_freeze_left, 0.1);
}

TEST(StageScreenSuppliesTest, TheAreaSuppliesReachExactlyTheirRadius) {
    Stage stage(1, [](StageScreen&, RecordingServices& s) { stock_all(s); });
    StageScreen& level = *stage.level;
    level.battle().start_wave_now();
    game::BasicEnemy& enemy = first_enemy(stage);
    // Enough health to outlive the blast, and no resistance, so the damage can be read off
    // exactly: the shield takes 100 and health falls by 150, from 1000 to 850.
    enemy.max_health = enemy.current_health = 1000.0;
    enemy.damage_resistance = 0.0;
    enemy.shield_health = 100.0;
    // Exactly on the radius, which pins the edge as inside. No frame runs before the supplies are
    // used, so the enemy cannot walk off the measured distance.
    const engine::Vec2 at = enemy.global_position() + engine::Vec2(game::Battle::DYNAMITE_RADIUS, 0.0);
    ASSERT_TRUE(level.battle().use_item("dynamite", at));
    EXPECT_DOUBLE_EQ(enemy.shield_health, 0.0);
    EXPECT_DOUBLE_EQ(enemy.current_health, 850.0);
    ASSERT_TRUE(level.battle().use_item("area_freeze", at));
    EXPECT_DOUBLE_EQ(enemy.freeze_time_left, game::Battle::FREEZE_SECONDS);
    // One step further off and neither reaches.
    enemy.freeze_time_left = 0.0;
    // The second use of each is still accepted although it touches nobody, so only the unchanged
    // health and freeze time show the miss.
    const engine::Vec2 beyond = enemy.global_position() + engine::Vec2(game::Battle::DYNAMITE_RADIUS + 1.0, 0.0);
    ASSERT_TRUE(level.battle().use_item("dynamite", beyond));
    ASSERT_TRUE(level.battle().use_item("area_freeze", beyond));
    EXPECT_DOUBLE_EQ(enemy.current_health, 850.0);
    EXPECT_DOUBLE_EQ(enemy.freeze_time_left, 0.0);
}

TEST(StageScreenSuppliesTest, TheNuclearBombInWaveOneWinsTheStageAndItsKillsPay) {
    int stage_number = 0;
    // Searches the balance data instead of fixing a number: the first stage with five waves that
    // is not a multiple of 5. Zero means none was found, which the assertion after the loop
    // catches.
    for (int n = 1; n <= 50 && !stage_number; ++n)
        if (game::balance::waves_in_level(n) == 5 && n % 5 != 0) stage_number = n;
    ASSERT_NE(stage_number, 0);
    Stage stage(stage_number, [](StageScreen&, RecordingServices& s) { stock_all(s); });
    StageScreen& level = *stage.level;
    EXPECT_FALSE(level.battle().rules().nuclear_blocked(level.battle()));
    level.battle().start_wave_now();
    first_enemy(stage);
    // Two more seconds let further enemies in, so the kill count is compared with what really
    // stood on the field.
    stage.run(0.5, 4);
    const int on_field = static_cast<int>(level.battle().enemies().size());
    ASSERT_GT(on_field, 0);
    const int gold = level.battle().gold();
    // Double speed is set first so that the drop to 1.0 when the bomb is used can be seen.
    stage.tree.set_time_scale(2.0);
    ASSERT_TRUE(level.battle().use_item("nuclear_bomb"));
    EXPECT_TRUE(level.nuclear_pending());
    EXPECT_DOUBLE_EQ(stage.tree.time_scale(), 1.0);
    EXPECT_FALSE(level.battle().use_item("emergency_health")) << "nothing more while the bomb is pending";
    // 17 half-second steps give the pending bomb 8.5 seconds to go off and the victory to be
    // declared.
    stage.run(0.5, 17);
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Victory);
    EXPECT_EQ(level.kills(), on_field);
    EXPECT_GT(level.battle().gold(), gold);
    auto* victory = level.find_first<game::LevelVictory>();
    ASSERT_NE(victory, nullptr);
    auto* stars = victory->card() ? victory->card()->find<engine::Label>("StarsLabel") : nullptr;
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->text(), "3 / 3 STARS EARNED");
}
