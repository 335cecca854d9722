// The stage driver's interface side: what stands in the HUD, clicks on the field, the back
// chain, battle screens over the paused battle and the briefing's opening.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/battle_item_confirmation.h"
#include "game/kit/stand_in_screen.h"
#include "game/stage/stage_fixture.h"

using battle_test::RecordingServices;
using battle_test::Stage;
using game::StageScreen;

namespace {

// Dereferences with no check, so the driver must already have its build menu. The menu is there
// while hidden too, which is why tests ask visible() and not whether it exists.
game::battle_ui::TowerBuyMenu& menu_of(const Stage& s) { return *s.level->tower_menu(); }
game::battle_ui::TowerStatsPanel& card_of(const Stage& s) { return *s.level->tower_stats_panel(); }
// Sends the press through the tree's input instead of calling the driver, so the real routing
// decides who gets it, and steps one frame before the caller checks the result.
void press_field(Stage& s, engine::Vec2 at, engine::MouseButton button = engine::MouseButton::Left) {
    s.tree.push_input(std::make_unique<engine::MouseButtonEvent>(button, true, at));
    s.run(1.0 / 60.0);
}

}  // namespace

// The name list is compared whole, so a missing, extra or reordered child fails. Stage 1 suits
// this because it raises no rank toast, which would otherwise stand in the HUD as one more child.
TEST(StageScreenHudTest, TheHudStandsUnderTheScalerInItsOrder) {
    Stage stage(1);
    engine::Control* hud = stage.level->hud_layer();
    ASSERT_NE(hud, nullptr);
    std::vector<std::string> names;
    for (const auto& child : hud->children()) names.push_back(child->name());
    const std::vector<std::string> want = {
        "StartWaveButton", "MapNameplate",   "Hud",         "TowerStatsPanel", "BossHealthBar",    "TowerMenu",
        "SpeedButton",     "AutoWaveToggle", "BattleItems", "DynamiteTarget",  "ItemConfirmation", "AbilitiesToggle",
        "AbilityMenu",     "AbilityTarget",  "MenuButton"};
    EXPECT_EQ(names, want);
    for (const char* path : {"Hud/WavePlate/Readout/StageDetail", "Hud/WavePlate/Readout/WaveLabel", "Hud/LivesMeter",
                             "Hud/GoldPurse", "MapNameplate/Content/ZoneLabel", "MapNameplate/Content/MapTitle"})
        EXPECT_NE(hud->get_node(path), nullptr) << path;
    // The Settings and Back to Map buttons live only in the pause menu's list.
    engine::Control* column = stage.level->battle_menu()->column();
    EXPECT_NE(column->find_node("SettingsButton", false), nullptr);
    EXPECT_NE(column->find_node("BackToMapButton", false), nullptr);
    for (const char* child : {"RunModifiers", "PlayerAbilities", "DesktopHotkeys", "BattleMenu", "BattleTips"})
        EXPECT_NE(stage.level->find_node(child, false), nullptr) << child;
    auto* purse = dynamic_cast<game::battle_ui::GoldPurse*>(hud->get_node("Hud/GoldPurse"));
    ASSERT_NE(purse, nullptr);
    EXPECT_EQ(purse->shown_value(), 150);
    // The purse shows its own value beside the battle's gold, so it gets a second of frames (60 at
    // 1/60 s) to reach 150 + 25 = 175.
    stage.level->battle().add_gold(25);
    stage.run(1.0 / 60.0, 60);
    EXPECT_EQ(purse->shown_value(), 175);
}

