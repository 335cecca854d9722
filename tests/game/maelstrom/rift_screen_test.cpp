// The Maelstrom scene with its real screen, enemies, towers and plots and the services'
// recording fake: what the descent shows at its start, the wave readout through a boss, the
// depth record, and what a lost descent leaves on screen.
#include "game/maelstrom/rift_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/battle_speed_button.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/maelstrom/rift_results.h"
#include "game/stage/stage_fixture.h"

using battle_test::RecordingServices;
using battle_test::Stage;

namespace {

constexpr double FRAME = 1.0 / 60.0;
const std::string RIFT = "scenes/levels/rift";

// The cast result is dereferenced without a check, so this needs a stage whose level really is a
// RiftScreen. The first test asserts that type for the RIFT scene before the other tests here lean
// on it.
game::RiftScreen& rift(const Stage& stage) { return *dynamic_cast<game::RiftScreen*>(stage.level); }

}  // namespace

TEST(RiftScreenTest, TheDescentOpensOnTheEndlessNameplateWithWaveOneAndNoTotal) {
    Stage stage(RIFT);
    stage.run(FRAME);
    ASSERT_NE(dynamic_cast<game::RiftScreen*>(stage.level), nullptr) << "rift_level makes the rift screen";
    game::StageScreen& level = *stage.level;
    EXPECT_EQ(level.wave_label()->text(), "Wave 01");
    // No record is set on the services for this stage. With a best of 7, the next test reads a
    // depth line in this same label.
    EXPECT_EQ(level.wave_detail()->text(), "FIRST DESCENT");
    auto* zone = level.hud_layer()->find<engine::Label>("MapNameplate/Content/ZoneLabel");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->text(), "ENDLESS  /  THE MAELSTROM");
    ASSERT_NE(level.start_wave_button(), nullptr);
    EXPECT_EQ(level.start_wave_button()->tooltip_text(), "Start wave 1 now (automatically in 15s)");
    auto* shard_caption = level.hud_layer()->find<engine::Node>("ShardCaption");
    ASSERT_NE(shard_caption, nullptr);
    auto* caption = shard_caption->find<engine::Label>("Title");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "RIFT SHARDS");
    EXPECT_EQ(level.battle_items(), nullptr) << "no supplies in the Maelstrom";
    EXPECT_EQ(stage.widget<game::battle_ui::BattleSpeedButton>("SpeedButton")->max_speed, 3);
    EXPECT_EQ(level.battle().plot_nodes().size(), 12u);
    EXPECT_EQ(level.battle().gold(), 300);
    EXPECT_EQ(level.battle().state().lives, 6);
    EXPECT_EQ(level.battle().settings().tower_plot_scene, "scenes/towers/rift_plot");
}

TEST(RiftScreenTest, TheReadoutShowsTheDepthRecordAndTheBossWhileItLives) {
    // The callback puts a record into the fake services, and the label read after one frame shows
    // it padded to two digits: 7 becomes "07".
    Stage stage(RIFT, [](game::StageScreen&, RecordingServices& s) { s.rift_best = 7; });
    stage.run(FRAME);
    game::StageScreen& level = *stage.level;
    EXPECT_EQ(level.wave_detail()->text(), "DEEPEST DESCENT  07");
    // The wave index is written directly, so no waves have to be played to get a boss. No frame
    // runs between spawn_boss and the label check either, so the readout has to change without
    // waiting for the next step.
    level.battle().edit_state().wave_index = 10;
    level.battle().spawn_boss();
    ASSERT_NE(level.active_boss(), nullptr);
    EXPECT_EQ(level.wave_label()->text(), "RIFT BOSS");
}

TEST(RiftScreenTest, ALostDescentEndsOnItsResultsCardAndNoCampaignDefeatCard) {
    Stage stage(RIFT, [](game::StageScreen&, RecordingServices& s) { s.rift_best = 9; });
    stage.run(FRAME);
    game::StageScreen& level = *stage.level;
    // A descent starts with 6 lives. Cutting them to 1 makes a single escape end it.
    level.battle().edit_state().lives = 1;
    level.battle().escape();
    stage.run(FRAME);
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Defeat);
    game::RiftResults* results = rift(stage).results();
    ASSERT_NE(results, nullptr);
    // No wave was started, so the card reads wave 0. That does not beat the stored 9, which stays
    // as the deepest descent.
    EXPECT_EQ(results->texts(),
              (std::vector<std::string>{"THE MAELSTROM CLOSES", "Wave 0",
                                        "The eye swallowed you before the first wave broke.", "Deepest descent: wave 9",
                                        "Rift Shards earned: 0 \u00b7 Cleared when this run ends",
                                        "Next descent starts fresh with 300 Rift Shards."}));
    EXPECT_EQ(level.find_first<game::DefeatScreen>(), nullptr);
    // Kept in a local so that begin and end below come from the same vector. The search looks for
    // one entry, so other recorded calls do not matter.
    const std::vector<std::string> calls = stage.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "finish_run defeat 0"), calls.end());
    // A second loss of a life after the end adds no second card.
    level.battle().escape();
    stage.run(FRAME);
    int cards = 0;
    // Each comparison adds 0 or 1, and only direct children of the level are counted. Expecting
    // exactly 1 catches a lost card as well as a doubled one.
    for (const auto& child : level.children()) cards += dynamic_cast<game::RiftResults*>(child.get()) != nullptr;
    EXPECT_EQ(cards, 1);
}
