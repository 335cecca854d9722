/*
 * Runs the tutorial tips against a scene tree stepped by hand and a user directory on disk, from
 * the request for a tip to its closing and the record that it was seen. Most tests share a fixture
 * that collects the shown and dismissed signals in lists, and a test steps frames between actions
 * because closing, fading and target checks happen over time. At most one tip is active, and an id
 * recorded as seen is refused later, so tests that loop over cases must close the old tip and use
 * new ids or clear the record. One test builds its own tree to send real mouse input through the
 * router and the gui.
 */
#include "game/kit/tutorial_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/content.h"
#include "engine/io/json_store.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/ui_settings.h"
#include "game/services/profile_manager.h"
#include "game/support/screen_doubles.h"
#include "game/support/tips_fixture.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

class TutorialManagerTest : public test_support::TipsFixture {
public:
    TutorialManagerTest() {
        tips.set_tool_run(true);  // tests run without a display, and the fixture asks for tips all the same
        auto screen = std::make_unique<engine::Control>("Screen");
        // The tree owns the screen and screen_ merely points at it, so the pointer holds only
        // while this stays the current scene.
        screen_ = &tree.set_current_scene(std::move(screen));
        tips.tip_shown.connect([this](const std::string& id) { shown.push_back(id); });
        // Id and reason are joined into one string, such as "fb_plot:completed", so one list
        // comparison checks both of them and the order of closing.
        tips.tip_dismissed.connect(
            [this](const std::string& id, const std::string& reason) { closed.push_back(id + ":" + reason); });
    }
    // Steps of 1/60 s make time exact: frames(30) is half a second, which the tests use to let a
    // dismissed card fade out and be removed.
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60);
    }
    // Asks for a tip at a fixed rectangle, so no target node can vanish under it. The result is
    // null when the manager refuses the tip.
    TipCallout* show(const std::string& id, TipOptions options = {}) {
        return tips.tip(id, TipTarget::rect({900, 500, 120, 60}), "Build here.", std::move(options));
    }
    // Reads the file back from the user directory, so a check on it covers what was really saved
    // and not what the manager holds in memory.
    nlohmann::json file(const std::string& rel) { return engine::read_json_object(user, rel, "test").object; }

    engine::Node* screen_ = nullptr;
    std::vector<std::string> shown;
    std::vector<std::string> closed;
};

TEST_F(TutorialManagerTest, RefusedTipsShowAndRecordNothing) {
    struct Case {
        const char* why;
        // Brings about the one condition that must make the manager refuse "fb_plot". Everything
        // else is put back to a state that allows tips before it runs.
        std::function<void(TutorialManagerTest&)> arrange;
    } cases[] = {
        {"seen", [](TutorialManagerTest& t) { t.tips.mark_seen("fb_plot"); }},
        {"busy", [](TutorialManagerTest& t) { ASSERT_NE(t.show("fb_buy"), nullptr); }},
        {"tips off", [](TutorialManagerTest& t) { t.settings.tips = false; }},
        {"tool run", [](TutorialManagerTest& t) { t.tips.force_enabled = false; }},
    };
    for (const Case& c : cases) {
        tips.seen.clear();
        settings.tips = true;
        tips.force_enabled = true;
        // The "busy" case leaves "fb_buy" open. Without this call and the frames after it, the
        // next case would be refused for that reason and not for its own.
        tips.dismiss_active();
        frames(20);
        c.arrange(*this);
        // The snapshots come after arrange, because arranging may itself mark or show a tip. What
        // is compared is then the effect of the refused request alone.
        const auto seen_before = tips.seen;
        const std::size_t shown_before = shown.size();
        EXPECT_EQ(show("fb_plot"), nullptr) << c.why;
        EXPECT_EQ(tips.seen, seen_before) << c.why;
        EXPECT_EQ(shown.size(), shown_before) << c.why;
    }
}