// One stage is carried through the whole sequence, so each step starts from what the last one left
// open. Three plots are needed: the first takes the tower, the second is clicked while a card is
// open, and the third is kept untouched for the click after the defeat.
TEST(StageScreenClickTest, PlotsOpenTheBuildMenuAndTowersTheirCardUntilClickedAgain) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    const auto plots = level.plots();
    ASSERT_GE(plots.size(), 3u);
    level.on_plot_clicked(*plots[0].plot);
    EXPECT_TRUE(menu_of(stage).visible());
    EXPECT_EQ(level.selected_plot(), plots[0].plot);
    // The menu is anchored at the clicked plot's own position. The cast is needed because the plot
    // list holds its entries under a different type.
    EXPECT_EQ(menu_of(stage).anchor(), static_cast<game::TowerPlot*>(plots[0].plot)->position());
    // A build request with no plot selected does nothing.
    level.close_tower_menu();
    // Closing the menu must also drop the selected plot. If the selection stayed behind, this
    // request would still build option 0 on the first plot.
    level.on_tower_option_pressed(0);
    EXPECT_TRUE(level.battle().tower_plots().empty());

    game::BasicTower* tower = stage.build(0);
    ASSERT_NE(tower, nullptr);
    EXPECT_FALSE(menu_of(stage).visible()) << "building closes the menu";
    // The battle opens with 150 gold and this option costs 50, which leaves 100.
    EXPECT_EQ(level.battle().gold(), 100);
    level.on_tower_clicked(*tower);
    EXPECT_TRUE(card_of(stage).visible());
    EXPECT_TRUE(tower->is_selected);
    // The second click on the tower whose card is open closes it.
    level.on_tower_clicked(*tower);
    EXPECT_FALSE(card_of(stage).visible());
    EXPECT_FALSE(tower->is_selected);
    // Closing the card has to clear three things together: the panel's visibility, the tower's own
    // flag and the driver's selection. A leftover selection would let a later sale through, since
    // selling depends on it.
    EXPECT_EQ(level.selected_tower(), nullptr);
    // A plot clicked while a card is open closes the card and opens the menu there.
    level.on_tower_clicked(*tower);
    level.on_plot_clicked(*plots[1].plot);
    EXPECT_FALSE(card_of(stage).visible());
    EXPECT_TRUE(menu_of(stage).visible());
    // A press on empty ground, or a turn of the wheel, closes whichever was open.
    press_field(stage, {5.0, 5.0});
    EXPECT_FALSE(menu_of(stage).visible());
    level.on_tower_clicked(*tower);
    press_field(stage, {5.0, 5.0}, engine::MouseButton::WheelUp);
    EXPECT_FALSE(card_of(stage).visible());
    // Once the battle is over, clicks are ignored.
    level.battle().lose();
    // This plot is still free and was never clicked, so the end of the battle is what keeps the
    // menu shut.
    level.on_plot_clicked(*plots[2].plot);
    EXPECT_FALSE(menu_of(stage).visible());
}

// Follows one tower through purchase, upgrades and sale while checking three figures that move
// differently: the gold in hand, the ledger's invested total and its spent total.
TEST(StageScreenTowerTest, BuildUpgradeAndSaleMoveTheGoldTotals) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    level.battle().add_gold(2000);
    game::BasicTower* tower = stage.build(0);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(level.battle().invested_in(*tower), 50);
    // Compares addresses, not contents: the tower must share the battle's own modifiers object, so
    // an equal copy would fail here.
    EXPECT_EQ(tower->run_mods.get(), level.battle().run_mods());
    // Not enough gold: nothing changes and the menu stays open.
    ASSERT_TRUE(level.battle().spend_gold(level.battle().gold() - 10));
    level.on_plot_clicked(*level.plots()[1].plot);
    level.on_tower_option_pressed(3);
    EXPECT_EQ(level.battle().tower_plots().size(), 1u);
    EXPECT_TRUE(menu_of(stage).visible());
    // Tops the purse up to exactly 2000 whatever is left in it: with 10 in hand it adds 1990.
    level.battle().add_gold(2000 - level.battle().gold());
    int upgrades = 0, paid = 0;
    // Stops after two upgrades, or sooner if the tower can go no further, so the test does not
    // depend on how many ranks this tower has.
    while (tower->can_upgrade() && upgrades < 2) {
        // The price is read before the request, because afterwards upgrade_cost() speaks of the
        // next rank and the sum would be wrong.
        paid += tower->upgrade_cost();
        level.on_upgrade_requested(*tower);
        ++upgrades;
    }
    const int standing = 50 + paid;
    const int invested = level.battle().ledger().invested();
    const int spent = level.battle().ledger().spent();
    // With a single tower on the field the ledger's total must equal its price plus its upgrades.
    // The refused build above must have added nothing.
    EXPECT_EQ(invested, standing);
    // Only the tower whose card is open can be sold.
    level.on_sell_requested(*tower);
    EXPECT_EQ(level.battle().tower_plots().size(), 1u);
    level.on_tower_clicked(*tower);
    // The refund is worked out before the sale, while the tower is still on the field, and from
    // the full sum put into it.
    const int refund = game::TowerReport(*tower).sell_value(standing);
    const int gold = level.battle().gold();
    level.on_sell_requested(*tower);
    EXPECT_TRUE(level.battle().tower_plots().empty());
    EXPECT_EQ(level.battle().gold(), gold + refund);
    // Invested falls by everything the tower had cost, but spent falls only by what came back. If
    // 200 had gone in and 120 were refunded, invested would drop by 200 and spent by 120.
    EXPECT_EQ(level.battle().ledger().invested(), invested - standing);
    EXPECT_EQ(level.battle().ledger().spent(), spent - refund);
    stage.run(1.0 / 60.0);
    // The list is asked again after a frame has run, so this reads the plot's state following the
    // sale and not an earlier snapshot.
    EXPECT_TRUE(level.plots()[0].open) << "the plot takes a build again";
    // A campaign battle never overcharges.
    game::BasicTower* other = stage.build(1);
    ASSERT_NE(other, nullptr);
    const int before = level.battle().gold();
    level.on_overcharge_requested(*other);
    EXPECT_EQ(level.battle().gold(), before);
}

