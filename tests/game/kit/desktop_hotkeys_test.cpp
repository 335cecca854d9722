/*
 * Puts a DesktopHotkeys node on a fake battle or camp screen, feeds it keys and compares what the
 * screen logged with what was expected. Most tests hand the keys straight to the node, press and
 * release together, and read two results: whether the key was consumed and what the screen did.
 * One test sends keys through the input router instead, to check who gets them first. Opening a
 * screen starts a fresh log, while the tree, settings and tips belong to the fixture and outlast
 * it. The last test covers the touch device check that decides whether there are hotkeys at all.
 */
#include "game/kit/desktop_hotkeys.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/text_edit.h"
#include "game/kit/panel_mover.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/services/mobile_display.h"
#include "game/services/profile_manager.h"
#include "game/support/screen_doubles.h"
#include "game/support/tips_fixture.h"
#include "support/temp_dir.h"

using namespace game;
using engine::KeyEvent;
using test_support::FakeBattle;
using test_support::FakeCamp;

namespace {

// Builds a first press, not a repeat; the matching release is made from it in tap.
KeyEvent key(std::int32_t code, engine::KeyModifiers mods = {}) { return KeyEvent(code, true, mods); }

class DesktopHotkeysTest : public test_support::TipsFixture {
public:
    // Keeps the tree paused for as long as it is held. It lives in the fixture because the table
    // entry that takes it returns before the keys are sent.
    engine::PauseHold hold;

