// The developer menu's Level and Towers pages on real stages loaded without a window: their
// buttons pressed as the panel's signals, the battle read back after.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/auto_wave_button.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/devmenu/dev_battle.h"
#include "game/devmenu/dev_menu.h"
#include "game/devmenu/dev_menu_probe.h"
#include "game/devmenu/dev_page_level.h"
#include "game/devmenu/dev_page_towers.h"
#include "game/stage/stage_fixture.h"

using namespace game;
using dev_menu_probe::debug;

namespace {

// A stage with the menu over it, opened on its pages.
class DevPagesTest : public testing::Test {
protected:
    // The menu hangs from the tree's root, not from the stage, so it outlives a change of scene.
    // One frame runs before the panel is toggled open. Each test then starts with the panel
    // already open over a loaded stage.
    explicit DevPagesTest(int stage_number = 1) : stage(stage_number) {
        menu = &stage.tree.root().add_child<DevMenu>(ScreenContext{}, debug(), &stage.content);
        stage.run(1.0 / 60.0);
        menu->toggle();
    }
    // The button captioned text anywhere on the page.
    engine::Button* button(std::string_view page, std::string_view text) const {
        return find_button(*menu->page(page), text);
    }
    static engine::Button* find_button(engine::Node& under, std::string_view text) {
        return dev_menu_probe::find_button(under, text);
    }
    // Emits the button's signal directly, with no pointer and no layout, so the button's page need
    // not be the one shown. An emitted signal would pass a greyed button by, hence the disabled
    // check. A failed ASSERT leaves only this helper, and the test goes on after it.
    void press(std::string_view page, std::string_view text) {
        engine::Button* b = button(page, text);
        ASSERT_NE(b, nullptr) << text;
        ASSERT_FALSE(b->disabled()) << text;
        b->pressed.emit();
    }
    // Only fills in the number; the battle changes when the button that reads the box is pressed,
    // so the call goes before that press.
    void set_box(const char* key, double value) {
        engine::SpinBox* box = menu->kit().box(key);
        ASSERT_NE(box, nullptr) << key;
        box->set_value(value);
    }
    Battle& battle() { return stage.level->battle(); }
    // A missing readout gives a placeholder text, so a comparison fails with a readable message
    // instead of following a null pointer.
    std::string readout(std::string_view key) const {
        engine::Label* label = menu->kit().readout_of(key);
        return label ? label->text() : "(no readout)";
    }