TEST_F(TutorialManagerTest, TwoTipsInOneFrameShowTheFirstAndAFadingCardMakesRoom) {
    TipCallout* first = show("fb_plot");
    ASSERT_NE(first, nullptr);
    // The second request in the same frame is refused, not queued: "fb_buy" is missing from the
    // shown list at the end.
    EXPECT_EQ(show("fb_buy"), nullptr);
    EXPECT_TRUE(tips.busy());
    EXPECT_EQ(tips.active_id(), "fb_plot");
    EXPECT_EQ(first->name(), "TipCallout");
    EXPECT_EQ(first->parent()->name(), "TipLayer");
    EXPECT_EQ(first->parent()->parent(), screen_);

    frames(2);
    // Dismissing frees the place at once, although the card is still on the screen. That is why
    // busy() is already false before another frame has run.
    EXPECT_TRUE(tips.dismiss_active("completed"));
    EXPECT_FALSE(tips.busy());
    EXPECT_NE(show("fb_inspect"), nullptr);  // while the first one still fades
    frames(30);
    EXPECT_EQ(closed, std::vector<std::string>{"fb_plot:completed"});
    EXPECT_EQ(shown, (std::vector<std::string>{"fb_plot", "fb_inspect"}));
    // Each card gets a "TipLayer" of its own under the screen. After the fade the second tip's
    // layer must be the first and sole child.
    EXPECT_EQ(screen_->find_node("TipLayer", false), screen_->child(0));
    EXPECT_EQ(screen_->child_count(), 1u);  // the first layer went with its card
}

TEST_F(TutorialManagerTest, UnmarkedTipComesBackUntilTheCallerRecordsIt) {
    TipOptions once;
    // With mark off, neither showing nor closing the tip records it, so the same id can be shown
    // again until the caller marks it.
    once.mark = false;
    ASSERT_NE(show("battle_break", once), nullptr);
    EXPECT_FALSE(tips.has_seen("battle_break"));
    frames(2);
    tips.dismiss_active();
    frames(30);
    EXPECT_FALSE(tips.has_seen("battle_break"));
    EXPECT_NE(show("battle_break", once), nullptr);

    tips.dismiss_active();
    frames(30);
    ASSERT_NE(show("battle_menu"), nullptr);  // marked on showing, saved at once
    // The whole file is compared, so this also proves that "battle_break", shown twice unmarked,
    // was never written.
    EXPECT_EQ(file("tutorial.json"), (nlohmann::json{{"seen", {{"battle_menu", true}}}}));
}

TEST_F(TutorialManagerTest, ProfileTipsFollowTheProfileAndDeviceTipsTheDevice) {
    tips.mark_seen("camp_march");
    // The "device:" prefix decides where an id is recorded: with it in the device settings,
    // without it in the tutorial file of the selected profile.
    tips.mark_seen("device:profile_difficulty");
    // Selecting a profile swaps in that profile's own seen set, so "camp_march" is new again while
    // the device tip stays seen.
    ASSERT_TRUE(profiles.select_profile(2, "Second"));
    EXPECT_FALSE(tips.has_seen("camp_march"));
    EXPECT_TRUE(tips.has_seen("device:profile_difficulty"));
    EXPECT_EQ(show("device:profile_difficulty"), nullptr);
    EXPECT_NE(show("camp_march"), nullptr);
    EXPECT_TRUE(user.exists("profile_2_tutorial.json"));

    // Going back reloads the first profile's record, which shows that marking "camp_march" under
    // the second one did not replace it.
    ASSERT_TRUE(profiles.select_profile(1, "First"));
    EXPECT_TRUE(tips.has_seen("camp_march"));
    // "*" covers profile tips only.
    tips.seen = {{"*", true}};
    EXPECT_TRUE(tips.has_seen("anything"));
    // The "*" entry is still set at this point, so the device tip turning unseen shows that it
    // does not reach ids with the prefix.
    settings.device_tips.clear();
    EXPECT_FALSE(tips.has_seen("device:profile_difficulty"));
}