    // Makes a new screen the current scene and adds the hotkeys to it. The pointer handed out is
    // borrowed, since the tree owns the screen; after another call, use the new pointer and not
    // the earlier one.
    template <class Screen>
    DesktopHotkeys& open(Screen*& out) {
        std::unique_ptr<Screen> s;
        // The battle's screen is handed the tips, as the game hands it its services.
        if constexpr (std::is_constructible_v<Screen, ScreenContext>) {
            // This branch is chosen at compile time, so a screen that cannot be built from a
            // context still compiles with the other one.
            ScreenContext context;
            context.tutorials = engine::NodeRef<TutorialManager>(tips);
            s = std::make_unique<Screen>(context);
        } else {
            s = std::make_unique<Screen>();
        }
        out = s.get();
        auto& screen = tree.set_current_scene(std::move(s));
        // The word template is needed because the screen's type depends on the template parameter;
        // without it the < would be read as a comparison.
        return screen.template add_child<DesktopHotkeys>(settings);
    }
    // Sends the press and the release; true when both were consumed.
    bool tap(DesktopHotkeys& hk, KeyEvent press) {
        // Copying the press keeps code and modifiers the same in the release. Both must get the
        // same answer: if only the press were consumed, other nodes would see a release for a key
        // that never went down.
        KeyEvent release = press;
        release.pressed = false;
        const bool a = hk.handle_key(press);
        const bool b = hk.handle_key(release);
        EXPECT_EQ(a, b) << press.key_text();
        return a;
    }
};

TEST_F(DesktopHotkeysTest, BattleKeysAndWhenTheyAct) {
    // The table's lambdas and the fake battles point at these two nodes, so they are declared
    // first and outlive every case.
    engine::Node plot("Plot1"), tower("Tower1");
    struct Case {
        const char* name;
        std::function<void(FakeBattle&)> arrange;
        KeyEvent press;
        // What the battle should have logged. An empty list means the key was taken but had
        // nothing to do. Build slots count from 0, so key 3 logs build 2.
        std::vector<std::string> log;
    } cases[] = {
        {"esc", {}, key(SDLK_ESCAPE), {"back"}},
        {"space", {}, key(' '), {"start_wave"}},
        {"space, wave button hidden", [](FakeBattle& b) { b.wave_ready = false; }, key(' '), {}},
        {"3 with a plot", [&](FakeBattle& b) { b.plot_ = &plot; }, key('3'), {"build 2"}},
        {"1 with nothing selected", {}, key('1'), {}},
        {"u", [&](FakeBattle& b) { b.tower_ = &tower; }, key('u'), {"upgrade Tower1"}},
        {"x", [&](FakeBattle& b) { b.tower_ = &tower; }, key('x'), {"sell Tower1"}},
        {"u without a tower", {}, key('u'), {}},
        {"o", [&](FakeBattle& b) { b.tower_ = &tower; }, key('o'), {"overcharge Tower1"}},
        {"shift+o in a campaign", {}, key('o', {.shift = true}), {}},
        {"shift+o in the Maelstrom", [](FakeBattle& b) { b.rift = true; }, key('o', {.shift = true}), {"surge 0"}},
        {"b in a campaign", {}, key('b'), {}},
        {"b in the Maelstrom", [](FakeBattle& b) { b.rift = true; }, key('b'), {"ledger"}},
        {"i", {}, key('i'), {"items"}},
        {"i in the Maelstrom", [](FakeBattle& b) { b.rift = true; }, key('i'), {}},
        {"a", {}, key('a'), {"abilities"}},
        {"m", {}, key('m'), {"map"}},
        {"aiming a supply", [](FakeBattle& b) { b.aiming_supply = true; }, key('m'), {}},
        {"aiming an ability: esc still backs",
         [](FakeBattle& b) { b.aiming_ability = true; },
         key(SDLK_ESCAPE),
         {"back"}},
    };
    // Every case opens its own battle, so no flag or log entry carries over to the next.
    for (const Case& c : cases) {
        FakeBattle* battle = nullptr;
        DesktopHotkeys& hk = open(battle);
        // Many rows leave this empty, and calling an empty std::function throws.
        if (c.arrange) c.arrange(*battle);
        // Expected for every row, even those that do nothing: a key the battle knows is consumed
        // although it cannot act right now, for example u with no tower selected.
        EXPECT_TRUE(tap(hk, c.press)) << c.name;
        EXPECT_EQ(battle->log, c.log) << c.name;
    }
}

// A focused button would normally take Space as a click, and Tab would move the focus. Here the
// battle must get both keys, the button no press, and the focus must stay where it was.
TEST(DesktopHotkeysRoutingTest, SpaceAndTabReachTheHotkeysBeforeAFocusedButton) {
    engine::SceneTree tree;
    auto& router = tree.root().add_child<engine::InputRouter>();
    auto& gui = tree.root().add_child<engine::Gui>();
    gui.attach_input_router(&router);
    gui.set_viewport_size({1920, 1080});
    MemoryUiSettings settings;
    ScreenContext context;
    context.input = engine::NodeRef<engine::InputRouter>(router);
    // A cast to a reference throws if the scene is of another type, so the test cannot go on with
    // a wrong object.
    auto& battle = dynamic_cast<FakeBattle&>(tree.set_current_scene(std::make_unique<FakeBattle>(context)));
    engine::Node plot("Plot1");
    // One open plot gives Tab something to select, which is how its arrival shows in the log.
    battle.plot_list = {{&plot, nullptr, true}};
    auto& menu = battle.add_child<engine::Button>("Menu");
    menu.set_rect({10, 10, 100, 40});
    menu.set_focus_mode(engine::FocusMode::All);
    int menu_presses = 0;
    menu.pressed.connect([&] { ++menu_presses; });
    battle.add_child<DesktopHotkeys>(settings);
    menu.grab_focus();
    // The casts give both codes one type, which the braced list needs for its element type to be
    // deduced.
    for (std::int32_t code : {static_cast<std::int32_t>(' '), static_cast<std::int32_t>(SDLK_TAB)}) {
        tree.push_input(std::make_unique<KeyEvent>(code, true));
        tree.push_input(std::make_unique<KeyEvent>(code, false));
    }
    tree.step(1.0 / 60);
    EXPECT_EQ(battle.log, (std::vector<std::string>{"start_wave", "plot Plot1"}));
    EXPECT_EQ(menu_presses, 0);
    EXPECT_EQ(gui.focus_owner(), &menu);
}

TEST_F(DesktopHotkeysTest, FFlipsTheSpeedToggle) {
    FakeBattle* battle = nullptr;
    DesktopHotkeys& hk = open(battle);
    // Each tap is a press and a release, so this also shows that only one of them flips the
    // toggle: if both did, it would be back where it started.
    tap(hk, key('f'));
    EXPECT_TRUE(battle->speed.is_pressed());
    tap(hk, key('f'));
    EXPECT_FALSE(battle->speed.is_pressed());
}

// The other side of the battle key table: keys that are not the battle's are left for someone
// else, both press and release. A modifier makes u or Esc a different key, while shift+o has a
// meaning of its own. Key 5 works in the camp but not here.
TEST_F(DesktopHotkeysTest, KeysThatPassThrough) {
    FakeBattle* battle = nullptr;
    DesktopHotkeys& hk = open(battle);
    struct Case {
        const char* name;
        KeyEvent press;
    } cases[] = {
        {"alt+enter", key(SDLK_RETURN, {.alt = true})},
        {"ctrl+u", key('u', {.ctrl = true})},
        {"meta+esc", key(SDLK_ESCAPE, {.meta = true})},
        {"shift+u", key('u', {.shift = true})},
        {"shift+esc", key(SDLK_ESCAPE, {.shift = true})},
        {"q", key('q')},
        {"5 in battle", key('5')},
    };
    for (const Case& c : cases) EXPECT_FALSE(tap(hk, c.press)) << c.name;
    // All cases share one battle, so a single check at the end covers them: none may have logged
    // anything.
    EXPECT_TRUE(battle->log.empty());
}

// In these states the keys are not even consumed, unlike a known key with nothing to do, so
// whatever has taken over can still receive them.
TEST_F(DesktopHotkeysTest, StandsDownWhileTheGameCannotTakeKeys) {
    struct Case {
        const char* name;
        // Takes the fixture as well as the battle, because the pause and the developer menu sit
        // outside the battle's screen.
        std::function<void(DesktopHotkeysTest&, FakeBattle&)> arrange;
    } cases[] = {
        {"battle over", [](DesktopHotkeysTest&, FakeBattle& b) { b.over = true; }},
        {"nuclear strike pending", [](DesktopHotkeysTest&, FakeBattle& b) { b.nuclear = true; }},
        {"bomb confirmation up", [](DesktopHotkeysTest&, FakeBattle& b) { b.confirming = true; }},
        {"paused", [](DesktopHotkeysTest& t, FakeBattle&) { t.hold = t.tree.hold_pause(); }},
        {"developer menu open",
         [](DesktopHotkeysTest& t, FakeBattle&) { t.tree.root().add_child<test_support::FakeDevMenu>().open = true; }},
        {"text field focused",
         [](DesktopHotkeysTest&, FakeBattle& b) {
             auto& field = b.add_child<engine::LineEdit>();
             field.set_focus_mode(engine::FocusMode::All);
             field.grab_focus();
         }},
        {"many-line text field focused",
         [](DesktopHotkeysTest&, FakeBattle& b) {
             auto& field = b.add_child<engine::TextEdit>();
             field.set_focus_mode(engine::FocusMode::All);
             field.grab_focus();
         }},
    };
    for (const Case& c : cases) {
        FakeBattle* battle = nullptr;
        DesktopHotkeys& hk = open(battle);
        c.arrange(*this, *battle);
        EXPECT_FALSE(tap(hk, key(' '))) << c.name;
        // Esc is tried as well as Space because it is the more stubborn key: it still goes back
        // while an ability is being aimed.
        EXPECT_FALSE(tap(hk, key(SDLK_ESCAPE))) << c.name;
        EXPECT_TRUE(battle->log.empty()) << c.name;
        // The pause and the developer menu are not part of the battle's scene, so opening the next
        // battle would not end them, and the next case would pass for the wrong reason. In the
        // other cases there is nothing to undo.
        hold.release();
        if (auto* dev = tree.root().find_node("DevMenu", false)) tree.root().remove_child(*dev);
    }
}

TEST_F(DesktopHotkeysTest, EscClosesTheTipThenTheGuideThenGoesBack) {
    FakeBattle* battle = nullptr;
    DesktopHotkeys& hk = open(battle);
    // The tip has to be really up, or the first Esc would have nothing to close and the steps
    // below would shift by one.
    ASSERT_NE(tips.tip("fb_plot", TipTarget::rect({100, 100, 50, 50}), "Build here."), nullptr);
    tap(hk, key('h'));
    ASSERT_TRUE(hk.help_panel()->visible());

    // Each Esc closes one thing only: the first takes the tip and leaves the guide open.
    tap(hk, key(SDLK_ESCAPE));
    EXPECT_FALSE(tips.busy());
    EXPECT_TRUE(hk.help_panel()->visible());
    tap(hk, key(' '));  // the guide is open: no wave starts, the battle runs on
    tap(hk, key(SDLK_ESCAPE));
    EXPECT_FALSE(hk.help_panel()->visible());
    // Covers the Space and both earlier Escs at once: none of them got through to the battle.
    EXPECT_TRUE(battle->log.empty());
    tap(hk, key(SDLK_ESCAPE));
    EXPECT_EQ(battle->log, std::vector<std::string>{"back"});
}

TEST_F(DesktopHotkeysTest, RepeatsAreConsumedButDoNothing) {
    FakeBattle* battle = nullptr;
    DesktopHotkeys& hk = open(battle);
    // The last argument marks a repeat, as sent while a key is held down. Acting on it would call
    // one wave after another; letting it pass would give it to other nodes.
    EXPECT_TRUE(hk.handle_key(KeyEvent(' ', true, {}, true)));
    EXPECT_TRUE(battle->log.empty());
}

// Tab goes round the plots that are open and the towers that stand, in list order, and starts from
// whatever the battle has selected.
TEST_F(DesktopHotkeysTest, TabCyclesOverOpenPlotsAndTowers) {
    engine::Node p1("Plot1"), p2("Plot2"), p3("Plot3"), t2("Tower2"), hidden("Hidden");
    FakeBattle* battle = nullptr;
    DesktopHotkeys& hk = open(battle);
    EXPECT_TRUE(tap(hk, key(SDLK_TAB)));  // no plots: nothing
    EXPECT_TRUE(battle->log.empty());

    // Each entry is a plot, its tower if any, and whether the plot is open. Hidden has neither a
    // tower nor an open plot and is skipped, so the round is Plot1, Tower2, Plot3, and the fourth
    // Tab is back at Plot1.
    battle->plot_list = {{&p1, nullptr, true}, {&p2, &t2, false}, {&hidden, nullptr, false}, {&p3, nullptr, true}};
    for (int i = 0; i < 4; ++i) tap(hk, key(SDLK_TAB));
    EXPECT_EQ(battle->log, (std::vector<std::string>{"plot Plot1", "tower Tower2", "plot Plot3", "plot Plot1"}));

    battle->log.clear();
    // Clearing both selections is enough to start over, because the position comes from the battle
    // and not from a counter in the hotkeys.
    battle->plot_ = nullptr;
    battle->tower_ = nullptr;
    tap(hk, key(SDLK_TAB, {.shift = true}));  // from nothing: the last one
    tap(hk, key(SDLK_TAB, {.shift = true}));
    EXPECT_EQ(battle->log, (std::vector<std::string>{"plot Plot3", "tower Tower2"}));

    battle->log.clear();
    // The round has one stop and the battle is already on it. The key is pressed but nothing is
    // selected again.
    battle->plot_list = {{&p1, nullptr, true}};
    battle->plot_ = &p1;
    battle->tower_ = nullptr;
    tap(hk, key(SDLK_TAB));  // the only choice is already selected
    EXPECT_TRUE(battle->log.empty());
}

TEST_F(DesktopHotkeysTest, CampKeys) {
    FakeCamp* camp = nullptr;
    DesktopHotkeys& hk = open(camp);
    // The code of a letter or digit key is its character value, so the characters can be used as
    // codes directly.
    for (char c : std::string("123456m")) EXPECT_TRUE(tap(hk, key(c)));
    EXPECT_TRUE(tap(hk, key(SDLK_ESCAPE)));
    // Space and u belong to the battle only; in the camp they pass through.
    EXPECT_FALSE(tap(hk, key(' ')));
    EXPECT_FALSE(tap(hk, key('u')));
    // Seven keys and Esc give eight entries: 6 and Esc both log back.
    EXPECT_EQ(camp->log, (std::vector<std::string>{"shop", "skills", "encyclopedia", "settings", "achievements", "back",
                                                   "menu", "back"}));
    auto* help = hk.help_button();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->visible());
    EXPECT_EQ(help->tooltip_text(), "Keyboard controls (H)");
    // The button is 56 px square and sits 10 px above the bottom of a 1080 px high screen, so its
    // top is at 1014.
    EXPECT_EQ(help->global_rect(), engine::Rect2(22, 1080 - 10 - 56, 56, 56));
    // Clicking the button opens the same panel that the H key does.
    help->pressed.emit();
    EXPECT_TRUE(hk.help_panel()->visible());
    EXPECT_EQ(hk.help_panel()->find<engine::Label>("Keys")->text(),
              "H   This guide\n1   Shop\n2   Skills\n3   Encyclopedia\n4   Settings\n5   Achievements\n"
              "6   Back to main menu\nM   Show / hide bottom menu\n"
              "Esc   Close a tip first; otherwise back to main menu");
}