// The back request takes the first step that applies.
TEST(StageScreenBackTest, TheBackChainTakesTheFirstStepThatApplies) {
    // Each row puts a fresh stage into one state, sends a single back request and judges what is
    // left. The name is printed when a row fails.
    struct Case {
        const char* state;
        std::function<void(Stage&)> arrange;
        std::function<bool(Stage&)> after;
    };
    // The rows below capture this by reference, so it has to stay in scope for as long as they are
    // used.
    const auto menu_open = [](Stage& s) { return s.level->battle_menu()->is_open(); };
    // Only the first row expects the pause menu. The others also demand that it stays shut, so a
    // back request that closed something and then went on to open the menu would fail.
    const std::vector<Case> cases = {
        {"nothing open", [](Stage&) {}, menu_open},
        {"build menu open", [](Stage& s) { s.level->on_plot_clicked(*s.level->plots()[0].plot); },
         [&](Stage& s) { return !menu_of(s).visible() && !menu_open(s); }},
        {"a supply aimed", [](Stage& s) { s.level->battle_items()->choose("dynamite"); },
         [&](Stage& s) { return !s.level->supply_targeting() && !menu_open(s); }},
        {"the bomb's confirmation up", [](Stage& s) { s.level->battle_items()->confirm_bomb()->show(); },
         [&](Stage& s) { return !menu_open(s); }},
        {"an ability aimed", [](Stage& s) { s.level->player_abilities()->overlay()->show(); },
         [&](Stage& s) { return !s.level->player_abilities()->overlay()->visible() && !menu_open(s); }},
        {"the ability drawer open", [](Stage& s) { s.level->player_abilities()->ability_menu()->show(); },
         [&](Stage& s) { return !s.level->player_abilities()->ability_menu()->visible() && !menu_open(s); }},
        {"the supplies list unfolded", [](Stage& s) { s.level->battle_items()->toggle_items(); },
         [&](Stage& s) { return !s.level->battle_items()->item_list()->visible() && !menu_open(s); }},
        {"a tip card up", [](Stage& s) { s.services->tip_showing = true; },
         [&](Stage& s) { return !s.services->tip_showing && !menu_open(s); }},
        {"the pause menu open", [](Stage& s) { s.level->battle_menu()->open(); },
         [&](Stage& s) { return !menu_open(s) && !s.tree.paused(); }},
        {"the battle over", [](Stage& s) { s.level->battle().lose(); }, [&](Stage& s) { return !menu_open(s); }},
        {"the bomb pending", [](Stage& s) { s.level->battle().edit_state().nuclear_pending = true; },
         [&](Stage& s) { return !menu_open(s); }},
        {"a briefing open",
         [](Stage& s) {
             // The fake says the briefing was seen unless told otherwise, so the stage entered
             // without one. The flag is turned off first because the driver asks for it when told
             // to show the dialogue.
             s.services->seen_briefing = false;
             s.level->show_stage_dialogue();
         },
         [&](Stage& s) {
             // The dialogue leaves the tree only once a frame has run, so this row needs a step
             // before it looks for the node.
             s.run(1.0 / 60.0);
             return s.level->find_node("StageDialogue", false) == nullptr && !s.tree.paused() && !menu_open(s);
         }},
    };
    for (const Case& c : cases) {
        // A new stage for each row keeps one state from leaking into the next, since the order of
        // the steps is what is being tested.
        Stage stage(1);
        c.arrange(stage);
        stage.level->request_back();
        EXPECT_TRUE(c.after(stage)) << c.state;
    }
}