TEST_F(TutorialManagerTest, VeteranProfileWithoutATutorialFileSeesNoProfileTips) {
    // The save must exist before the profile is selected, because selecting is what loads the
    // tips. Progress without a tutorial file then counts as having seen all profile tips.
    ASSERT_TRUE(user.write_atomic("profile_3_save_data.json", R"({"highest_unlocked_level": 7})"));
    ASSERT_TRUE(profiles.select_profile(3, "Old hand"));
    EXPECT_EQ(show("fb_plot"), nullptr);
    // The conclusion is written to disk as a "*" entry, so the next load finds a tutorial file and
    // need not look at the progress again.
    EXPECT_EQ(file("profile_3_tutorial.json"), (nlohmann::json{{"seen", {{"*", true}}}}));
    EXPECT_NE(show("device:profile_difficulty"), nullptr);
}

TEST_F(TutorialManagerTest, LoadingTakesOnlyTrueEntriesOfAnObject) {
    struct Case {
        const char* text;
        std::vector<std::string> seen;
    } cases[] = {
        {R"({"seen": {"a": true, "b": false, "c": 1}})", {"a"}},
        {R"({"seen": ["a"]})", {}},
        {R"([1, 2])", {}},
        {R"(not json)", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(user.write_atomic("tutorial.json", c.text));
        // Each load replaces the set and does not merge into it: "a" from the first case must be
        // gone in the second. An entry counts only if its value is the boolean true, so false and
        // the number 1 are dropped.
        tips.load_game();
        std::vector<std::string> got;
        for (const auto& [id, on] : tips.seen) got.push_back(id);
        EXPECT_EQ(got, c.seen) << c.text;
    }
}

TEST_F(TutorialManagerTest, FailedSaveWarnsAndKeepsTheTipSeenForTheRun) {
    // A directory that is not empty stands where the file should go, so the atomic write cannot
    // put the file in place and the save fails.
    ASSERT_TRUE(user.make_dir("tutorial.json"));
    ASSERT_TRUE(user.write_atomic("tutorial.json/keep", "x"));
    // The capture has to be alive before mark_seen runs, as the warning is logged during that
    // call.
    engine::log::Capture log;
    tips.mark_seen("fb_start");
    EXPECT_TRUE(log.contains("Could not save tutorial data."));
    EXPECT_TRUE(tips.has_seen("fb_start"));
}

TEST_F(TutorialManagerTest, ResetForgetsProfileAndDeviceTips) {
    tips.mark_seen("fb_plot");
    tips.mark_seen("device:profile_difficulty");
    tips.reset();
    EXPECT_FALSE(tips.has_seen("fb_plot"));
    EXPECT_FALSE(tips.has_seen("device:profile_difficulty"));
    // The reset is saved too: the file holds an empty "seen" object, so the old ids do not come
    // back with the next load.
    EXPECT_EQ(file("tutorial.json"), (nlohmann::json{{"seen", nlohmann::json::object()}}));
}

TEST_F(TutorialManagerTest, CloseReasonsByInput) {
    auto& target = screen_->add_child<engine::Button>("Build", "Target");
    (void)target;
    struct Case {
        const char* name;
        // Does one thing to the open card. The checks inside it look at the result of
        // handle_input, where true means that the event goes no further.
        std::function<void(TipCallout&)> act;
        std::string reason;  // "" when the tip stays
        bool consumed;
    } cases[] = {
        {"esc",
         [](TipCallout& c) {
             engine::KeyEvent esc(SDLK_ESCAPE, true);
             EXPECT_TRUE(c.handle_input(esc));
         },
         "escape", true},
        {"shift+esc",
         [](TipCallout& c) {
             engine::KeyEvent esc(SDLK_ESCAPE, true, {.shift = true});
             EXPECT_TRUE(c.handle_input(esc));
         },
         "escape", true},
        {"esc repeat",
         [](TipCallout& c) {
             // The last argument marks the key event as a repeat. A key that is held down must not
             // close a tip that appeared in the meantime.
             engine::KeyEvent esc(SDLK_ESCAPE, true, {}, true);
             EXPECT_FALSE(c.handle_input(esc));
         },
         "", false},
        {"tap outside",
         [](TipCallout& c) {
             engine::MouseButtonEvent press(engine::MouseButton::Left, true, {10, 10});
             EXPECT_FALSE(c.handle_input(press));  // goes on to what lies beneath
         },
         "tap", false},
        {"press on the card",
         [](TipCallout& c) {
             // The point is taken from the card's actual position, 5 px in from its corner, so the
             // case does not depend on where placement puts the card.
             const engine::Vec2 inside = c.card()->position() + engine::Vec2{5, 5};
             engine::MouseButtonEvent press(engine::MouseButton::Left, true, inside);
             EXPECT_FALSE(c.handle_input(press));
         },
         "", false},
        {"right press",
         [](TipCallout& c) {
             engine::MouseButtonEvent press(engine::MouseButton::Right, true, {10, 10});
             EXPECT_FALSE(c.handle_input(press));
         },
         "", false},
        {"got it", [](TipCallout& c) { c.got_it_button()->pressed.emit(); }, "got_it", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        closed.clear();
        // Showing a tip marks it seen, so each case needs a new id; a reused one would be refused
        // and show() would return null.
        const std::string id = "tip_" + std::to_string(n++);
        TipCallout* card = show(id);
        ASSERT_NE(card, nullptr) << c.name;
        frames(2);
        c.act(*card);
        frames(30);
        if (c.reason.empty()) {
            EXPECT_TRUE(closed.empty()) << c.name;
            // In these cases the tip is still open and has to be closed by hand, or the next case
            // would find the manager busy.
            tips.dismiss_active();
            frames(30);
        } else {
            EXPECT_EQ(closed, std::vector<std::string>{id + ":" + c.reason}) << c.name;
        }
    }
}

// Sends a real press and release from the tree through the router and the gui, because calling
// handle_input directly cannot show whether the control beneath still gets the tap.
TEST(TutorialManagerRoutingTest, TapOnTheTargetClosesTheTipAndUsesTheControl) {
    test_support::TempDir temp;
    engine::UserDir user(temp.path());
    engine::SceneTree tree;
    auto& router = tree.root().add_child<engine::InputRouter>();
    auto& gui = tree.root().add_child<engine::Gui>();
    gui.attach_input_router(&router);
    gui.set_viewport_size({1920, 1080});
    MemoryUiSettings settings;
    auto& profiles = tree.root().add_child<ProfileManager>(user);
    auto& tips = tree.root().add_child<TutorialManager>(profiles, user, settings);
    tips.force_enabled = true;
    ScreenContext context;
    context.input = engine::NodeRef<engine::InputRouter>(router);
    auto& screen = dynamic_cast<engine::Control&>(
        tree.set_current_scene(std::make_unique<test_support::ContextScreen>("Camp", context)));
    screen.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& shop = screen.add_child<engine::Button>("Shop", "ShopButton");
    // The button spans x 800 to 1000 and y 900 to 960, so its centre, where the tap goes, is (900,
    // 930).
    shop.set_rect({800, 900, 200, 60});
    int presses = 0;
    shop.pressed.connect([&] { ++presses; });
    std::vector<std::string> closed;
    tips.tip_dismissed.connect(
        [&](const std::string& id, const std::string& why) { closed.push_back(id + ":" + why); });
    ASSERT_NE(tips.tip("camp_diamonds", TipTarget::control(shop), "Spend diamonds here."), nullptr);
    for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);

    const engine::Vec2 on_shop = shop.global_rect().center();
    // One tap has to do two jobs. The press closes the tip with the reason "tap" without being
    // used up, and so press and release still make one click on the button.
    tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, on_shop));
    tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, on_shop));
    for (int i = 0; i < 20; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(closed, std::vector<std::string>{"camp_diamonds:tap"});
    EXPECT_EQ(presses, 1);
}