    battle_test::Stage stage;
    // Owned by the stage's tree; this is only a pointer to it.
    DevMenu* menu = nullptr;
};

class DevPagesBossStageTest : public DevPagesTest {
protected:
    // The boss tests run on stage 5, the base fixture on stage 1 by default.
    DevPagesBossStageTest() : DevPagesTest(5) {}
};

TEST_F(DevPagesTest, AWaveJumpWaitsForABreakAndTheFinalWaveIsTheStagesLast) {
    ASSERT_NE(stage.level, nullptr);
    const int total = battle().state().total_waves;
    ASSERT_GT(total, 0);
    // Set to 1 first, so that the box reading the total afterwards must be the button's own doing.
    set_box(DevMenu::WAVE_BOX, 1);
    press("Level", "Final wave");
    EXPECT_EQ(menu->kit().box(DevMenu::WAVE_BOX)->value(), total);
    EXPECT_EQ(battle().state().wave_index, total - 1) << "the stage's last wave comes next";

    // wave_index counts the waves already begun, so a jump to wave 7 sets it to 6, and starting
    // the wave brings it to 7.
    set_box(DevMenu::WAVE_BOX, 7);
    press("Level", "Jump (in a break)");
    EXPECT_EQ(battle().state().wave_index, 6);
    battle().start_wave_now();
    EXPECT_EQ(battle().state().wave_index, 7) << "wave 7 comes next";

    ASSERT_TRUE(battle().state().wave_in_progress);
    // Both buttons stay enabled during a wave and their handlers do the refusing. Had the first
    // jump been taken, the index would read 1 instead of 7.
    set_box(DevMenu::WAVE_BOX, 2);
    press("Level", "Jump (in a break)");
    press("Level", "Final wave");
    EXPECT_EQ(battle().state().wave_index, 7) << "refused while the wave runs";
}

TEST_F(DevPagesTest, FinishWaveEndsAnEmptyWaveAndKillsAFullOne) {
    battle().start_wave_now();
    stage.run(1.0 / 60.0, 5);
    ASSERT_TRUE(battle().state().wave_in_progress);
    // Spawned by hand, so there is surely an enemy to kill whatever the wave's own timing has sent
    // after five frames.
    battle().spawn_enemy();
    ASSERT_FALSE(battle().enemies().empty());
    press("Level", "Finish wave");
    // The spawn count is raised to the wave's quota at once, so nobody else is due. The wave
    // itself ends only in the following frames, once the road is empty.
    EXPECT_EQ(battle().state().enemies_spawned_this_wave, battle().state().enemies_to_spawn_this_wave);
    stage.run(1.0 / 60.0, 3);
    EXPECT_TRUE(battle().enemies().empty()) << "every enemy was killed";
    EXPECT_FALSE(battle().state().wave_in_progress) << "and the wave ended when the last one left";
}

TEST_F(DevPagesTest, FinishingEveryWaveWinsTheStage) {
    // The bound allows one round more than the stage has waves, so a stage that never ends fails
    // the check below instead of looping forever.
    for (int wave = 0; wave < battle().state().total_waves + 1 && !battle().state().level_over; ++wave) {
        battle().start_wave_now();
        stage.run(1.0 / 60.0);
        press("Level", "Finish wave");
        stage.run(1.0 / 60.0, 3);
        if (!battle().state().wave_in_progress) continue;
        // Reached only when the wave is still running three frames after the first press.
        press("Level", "Finish wave");
        stage.run(1.0 / 60.0, 3);
    }
    EXPECT_EQ(stage.level->outcome(), BattleOutcome::Victory);
}

TEST_F(DevPagesBossStageTest, FinishingTheLastWaveCuesTheBossAndSpawningItTwiceMakesOne) {
    const int total = battle().state().total_waves;
    ASSERT_GT(total, 0);
    set_box(DevMenu::WAVE_BOX, total);
    press("Level", "Jump (in a break)");
    battle().start_wave_now();
    stage.run(1.0 / 60.0);
    press("Level", "Finish wave");
    stage.run(1.0 / 60.0, 3);
    if (battle().state().wave_in_progress) press("Level", "Finish wave");
    stage.run(1.0 / 60.0, 3);
    EXPECT_TRUE(battle().state().boss_cued) << "the last wave waits for its boss";
    EXPECT_FALSE(battle().state().level_over);

    // Noted before the presses, because the cued boss may have walked in by itself during the
    // frames above. Either way exactly one must be on the road.
    const bool came = battle().state().boss_spawned;
    press("Level", "Spawn boss now");
    press("Level", "Spawn boss now");
    stage.run(1.0 / 60.0);
    int bosses = 0;
    // The comparison yields a bool, which adds 1 for a boss and 0 for any other enemy.
    for (engine::Node2D* e : battle().enemies()) bosses += dynamic_cast<ZoneBoss*>(e) != nullptr;
    EXPECT_EQ(bosses, 1) << (came ? "it had come already" : "pressed twice, one boss");
    // Refreshed by hand, so the text does not depend on how many frames have passed.
    menu->refresh_readouts();
    EXPECT_NE(readout("boss").find("on the road:"), std::string::npos) << readout("boss");

    press("Level", "Kill boss");
    stage.run(1.0 / 60.0, 3);
    EXPECT_TRUE(battle().state().boss_defeated);
}

TEST_F(DevPagesTest, FillBuildsEveryFreePlotFreeAndClearLeavesThemBuildable) {
    const int purse = battle().gold();
    const std::size_t plots = battle().plot_nodes().size();
    // Pinned to a number because the readout below spells it out as "x11".
    ASSERT_EQ(plots, 11u);
    EXPECT_EQ(button("Towers", "Tower 1"), nullptr) << "re-captioned when the battle was hooked";
    press("Towers", "Basic");
    EXPECT_EQ(dev_battle::towers(stage.level).size(), plots);
    EXPECT_EQ(battle().gold(), purse) << "no cost";
    menu->refresh_readouts();
    EXPECT_EQ(readout("towers"), "basic1 x11 · 0 free plot(s)");
    // With all 11 plots taken the count must stay 11; a second tower on a plot would raise it.
    press("Towers", "Frost");
    EXPECT_EQ(dev_battle::towers(stage.level).size(), plots) << "no plot is free";

    press("Towers", "Clear all towers");
    // The cleared towers are looked for after a frame has run, not straight after the press.
    stage.run(1.0 / 60.0);
    EXPECT_TRUE(dev_battle::towers(stage.level).empty());
    EXPECT_EQ(battle().gold(), purse) << "no refund";
    EXPECT_NE(stage.build(0, 1), nullptr) << "a cleared plot can be built again";
}

TEST_F(DevPagesTest, RanksGoUpFreeOneAtATimeOrToTheStagesCap) {
    press("Towers", "Basic");
    // Read after the fill, so it measures the upgrades alone.
    const int purse = battle().gold();
    press("Towers", "Upgrade all +1");
    // A filled plot starts at rank 1, so one step gives 2, unless the stage's cap is 1 and holds
    // it there.
    for (BasicTower* t : dev_battle::towers(stage.level)) EXPECT_EQ(t->upgrade_level, std::min(2, t->rank_cap));
    press("Towers", "Max every tower");
    for (BasicTower* t : dev_battle::towers(stage.level)) {
        EXPECT_EQ(t->upgrade_level, t->rank_cap);
        EXPECT_FALSE(t->can_upgrade());
    }
    EXPECT_EQ(battle().gold(), purse);
}

TEST_F(DevPagesTest, SetOnAllGivesEveryTowerTheChosenMode) {
    press("Towers", "Basic");
    auto* list = menu->page("Towers")->find<engine::OptionButton>("Option");
    ASSERT_NE(list, nullptr);
    struct Case {
        int item;
        TargetMode mode;
    };
    // The second and third cases each differ from the mode set just before, so a press that did
    // nothing would be caught.
    for (const Case& c :
         {Case{1, TargetMode::HighestHealth}, Case{3, TargetMode::Last}, Case{0, TargetMode::FirstInRange}}) {
        list->select(c.item);
        press("Towers", "Set on all");
        for (BasicTower* t : dev_battle::towers(stage.level)) EXPECT_EQ(t->target_mode, static_cast<int>(c.mode));
    }
}

TEST_F(DevPagesTest, FlowButtonsActOnTheBattleAndAreGreyedWithoutOne) {
    const int lives = battle().state().lives;
    press("Level", "Lose 1 life");
    EXPECT_EQ(battle().state().lives, lives - 1);
    set_box("level_lives", 42);
    press("Level", "Set");
    EXPECT_EQ(battle().state().lives, 42);
    battle().start_wave_now();
    press("Level", "+5");
    // At least five, not exactly five, since the running wave may send enemies of its own.
    EXPECT_GE(battle().enemies().size(), 5u);
    press("Level", "Kill all enemies");
    stage.run(1.0 / 60.0, 2);
    EXPECT_TRUE(battle().enemies().empty());
    set_box(DevMenu::BOSS_HP_BOX, 3.5);
    press("Level", "Apply to this stage");
    EXPECT_DOUBLE_EQ(battle().settings().boss_health_multiplier, 3.5);
    // Comes last of the battle's buttons because it ends the level.
    press("Level", "Lose level");
    EXPECT_EQ(stage.level->outcome(), BattleOutcome::Defeat);

    stage.tree.set_current_scene(std::make_unique<engine::Node>("Elsewhere"));
    // The stage is no longer the current scene, so the pointer is dropped. battle() goes through
    // it and must not be called from here on.
    stage.level = nullptr;
    stage.run(1.0 / 60.0);
    menu->refresh_readouts();
    for (std::string_view caption : {"Finish wave", "Spawn boss now"})
        EXPECT_TRUE(button("Level", caption)->disabled()) << caption;
    // The tower buttons carry the battle's tower names while one is hooked, such as "Basic", and
    // numbered captions otherwise.
    EXPECT_TRUE(button("Towers", "Tower 1") != nullptr) << "captions fall back without a battle";
    EXPECT_EQ(readout("towers"), "Not in a stage. Open one from the Nav page.");
    EXPECT_EQ(readout("boss"), "Not in a stage.");
}

TEST_F(DevPagesBossStageTest, TheBossIsCuedOnItsWalkCallsGuardsAndBreaches) {
    const int total = battle().state().total_waves;
    set_box(DevMenu::WAVE_BOX, total);
    press("Level", "Jump (in a break)");
    battle().start_wave_now();
    stage.run(1.0 / 60.0);
    press("Level", "Cue entrance");
    EXPECT_TRUE(battle().state().boss_cued);
    EXPECT_FALSE(battle().state().boss_spawned) << "the entrance's music leads the boss in";
    // The lead runs in real time, paused or not.
    for (int i = 0; i < 60 * 10 && !stage.level->active_boss(); ++i) stage.run(1.0 / 60.0);
    // The loop above stops as soon as the boss appears and gives up after 600 frames of 1/60
    // second, ten seconds in all; a null here means it never came.
    ZoneBoss* boss = stage.level->active_boss();
    ASSERT_NE(boss, nullptr);
    press("Level", "Cue entrance");
    stage.run(1.0 / 60.0);
    int bosses = 0;
    for (engine::Node2D* e : battle().enemies()) bosses += dynamic_cast<ZoneBoss*>(e) != nullptr;
    EXPECT_EQ(bosses, 1) << "a second cue brings no second boss";

    // Counted just before the press and compared one frame later, so the difference of four is the
    // guards alone.
    const std::size_t before = battle().enemies().size();
    press("Level", "Summon guards");
    stage.run(1.0 / 60.0);
    EXPECT_EQ(battle().enemies().size(), before + 4) << "four guards at the boss";

    const int lives = battle().state().lives;
    press("Level", "Boss breaches");
    stage.run(1.0 / 60.0, 2);
    EXPECT_LT(battle().state().lives, lives) << "the breach costs lives";
    EXPECT_EQ(stage.level->active_boss(), nullptr) << "and the boss is gone";
}

TEST_F(DevPagesTest, TheAutoSwitchFlipsTheBattlesToggleAsAPlayerWould) {
    auto* toggle = stage.level->auto_wave_toggle();
    ASSERT_NE(toggle, nullptr);
    // Records what the toggle's signal last carried. A toggle whose look changed without the
    // signal would leave this false.
    bool heard = false;
    toggle->auto_changed.connect([&heard](bool on) { heard = on; });
    engine::CheckButton* auto_switch = menu->page("Level")->find<engine::CheckButton>("Check_AUTO waves", true);
    ASSERT_NE(auto_switch, nullptr);
    auto_switch->set_pressed(true);
    EXPECT_TRUE(toggle->button().is_pressed());
    EXPECT_TRUE(heard) << "the battle heard the switch as a press";
    auto_switch->set_pressed(false);
    EXPECT_FALSE(toggle->button().is_pressed());
}

}  // namespace
