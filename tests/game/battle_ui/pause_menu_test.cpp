// The pause menu over a small battle: what it lists, when it refuses to open, the return
// question and the steps back, the side screens, and the pause it must never leave behind.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/support/battle_ui_fixture.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/services/screen_switcher.h"

using namespace game;

namespace {

// Starts every test with a battle and a finished menu. A test that calls start_battle() replaces
// the level, and the menu with it, so it must call make_menu() before using the menu again.
class PauseMenuTest : public test_support::BattleUiFixture {
protected:
    explicit PauseMenuTest(bool touch = false) : BattleUiFixture(touch) { make_menu(); }

    // Adds a menu to the current level, connects it to the battle and its hooks, and lets one step
    // pass before a test uses it. The member pointer is moved to the new menu.
    BattleMenu& make_menu() {
        menu = &level->add_child<BattleMenu>(services->screens().context().input);
        menu->setup(*level->battle, level->menu_hooks());
        step();
        return *menu;
    }
    // Gives null when the list has no such button, which the tests use to check that a row is left
    // out.
    engine::Button* row(const char* name) const { return menu->column()->find<engine::Button>(name, false); }
    // Lists the children in display order, headings and separator included, so a whole layout can
    // be compared at once.
    std::vector<std::string> rows() const {
        std::vector<std::string> names;
        for (const auto& c : menu->column()->children()) names.push_back(c->name());
        return names;
    }

    // Owned by the level and stale as soon as that level is replaced.
    BattleMenu* menu = nullptr;
};

class TouchPauseMenuTest : public PauseMenuTest {
protected:
    // The touch setting has to go through the constructor, because the menu is already built
    // there.
    TouchPauseMenuTest() : PauseMenuTest(true) {}
};

TEST_F(PauseMenuTest, ReturnQuestionThenListThenClosedWithTheFocusAtEachStep) {
    ASSERT_FALSE(menu->is_open());
    click(*level->hud_layer().find<engine::Control>("MenuButton"));
    ASSERT_TRUE(menu->is_open());
    EXPECT_TRUE(tree.paused());
    EXPECT_EQ(focused(), "ResumeButton");
    // Closed again so that the question is next reached straight from the battle, without the list
    // before it.
    menu->close();

    menu->confirm_return();  // as M does
    ASSERT_TRUE(menu->question_shown());
    EXPECT_TRUE(tree.paused());
    EXPECT_FALSE(menu->menu_button()->visible());
    EXPECT_EQ(menu->detail()->text(), BattleMenu::DEFAULT_DETAIL);
    step();
    EXPECT_EQ(focused(), "StayButton");

    // Esc goes back one level at a time: from the question to the list, with the focus on the row
    // that leads to the question, then from the list to the battle. The pause ends at the second
    // step.
    key(SDLK_ESCAPE);
    EXPECT_TRUE(menu->is_open());
    EXPECT_FALSE(menu->question_shown());
    EXPECT_EQ(focused(), "BackToMapButton");

    key(SDLK_ESCAPE, {.shift = true}, true);  // a held Esc with Shift steps back as well
    EXPECT_FALSE(menu->is_open());
    EXPECT_FALSE(tree.paused());
    EXPECT_TRUE(menu->menu_button()->visible());
    EXPECT_EQ(focused(), "MenuButton");

    // The question's own buttons: stay resumes, leave asks the battle to go.
    menu->confirm_return();
    step();
    click(*menu->confirmation()->find<engine::Button>("StayButton", false));
    EXPECT_FALSE(menu->is_open());
    EXPECT_FALSE(tree.paused());
    menu->confirm_return();
    step();
    click(*menu->confirmation()->find<engine::Button>("LeaveButton", false));
    // The menu just passes the request on; the level's log shows that it arrived.
    EXPECT_EQ(level->log.back(), "leave");
}

TEST_F(PauseMenuTest, RowsFollowTheStageAndTheKindOfBattle) {
    // Advice appears for stages 1 to 5 and stops at 6, outside the Maelstrom. Stage 1 inside it
    // swaps the advice row for the boons row.
    const struct Case {
        int stage;
        bool maelstrom;
        bool advice, boons;
    } cases[] = {
        {1, false, true, false},  {3, false, true, false},   {5, false, true, false},
        {6, false, false, false}, {12, false, false, false}, {1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.maelstrom ? " in the Maelstrom" : ""));
        start_battle(c.stage, c.maelstrom);
        make_menu();
        EXPECT_EQ(row("RowanAdviceButton") != nullptr, c.advice);
        EXPECT_EQ(row("BoonsButton") != nullptr, c.boons);
        EXPECT_NE(row("GuideButton"), nullptr) << "keyboard features are on";
        EXPECT_EQ(row("GuideButton")->text(), "Field Guide  ·  H");
    }
    // The whole list in order, the driver's two buttons taken out of its HUD into it.
    start_battle(2);
    // Set before the menu is made so that the title line can show it; the battle started further
    // down has no title and gets the default text.
    level->title = "The Mill Road";
    make_menu();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Heading", "TitleLine", "ResumeButton", "SectionBATTLE",
                                                "RowanAdviceButton", "GuideButton", "SectionCODEX", "BestiaryButton",
                                                "AchievementsButton", "RankingsButton", "SectionGAME", "SettingsButton",
                                                "FeedbackButton", "Separator", "BackToMapButton"}));
    EXPECT_EQ(menu->column()->find<engine::Label>("TitleLine", false)->text(), "The Mill Road");
    // The button is now a row of the menu, so the HUD must no longer hold it.
    EXPECT_EQ(level->hud_layer().find<engine::Node>("SettingsButton", false), nullptr);
    EXPECT_EQ(row("BackToMapButton")->tooltip_text(), "Leave this battle and return to the stage map");
    start_battle(2);
    make_menu();
    EXPECT_EQ(menu->column()->find<engine::Label>("TitleLine", false)->text(), "Defend the Road");
}