TEST(StageScreenScreenTest, ABattleScreenOpensFromThePauseMenuAndEndsThereOnItsButton) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    level.battle_menu()->open();
    ASSERT_TRUE(stage.tree.paused());
    auto screen = game::make_stand_in_screen("settings", "Settings", {});
    // The raw pointer is taken before the screen is moved away, so that the returned root can be
    // compared with it afterwards.
    game::StandInScreen* settings = screen.get();
    engine::Control* root = level.open_battle_screen(game::overlay_screen(std::move(screen)), "SettingsButton");
    ASSERT_EQ(root, settings);
    EXPECT_FALSE(level.battle_menu()->is_open());
    // The menu has closed but the tree is still paused, because the screen brings a hold of its
    // own. Without it the battle would run on behind the settings.
    EXPECT_TRUE(stage.tree.paused());
    ASSERT_NE(level.battle_settings(), nullptr);
    EXPECT_EQ(level.battle_settings()->layer(), 30);
    // A second screen is refused while one is open.
    EXPECT_EQ(
        level.open_battle_screen(game::overlay_screen(game::make_stand_in_screen("feedback", "Feedback", {})), ""),
        nullptr);
    // Back goes to the screen on top; it ends in the pause menu.
    stage.run(1.0 / 60.0);
    level.request_back();
    stage.run(1.0 / 60.0);
    // Both the driver's pointer and the tree are checked. Were the node gone with the pointer left
    // set, the driver would hold a dangling screen and go on refusing new ones.
    EXPECT_EQ(level.battle_settings(), nullptr);
    EXPECT_EQ(level.find_node("BattleSettings", false), nullptr);
    EXPECT_TRUE(level.battle_menu()->is_open());
    EXPECT_TRUE(stage.tree.paused());
}

TEST(StageScreenScreenTest, LeavingTheBattleWithAScreenOpenLeavesTheGameUnpaused) {
    Stage stage(1);
    ASSERT_NE(stage.level->open_battle_screen(
                  game::overlay_screen(game::make_stand_in_screen("settings", "Settings", {})), "SettingsButton"),
              nullptr);
    EXPECT_TRUE(stage.tree.paused());
    // Replacing the scene takes the driver away with its screen, so from here only the tree is
    // asked and stage.level must not be used.
    stage.tree.set_current_scene(std::make_unique<engine::Node>("Camp"));
    EXPECT_FALSE(stage.tree.paused());
}

// Pausing is counted, not switched. The count goes 1 for the menu, 1 for the screen that takes
// over, 2 with the outside hold, 1 once the battle has left and 0 after the release.
TEST(StageScreenScreenTest, EachPauseOwnerHoldsAndGivesBackOnlyItsOwnShare) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    level.battle_menu()->open();
    EXPECT_EQ(stage.tree.pause_hold_count(), 1) << "the menu's";
    ASSERT_NE(level.open_battle_screen(game::overlay_screen(game::make_stand_in_screen("settings", "Settings", {})),
                                       "SettingsButton"),
              nullptr);
    EXPECT_EQ(stage.tree.pause_hold_count(), 1) << "the menu gave its share back, the screen holds its own";
    // Something outside the battle holds the pause too; the battle leaving must not lift it.
    engine::PauseHold outside = stage.tree.hold_pause();
    stage.tree.set_current_scene(std::make_unique<engine::Node>("Camp"));
    EXPECT_EQ(stage.tree.pause_hold_count(), 1);
    EXPECT_TRUE(stage.tree.paused());
    outside.release();
    EXPECT_FALSE(stage.tree.paused());
}