TEST_F(DesktopHotkeysTest, GuideIsAMovablePanelWithTheBattleKeys) {
    FakeBattle* battle = nullptr;
    DesktopHotkeys& hk = open(battle);
    tree.step(1.0 / 60);
    EXPECT_EQ(hk.layer(), 15);
    // Only the camp shows the button; in battle the guide is reached by key.
    EXPECT_FALSE(hk.help_button()->visible());
    EXPECT_FALSE(hk.help_panel()->visible());
    EXPECT_EQ(hk.mover()->panel_id(), "field_guide");
    EXPECT_EQ(hk.help_panel()->position(), engine::Vec2(560, 210));
    EXPECT_NE(hk.help_panel()->find_node("ResizeGrip"), nullptr);
    const std::string keys = hk.help_panel()->find<engine::Label>("Keys")->text();
    EXPECT_EQ(keys, DesktopHotkeys::battle_keys(false));
    // The last line has no line break after it, so sixteen lines hold fifteen.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), '\n'), 15);  // sixteen lines, two of them empty
    // With true, the list gets a blank line and the two overcharge keys at its end; the battle
    // opened above is no Maelstrom and shows the list without them.
    EXPECT_TRUE(DesktopHotkeys::battle_keys(true).ends_with(
        "\n\nO   Overcharge selected tower\nShift+O   Overcharge the picked group (or every ready tower)"));
}