TEST_F(TutorialManagerTest, ObjectTargetThatGoesAndUntilTestCloseTheTip) {
    auto& enemy = screen_->add_child<engine::Node2D>("Enemy");
    enemy.set_position({400, 300});
    TipOptions near;
    // An object has a position but no size, so the radius makes its rectangle: 40 around (400,
    // 300) gives (360, 260) with size 80 by 80, and the ring is a circle.
    near.radius = 40;
    TipCallout* card = tips.tip("rift_wisp", TipTarget::object(enemy), "Catch it!", near);
    ASSERT_NE(card, nullptr);
    frames(2);
    EXPECT_EQ(card->target_rect(), engine::Rect2(360, 260, 80, 80));
    ASSERT_TRUE(card->ring_shape().has_value());
    EXPECT_TRUE(card->ring_shape()->circle);
    // The node is deleted later, not in this call. The card has to notice during the following
    // frames that its target is gone and close itself; the card pointer is not used after that.
    enemy.queue_free();
    frames(30);
    EXPECT_EQ(closed, std::vector<std::string>{"rift_wisp:lost_target"});

    bool done = false;
    TipOptions until;
    // The condition is tested while frames run, so the tip stays up for the first 5 and closes
    // after the flag flips. The lambda refers to done, which must therefore outlive the tip.
    until.until = [&] { return done; };
    ASSERT_NE(show("fb_start", until), nullptr);
    frames(5);
    done = true;
    frames(30);
    EXPECT_EQ(closed.back(), "fb_start:completed");
}