TEST(StageScreenBriefingTest, TheBriefingShowsOnAFirstPlayAndRefusesBattleScreens) {
    // The flag has to be set in this callback, which runs before the driver enters. Set after
    // construction it would come too late, as the briefing opens on entry.
    Stage stage(1, [](StageScreen&, RecordingServices& s) { s.seen_briefing = false; });
    StageScreen& level = *stage.level;
    ASSERT_NE(level.find_node("StageDialogue", false), nullptr);
    EXPECT_TRUE(stage.tree.paused());
    const auto calls = stage.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "mark_stage_tutorial_seen 1"), calls.end());
    // No other battle screen is open here, so the null result comes from the briefing alone.
    EXPECT_EQ(level.open_battle_screen(game::overlay_screen(game::make_stand_in_screen("settings", "Settings", {})),
                                       "SettingsButton"),
              nullptr);
    EXPECT_EQ(level.battle_settings(), nullptr);
    // The pause menu does not open over it either, and the wave does not start.
    level.battle_menu()->open();
    EXPECT_FALSE(level.battle_menu()->is_open());
    level.battle().start_wave_now();
    EXPECT_FALSE(level.battle().state().wave_in_progress);
}

// Covers three reasons for silence: a stage that has no briefing (7), a level already completed
// (1) and a tree that something else has paused (2). Nothing may be recorded as seen in these
// cases, or the player would lose a briefing that never appeared.
TEST(StageScreenBriefingTest, NoBriefingIsShownOrRecordedWhereThereIsNone) {
    struct Case {
        int stage;
        bool completed;
        bool paused;
    } cases[] = {{7, false, false}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        Stage stage(c.stage, [&](StageScreen&, RecordingServices& s) {
            s.seen_briefing = false;
            s.completed = c.completed;
        });
        // Declared outside the branch so that the hold lasts through the frame and the checks
        // below, and after the stage so that it is destroyed before the tree it refers to.
        engine::PauseHold hold;
        if (c.paused) {
            // Stage 2 does have a briefing and opened it on entry, so it is removed first, and the
            // frame lets it go and give its pause back.
            stage.level->find_node("StageDialogue", false)->queue_free();
            stage.run(1.0 / 60.0);
            ASSERT_FALSE(stage.tree.paused());
            // Entering the stage already logged the mark for stage 2. Left in the log, that line
            // would be mistaken for one written by the second attempt.
            stage.log.clear();
            hold = stage.tree.hold_pause();
            stage.level->show_stage_dialogue();
        }
        stage.run(1.0 / 60.0);
        const auto calls = stage.calls();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "mark_stage_tutorial_seen " + std::to_string(c.stage)),
                  calls.end())
            << c.stage;
        EXPECT_EQ(stage.level->find_node("StageDialogue", false), nullptr) << c.stage;
    }
}

TEST(StageScreenBackTest, BackToMapAsksFirstAndTheAnswerLeavesForTheCamp) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    level.back_to_map();
    game::BattleMenu* menu = level.battle_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->is_open());
    EXPECT_TRUE(menu->question_shown());
    EXPECT_FALSE(level.level_over());
    // Emits the button's signal directly, with no input event. No frame runs before the checks
    // that follow, so ending the battle and lifting the pause must both happen within the signal.
    menu->confirmation()->find<engine::Button>("LeaveButton", false)->pressed.emit();
    EXPECT_TRUE(level.level_over());
    EXPECT_FALSE(stage.tree.paused());
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Left);
}