TEST_F(TouchPauseMenuTest, NoFieldGuideRowOnATouchDevice) {
    EXPECT_EQ(row("GuideButton"), nullptr);
    EXPECT_NE(row("ResumeButton"), nullptr);
}

TEST_F(PauseMenuTest, RefusesWhileTheBattleIsOverDuringANuclearOrWhilePausedByAnother) {
    // Each case sets one obstacle alone, so a failure points to the check that let the menu open.
    const struct Case {
        const char* what;
        bool over, nuclear, paused;
    } cases[] = {{"battle over", true, false, false},
                 {"nuclear pending", false, true, false},
                 {"paused by the briefing", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_battle(1);
        make_menu();
        if (c.over) level->battle->leave();
        if (c.nuclear) level->launch_nuclear();
        // Confirms that the battle is in the intended state and in no other, or the refusals below
        // could pass for the wrong reason.
        ASSERT_EQ(level->battle->state().level_over, c.over);
        ASSERT_EQ(level->battle->state().nuclear_pending, c.nuclear);
        // Counted after the preparation, since that may write to the log too; what matters is that
        // the refused calls add nothing.
        const std::size_t asked = level->log.size();
        // A default-made hold pauses nothing. The real one stands for another owner of the pause
        // and is kept until after the check that the menu neither added nor lifted one.
        engine::PauseHold hold = c.paused ? tree.hold_pause() : engine::PauseHold();
        menu->open();
        EXPECT_FALSE(menu->is_open());
        menu->confirm_return();
        EXPECT_FALSE(menu->is_open());
        click(*menu->menu_button());
        EXPECT_FALSE(menu->is_open());
        EXPECT_EQ(tree.paused(), c.paused) << "a refusal leaves the pause as it was";
        hold.release();
        EXPECT_EQ(level->log.size(), asked) << "nothing was asked of the battle";
    }
}

TEST_F(PauseMenuTest, OpeningClearsTheFieldAndHidesTheGuideWhichItsRowShowsAgain) {
    // Added after the menu was set up, so the menu has to find the hotkeys at the time it opens.
    auto& hotkeys = level->add_child<DesktopHotkeys>(services->ui_settings());
    step();
    hotkeys.toggle_help();
    level->set_tower_card_open(true);
    menu->open();
    // Compares the whole log: opening asks the battle for this one thing and nothing more.
    EXPECT_EQ(level->log, std::vector<std::string>{"close_field_panels"});
    EXPECT_FALSE(level->tower_card()->visible());
    EXPECT_FALSE(hotkeys.help_panel()->visible());

    click(*row("GuideButton"));
    EXPECT_FALSE(menu->is_open());
    EXPECT_TRUE(hotkeys.help_panel()->visible());

    menu->open();
    click(*row("RowanAdviceButton"));
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(level->log.back(), "stage_dialogue");

    // A press on the shade, outside the panel, steps back.
    menu->confirm_return();
    step();
    // The same spot is pressed twice: first the question gives way to the list, then the list
    // closes.
    click({1500, 900});
    EXPECT_TRUE(menu->is_open());
    EXPECT_FALSE(menu->question_shown());
    click({1500, 900});
    EXPECT_FALSE(menu->is_open());
}

TEST_F(PauseMenuTest, SideScreensOpenOverThePausedBattleAndBringTheMenuBackFocused) {
    for (const char* button : {"BestiaryButton", "FeedbackButton", "AchievementsButton", "RankingsButton"}) {
        SCOPED_TRACE(button);
        menu->open();
        click(*row(button));
        ASSERT_NE(level->overlay(), nullptr);
        EXPECT_FALSE(menu->is_open()) << "the menu closes under the side screen";
        // The menu is closed by now, so the pause has to be kept up across the change from menu to
        // side screen.
        EXPECT_TRUE(tree.paused());
        step();
        if (std::string(button) == "BestiaryButton" || std::string(button) == "FeedbackButton") {
            EXPECT_EQ(focused(), "BackButton");
        }

        // Going back removes the overlay and reopens the menu with the focus on the row that was
        // used, so a keyboard player carries on from there.
        click(*level->overlay()->find<engine::Button>("BackButton"));
        step();
        EXPECT_EQ(level->overlay(), nullptr);
        ASSERT_TRUE(menu->is_open()) << "the battle reopens the menu";
        EXPECT_EQ(focused(), button);
        // The next pass must open the menu from its closed state.
        menu->close();
    }
    // Entry 0 is the close_field_panels request from the first opening; entry 1 is the first side
    // screen asked for.
    EXPECT_EQ(level->log[1], "screen encyclopedia");

    // A refused side screen leaves the menu open.
    level->refuse_screens = true;
    menu->open();
    click(*row("BestiaryButton"));
    EXPECT_TRUE(menu->is_open());
    EXPECT_EQ(level->overlay(), nullptr);
}

TEST_F(PauseMenuTest, TheMaelstromsWarningIsReadAfreshEachTimeTheQuestionOpens) {
    start_battle(1, true);
    level->warning = "Your descent is saved at wave 7.";
    make_menu();
    menu->confirm_return();
    EXPECT_EQ(menu->detail()->text(), "Your descent is saved at wave 7.");
    menu->close();
    // Changed without a new setup, so a text stored when the menu was made would still say wave 7.
    level->warning = "Your descent is saved at wave 8.";
    menu->confirm_return();
    EXPECT_EQ(menu->detail()->text(), "Your descent is saved at wave 8.");
    // Steps back from the question to the list, where the boons row can be clicked.
    menu->dismiss();
    ASSERT_NE(row("BoonsButton"), nullptr);
    click(*row("BoonsButton"));
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(level->log.back(), "boon_ledger");
}

TEST_F(PauseMenuTest, AMenuFreedWhileOpenLeavesTheBattleUnpaused) {
    menu->open();
    ASSERT_TRUE(tree.paused());
    // Nothing calls close() here, so the pause has to be released by the menu's own destruction.
    // The menu pointer is stale afterwards, which is why the tree alone is checked.
    start_battle(2);  // the battle scene is replaced with its menu open
    step();
    EXPECT_FALSE(tree.paused());
}

}  // namespace