TEST_F(TutorialManagerTest, HiddenTargetHidesTheCardUntilItShowsAgain) {
    auto& target = screen_->add_child<engine::Button>("Shop", "ShopButton");
    target.set_rect({100, 800, 200, 60});
    TipCallout* card = tips.tip("camp_diamonds", TipTarget::control(target), "Spend diamonds here.");
    ASSERT_NE(card, nullptr);
    frames(2);
    EXPECT_TRUE(card->card()->visible());
    const engine::Vec2 placed = card->card()->position();
    // Hiding the target hides the card and its ring but does not end the tip: the same card object
    // shows up again, at the same place, once the target does.
    target.hide();
    frames(1);
    EXPECT_FALSE(card->card()->visible());
    EXPECT_FALSE(card->ring_shape().has_value());
    target.show();
    frames(1);
    EXPECT_TRUE(card->card()->visible());
    EXPECT_EQ(card->card()->position(), placed);
    // Scrolled wholly off screen and back.
    target.set_position({100, 5000});
    frames(1);
    EXPECT_FALSE(card->card()->visible());
    target.set_position({100, 800});
    frames(1);
    EXPECT_TRUE(card->card()->visible());
    EXPECT_EQ(card->card()->position(), placed);
}

TEST_F(TutorialManagerTest, MissingPortraitIsLeftOutOfTheCard) {
    engine::Content content;
    tips.set_content(&content);
    struct Case {
        const char* portrait;
        bool shown;
    } cases[] = {{"assets/buttons/help", true}, {"assets/portraits/nobody", false}};
    int n = 0;
    for (const Case& c : cases) {
        TipOptions with;
        with.portrait = c.portrait;
        with.title = "Rowan";
        TipCallout* card = show("tip_" + std::to_string(n++), with);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->find_node("Portrait") != nullptr, c.shown) << c.portrait;
        // The title is there in both cases, so a portrait that cannot be found costs the card its
        // picture and nothing else.
        EXPECT_NE(card->find_node("Title"), nullptr);
        tips.dismiss_active();
        frames(30);
    }
}

TEST_F(TutorialManagerTest, TipLaterWaitsTwoFrames) {
    // Nothing is shown in the call itself or after one frame; the tip appears in the second.
    tips.tip_later("skills_intro", TipTarget::rect({10, 10, 10, 10}), "Spend your stars.");
    EXPECT_TRUE(shown.empty());
    frames(1);
    EXPECT_TRUE(shown.empty());
    frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"skills_intro"});
}

TEST(TutorialManagerToolRunTest, ScriptSwitchOrNoDisplay) {
    // Either reason is enough by itself: a script switch counts even with a display (the second
    // argument), and a missing display counts even without a switch.
    EXPECT_TRUE(TutorialManager::tool_run(engine::CommandLine::from({"game", "-s"}), true));
    EXPECT_TRUE(TutorialManager::tool_run(engine::CommandLine::from({"game", "--script"}), true));
    EXPECT_TRUE(TutorialManager::tool_run(engine::CommandLine::from({"game"}), false));
    EXPECT_FALSE(TutorialManager::tool_run(engine::CommandLine::from({"game"}), true));
}

}  // namespace