// The opening nameplate, the rank toast and the Start Wave button's shrink keep to real time:
// at 2x and 3x they take as long as at 1x.
TEST(StageScreenHudTest, TheNameplateTheRankToastAndTheStartButtonKeepRealTimeAtEverySpeed) {
    constexpr double FRAME = 1.0 / 60.0;
    // The fake reports motion effects as off by default, so they are turned on before the driver
    // enters for the timed fades measured here.
    const auto with_motion = [](StageScreen&, RecordingServices& s) { s.motion = true; };
    // The frames below are real time. At 3x the first 150 of them would be 7.5 s of game time,
    // past both the nameplate's 4 s and the toast's 6.5 s, so anything timed by the game clock
    // would already be gone.
    for (const double speed : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(speed);
        {
            Stage stage(16, with_motion);
            stage.tree.set_time_scale(speed);
            engine::Control* hud = stage.level->hud_layer();
            auto* plate = hud->get_node_as<engine::Control>("MapNameplate");
            ASSERT_NE(plate, nullptr);
            stage.run(FRAME, 150);  // 2.5 s
            EXPECT_TRUE(plate->visible());
            EXPECT_GT(plate->modulate().a, 0.99) << "the nameplate holds for 2.4 s after it arrives";
            EXPECT_NE(hud->get_node("RankUnlockToast"), nullptr);
            stage.run(FRAME, 102);  // 4.2 s
            EXPECT_FALSE(plate->visible()) << "gone after its 4 s";
            EXPECT_NE(hud->get_node("RankUnlockToast"), nullptr) << "the toast stays 6.5 s";
            // Brings the total to 492 frames, or 8.2 s, well past the toast's 6.5 s.
            stage.run(FRAME, 240);
            EXPECT_EQ(hud->get_node("RankUnlockToast"), nullptr);
        }
        {
            Stage stage(16, with_motion);
            stage.tree.set_time_scale(speed);
            stage.run(FRAME, 6);
            auto* button = stage.level->hud_layer()->find<engine::Button>("StartWaveButton", false);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->visible());
            stage.level->on_start_wave_button_pressed();
            // About 0.56 of the shrink has passed, hence the wide band for the alpha. On the game
            // clock 3x would make this 0.3 s and the button would already be hidden.
            stage.run(FRAME, 6);  // 0.1 s of its 0.18 s shrink
            EXPECT_TRUE(button->visible()) << "still shrinking";
            EXPECT_GT(button->modulate().a, 0.2);
            EXPECT_LT(button->modulate().a, 0.8) << "half faded";
            stage.run(FRAME, 12);
            EXPECT_FALSE(button->visible());
        }
    }
}

// Stage 16 appears both as a first play and as a replay, and stage 17 follows it, which shows that
// the toast needs both the right stage and a level not yet completed.
TEST(StageScreenHudTest, TheNameplateNamesTheStageAndTheRankToastComesOnlyWhereTheCapRises) {
    struct Case {
        int stage;
        bool replay;
        const char* zone_label_start;
        const char* rank;  // empty: no toast
    } cases[] = {
        {16, false, "STAGE 16  /  ", "RANK 4 UPGRADES UNLOCKED"},
        {16, true, "STAGE 16  /  ", ""},
        {17, false, "STAGE 17  /  ", ""},
        {7, false, "STAGE 07  /  ", ""},
        {1, false, "STAGE 01  /  ", ""},
    };
    for (const Case& c : cases) {
        Stage stage(c.stage, [&](StageScreen&, RecordingServices& s) { s.completed = c.replay; });
        engine::Control* hud = stage.level->hud_layer();
        auto* zone = hud->get_node_as<engine::Label>("MapNameplate/Content/ZoneLabel");
        ASSERT_NE(zone, nullptr) << c.stage;
        // Only the start is compared: the number is padded to two digits, so stage 7 reads 07, and
        // what comes after the slash is left open.
        EXPECT_TRUE(zone->text().starts_with(c.zone_label_start)) << zone->text();
        // The lookup gives null when there is no toast, so the missing node is itself the answer
        // for the cases that expect none.
        auto* rank = hud->get_node_as<engine::Label>("RankUnlockToast/Content/RankLabel");
        if (*c.rank) {
            ASSERT_NE(rank, nullptr) << c.stage;
            EXPECT_EQ(rank->text(), c.rank);
        } else {
            EXPECT_EQ(rank, nullptr) << c.stage << (c.replay ? " replay" : "");
        }
        // The nameplate plays its intro and then stays hidden; the toast goes.
        stage.run(0.1, 120);
        // The two end differently: the nameplate stays in the tree hidden, so its visibility is
        // asked, while the toast is removed and its lookup must give null.
        EXPECT_FALSE(hud->get_node_as<engine::Control>("MapNameplate")->visible()) << c.stage;
        EXPECT_EQ(hud->get_node("RankUnlockToast"), nullptr) << c.stage;
    }
}