TEST_F(DesktopHotkeysTest, TouchDevicesGetNoHotkeys) {
    // An ordinary build on a touch screen already counts as a touch device.
    tree.root().add_child<MobileDisplay>(engine::BuildFeatures{}, true);
    EXPECT_FALSE(DesktopHotkeys::enabled(tree.root()));
    FakeCamp* camp = nullptr;
    // The returned reference is dropped on purpose: on a touch device the hotkeys node does not
    // stay, and after the step below it can no longer be found under the screen.
    open(camp);
    tree.step(1.0 / 60);
    EXPECT_EQ(camp->find_node("DesktopHotkeys", false), nullptr);
}

TEST(MobileDisplayTest, TouchDeviceSetsTheWindowOnceAtStart) {
    struct Case {
        // The first two are what the device reports and the third is the expected verdict: either
        // one alone is enough to make it a touch device.
        bool mobile_build, touch_screen, touch;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        // A fresh tree for each case, because the check finds the display through the root and an
        // earlier one would answer for the next.
        engine::SceneTree tree;
        engine::BuildFeatures f;
        f.mobile = c.mobile_build;
        int calls = 0;
        bool kept = false;
        engine::Color clear;
        // Stands in for the real window and counts the calls. The checks follow without a step, so
        // the call has to come while the node is being added.
        tree.root().add_child<MobileDisplay>(f, c.touch_screen, [&](bool keep, engine::Color colour) {
            ++calls;
            kept = keep;
            clear = colour;
        });
        EXPECT_EQ(calls, c.touch ? 1 : 0);
        // Keyboard features are the exact opposite of the touch verdict.
        EXPECT_EQ(MobileDisplay::keyboard_features(tree.root()), !c.touch);
        if (c.touch) {
            EXPECT_TRUE(kept);
            EXPECT_EQ(clear, engine::Color::black());
        }
    }
}

}  // namespace
