/*
 * Asks a ScreenSwitcher for changes of the current scene and checks both its immediate answer and
 * what the tree shows later. The fixture writes small scene files into a temporary folder, puts a
 * screen called "Old" in a SceneTree and hangs the switcher under the tree's root. A test makes a
 * request, reads the returned ScreenChange, then steps the tree one frame, because an accepted
 * change reaches the screen at the frame's end. The switcher and direct callers of the tree share
 * one waiting change: the switcher refuses a request while one waits, whereas a direct call to the
 * tree replaces it. Screens are told apart by node name, and NodeRef shows whether a screen still
 * exists.
 */
#include "game/services/screen_switcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Length of one step in seconds, about 0.0167. The process overrides below ignore it; what the
// tests need is that a frame ends.
constexpr double FRAME = 1.0 / 60.0;

// A screen that notes whether it ran, so a test sees which one is live.
struct Screen : engine::Node {
    // The name is the screen's identity here: tests compare it through current().
    explicit Screen(std::string name) : engine::Node(std::move(name)) {}
    // Proves that a screen which became current also went through the tree's ready call, not
    // merely that the tree holds it.
    void on_ready() override { readied = true; }
    bool readied = false;
};

// The member order matters: members are built from top to bottom and destroyed in reverse, so the
// folder outlives the content reading from it, and the content outlives the tree that owns the
// switcher.
class ScreenSwitcherTest : public ::testing::Test {
protected:
    // The scene files are written after the content object is built, and some tests add more
    // later, so a lookup has to find files that did not exist at construction.
    ScreenSwitcherTest()
        : content(tmp.path() / "content", tmp.path() / "generated"), settings(engine::UserDir(tmp.path() / "user")) {
        // The root has a known type and its child an unknown one, which separates a refusal at the
        // root from a placeholder further down.
        write("scenes/menu.json", R"({"version": 1, "root": {"name": "Menu", "type": "Control", "children": [
            {"name": "Banner", "type": "banner_of_the_future"}]}})");
        // Cut off after the "root" key, so parsing itself fails.
        write("scenes/broken.json", R"({"version": 1, "root": )");
        // Version 9 stands against the 1 of the files that open; the version alone must be enough
        // to refuse it.
        write("scenes/newer.json", R"({"version": 9, "root": {"name": "Later"}})");
        write("scenes/castle.json", R"({"version": 1, "root": {"name": "Castle", "type": "castle_gate"}})");
        write("scenes/nameless.json", R"({"version": 1, "root": {"type": "Node2D"}})");
        // The file exists but is not JSON, so asking for the path without its extension must still
        // find no scene.
        write("scenes/not_a_scene.txt", "hello");
        // Setting the scene directly takes effect at once, with no step, unlike a change asked of
        // the switcher.
        tree.set_current_scene(std::make_unique<Screen>("Old"));
    }
    // Creates the folders on the way and overwrites a file of the same name. The stream is a
    // temporary, closed at the end of its statement, so the text is on disk before the method
    // returns.
    void write(const std::string& rel, const std::string& text) {
        const fs::path file = tmp.path() / "content" / rel;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // With no current scene this gives an empty string, so a comparison fails cleanly instead of
    // following a null pointer.
    std::string current() const { return tree.current_scene() ? tree.current_scene()->name() : ""; }

    test_support::TempDir tmp;
    engine::Content content;
    SettingsManager settings;
    engine::SceneTree tree;
    // A child of the root and not of the current scene, so it survives the changes it makes. The
    // tree owns it; this is a reference into the tree.
    ScreenSwitcher& screens = tree.root().add_child<ScreenSwitcher>(content);
};

// Runs every kind of refusal through the same checks: the reason code, its text, one log line, and
// a step that must not bring up the refused screen.
TEST_F(ScreenSwitcherTest, RefusedChangesChangeNothingAndSayWhyOnce) {
    struct Case {
        const char* name;
        // Receives the tree as well as the switcher, so a row can prepare its own obstacle before
        // asking.
        std::function<ScreenChange(ScreenSwitcher&, engine::SceneTree&)> ask;
        ScreenRefusal refusal;
        // A part of the expected text, found by search, so a row may leave out the path.
        const char* detail;
    } cases[] = {
        {"no scene at the path", [](auto& s, auto&) { return s.change_to_scene("scenes/nowhere"); },
         ScreenRefusal::UnknownPath, "scene 'scenes/nowhere': no packaged scene there"},
        {"a path that climbs out", [](auto& s, auto&) { return s.change_to_scene("../user/settings_data"); },
         ScreenRefusal::UnknownPath, "no packaged scene there"},
        {"only JSON files are scenes", [](auto& s, auto&) { return s.change_to_scene("scenes/not_a_scene"); },
         ScreenRefusal::UnknownPath, "no packaged scene there"},
        {"damaged file", [](auto& s, auto&) { return s.change_to_scene("scenes/broken"); },
         ScreenRefusal::UnreadableScene, "scene 'scenes/broken': not valid JSON"},
        {"a newer format", [](auto& s, auto&) { return s.change_to_scene("scenes/newer"); },
         ScreenRefusal::UnreadableScene, "made for a newer game"},
        {"a root without a name", [](auto& s, auto&) { return s.change_to_scene("scenes/nameless"); },
         ScreenRefusal::UnreadableScene, "node without a usable name"},
        {"a root type nobody registered", [](auto& s, auto&) { return s.change_to_scene("scenes/castle"); },
         ScreenRefusal::UnregisteredRoot, "its root type 'castle_gate' is not registered"},
        {"an unknown name", [](auto& s, auto&) { return s.change_to_screen("armoury"); }, ScreenRefusal::UnknownScreen,
         "screen 'armoury': no screen has that name"},
        {"a maker that makes nothing",
         [](auto& s, auto&) {
             // The null is reported in the returned answer, so a named screen's maker has to run
             // during the request and not at the frame's end.
             s.add_screen("ghost", [] { return nullptr; });
             return s.change_to_screen("ghost");
         },
         ScreenRefusal::NoScreen, "its maker made nothing"},
        {"no screen given", [](auto& s, auto&) { return s.change_to_node(nullptr); }, ScreenRefusal::NoScreen,
         "none was made"},
        {"a change of someone else waits",
         [](auto& s, engine::SceneTree& t) {
             // Goes to the tree directly, past the switcher, which must still notice that a change
             // waits there.
             t.change_scene([] { return std::make_unique<Screen>("Theirs"); });
             // The switcher's type depends on the lambda's auto parameter, so "template" is needed
             // for the compiler to read "<" as the start of a template argument.
             return s.template change_to<Screen>("Mine");
         },
         ScreenRefusal::ChangePending, "another change waits"},
    };
    for (const Case& c : cases) {
        // Starts each row from the same screen, so the result of one row cannot pass for that of
        // the next.
        tree.set_current_scene(std::make_unique<Screen>("Old"));
        engine::log::Capture log;
        const ScreenChange change = c.ask(screens, tree);
        EXPECT_FALSE(change.accepted()) << c.name;
        EXPECT_EQ(change.refusal, c.refusal) << c.name;
        EXPECT_NE(change.detail.find(c.detail), std::string::npos) << c.name << ": " << change.detail;
        EXPECT_EQ(log.count("ScreenSwitcher: refused to open"), 1u) << c.name;
        EXPECT_TRUE(log.contains(change.detail)) << c.name;
        // In this row the step does change the screen, but to the one asked of the tree: the
        // refused "Mine" must not displace "Theirs".
        const bool theirs = c.refusal == ScreenRefusal::ChangePending;
        tree.step(FRAME);
        EXPECT_EQ(current(), theirs ? "Theirs" : "Old") << c.name;
    }

    // Built on the stack and added to no tree, so it has no current scene to change.
    ScreenSwitcher outside(content);
    EXPECT_EQ(outside.change_to<Screen>("Any").refusal, ScreenRefusal::OutsideTree);
}

TEST_F(ScreenSwitcherTest, TheFirstChangeAskedInAFrameWinsAndTheOldScreenLastsTheFrame) {
    // Turns false once its node is destroyed, so it can be tested after the change, when a plain
    // pointer would dangle.
    engine::NodeRef<engine::Node> old(tree.current_scene());
    ASSERT_TRUE(screens.change_to<Screen>("Map").accepted());
    EXPECT_TRUE(screens.change_pending());
    // The later request is refused rather than replacing the first; the caller learns that from
    // the answer and nothing is queued.
    const ScreenChange second = screens.change_to_scene("scenes/menu");
    EXPECT_EQ(second.refusal, ScreenRefusal::ChangePending);
    EXPECT_EQ(current(), "Old") << "nothing changes before the frame ends";
    EXPECT_TRUE(old) << "and the old screen is still whole";

    tree.step(FRAME);
    EXPECT_EQ(current(), "Map");
    EXPECT_TRUE(dynamic_cast<Screen*>(tree.current_scene())->readied);
    EXPECT_FALSE(old) << "the old screen went with the change";
    EXPECT_FALSE(screens.change_pending());
    EXPECT_TRUE(screens.change_to_scene("scenes/menu").accepted()) << "the next frame may change again";
}

// Asked from inside a frame, the change waits for that frame's end: the screen that asked
// and everything processed after it in the frame still see the old screen.
TEST_F(ScreenSwitcherTest, AChangeAskedDuringAFrameWaitsForItsEnd) {
    struct Asker : engine::Node {
        Asker(ScreenSwitcher& s, std::vector<std::string>& l) : engine::Node("Asker"), screens(s), log(l) {}
        void process(double) override {
            // The flag is set by acceptance, so a refused request would be tried again in the next
            // frame.
            if (!asked) asked = screens.change_to<Screen>("Next").accepted();
            // Logged after asking, so "Old" here shows that the request itself swapped nothing.
            log.push_back(tree()->current_scene()->name());
        }
        ScreenSwitcher& screens;
        std::vector<std::string>& log;
        bool asked = false;
    };
    struct Watcher : engine::Node {
        explicit Watcher(std::vector<std::string>& l) : engine::Node("Watcher"), log(l) {}
        void process(double) override { log.push_back("watcher sees " + tree()->current_scene()->name()); }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    auto& old = *tree.current_scene();
    // Added before the watcher so that it is processed first; the expected log depends on this
    // order. Both belong to the old screen and go with it during the step, after which this
    // reference is no longer valid.
    old.add_child<Asker>(screens, log);
    old.add_child<Watcher>(log);
    tree.step(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"Old", "watcher sees Old"}));
    EXPECT_EQ(current(), "Next");
}

TEST_F(ScreenSwitcherTest, AScenePathOpensThePackagedSceneWithPlaceholdersForTypesToCome) {
    engine::log::Capture log;
    ASSERT_TRUE(screens.change_to_scene("scenes/menu").accepted());
    tree.step(FRAME);
    ASSERT_EQ(current(), "Menu");
    const engine::Node* banner = tree.current_scene()->get_node("Banner");
    ASSERT_NE(banner, nullptr) << "an unknown type below the root is no reason to refuse the screen";
    // The placeholder keeps the name of the type it stands for as metadata, so the unknown type
    // can still be identified.
    EXPECT_EQ(banner->get_meta("scene_type"), "banner_of_the_future");
    EXPECT_TRUE(log.contains("unknown node type 'banner_of_the_future'"));
    // The unknown type is reported without the switcher's prefix: it neither refused nor warned
    // about anything.
    EXPECT_FALSE(log.contains("ScreenSwitcher"));
}

// A screen read from a file is big (a stage's whole field): its nodes are made at the end of
// the frame, once the old screen has gone, so the two never take memory at once.
TEST_F(ScreenSwitcherTest, AScenesNodesAreMadeOnceTheOldScreenHasGone) {
    int made = 0;
    bool old_gone_when_made = false;
    engine::NodeRef<engine::Node> old;
    // The screen name, the node type and the file are all called "keep" here, but they are
    // registered separately; this call concerns the node type.
    screens.scene_types().register_type(
        "keep",
        [&](const nlohmann::json&, engine::SceneLoadReport&, const std::string&) -> std::unique_ptr<engine::Node> {
            ++made;
            // Checked at the moment of making: the old node must be destroyed and the tree must
            // hold no current scene, since either alone could leave both screens in memory.
            old_gone_when_made = !old && tree.current_scene() == nullptr;
            return std::make_unique<Screen>("Keep");
        });
    write("scenes/keep.json", R"({"version": 1, "root": {"name": "Keep", "type": "keep", "children": [
        {"name": "Gate", "type": "Node2D"}]}})");
    screens.add_scene_screen("keep", "scenes/keep");
    std::vector<std::string> changed;
    tree.scene_changed.connect([&](engine::Node& n) { changed.push_back(n.name()); });

    // Opening by registered name and by path must both delay the making; they differ in the name
    // reported afterwards, "keep" against none.
    for (const bool by_name : {false, true}) {
        made = 0;
        changed.clear();
        tree.set_current_scene(std::make_unique<Screen>("Old"));
        // Cleared again because putting up "Old" may itself fire the signal; what remains should
        // come from the step alone.
        changed.clear();
        old = engine::NodeRef<engine::Node>(tree.current_scene());
        const ScreenChange change = by_name ? screens.open("keep") : screens.change_to_scene("scenes/keep");
        ASSERT_TRUE(change.accepted()) << by_name;
        EXPECT_EQ(made, 0) << by_name << ": nothing is made while the old screen stands";
        // The name follows the accepted request, not the visible screen: it already says "keep"
        // while "Old" still stands.
        EXPECT_EQ(screens.current_name(), by_name ? "keep" : "") << by_name;
        EXPECT_EQ(screens.change_to<Screen>("Other").refusal, ScreenRefusal::ChangePending) << by_name;
        tree.step(FRAME);
        EXPECT_EQ(made, 1) << by_name;
        EXPECT_TRUE(old_gone_when_made) << by_name;
        ASSERT_EQ(current(), "Keep") << by_name;
        EXPECT_NE(tree.current_scene()->get_node("Gate"), nullptr) << by_name;
        EXPECT_TRUE(dynamic_cast<Screen*>(tree.current_scene())->readied) << by_name;
        // One announcement for the whole change: the moment without a scene, between old and new,
        // is not announced.
        EXPECT_EQ(changed, std::vector<std::string>{"Keep"}) << by_name;
        EXPECT_EQ(screens.current_name(), by_name ? "keep" : "") << by_name;
    }

    // A change someone asked of the tree after ours replaces it: the scene read for ours is dropped.
    made = 0;
    ASSERT_TRUE(screens.change_to_scene("scenes/keep").accepted());
    tree.change_scene([] { return std::make_unique<Screen>("Theirs"); });
    tree.step(FRAME);
    EXPECT_EQ(current(), "Theirs");
    EXPECT_EQ(made, 0);
    ASSERT_TRUE(screens.change_to<Screen>("Later").accepted());
    tree.step(FRAME);
    EXPECT_EQ(current(), "Later");
    EXPECT_EQ(made, 0) << "nothing of the dropped scene is made later";
}

// The old screen goes before the new one is made; should it ask for a change as it goes, that
// change waits for the next frame's end, and the one asked first still comes first.
TEST_F(ScreenSwitcherTest, AChangeAskedAsTheOldScreenGoesComesNext) {
    struct AsksOnLeaving : Screen {
        AsksOnLeaving(ScreenSwitcher& s, ScreenChange& c) : Screen("Leaving"), screens(s), change(c) {}
        // Runs inside the step that is carrying out the first change. The result goes to a
        // variable outside, because this node is destroyed before the test can read it.
        void on_exit_tree() override { change = screens.change_to<Screen>("Next"); }
        ScreenSwitcher& screens;
        ScreenChange& change;
    };
    // Starts as a refusal, so it reads as accepted only after a screen has asked while leaving.
    ScreenChange asked_on_leaving{ScreenRefusal::NoScreen, "not asked"};
    // Covers both ways of making: a screen built when asked for, and a scene whose nodes are made
    // after the old screen has left.
    for (const bool scene : {false, true}) {
        tree.set_current_scene(std::make_unique<AsksOnLeaving>(screens, asked_on_leaving));
        tree.step(FRAME);
        const ScreenChange first = scene ? screens.change_to_scene("scenes/menu") : screens.change_to<Screen>("First");
        ASSERT_TRUE(first.accepted()) << scene;
        tree.step(FRAME);
        EXPECT_TRUE(asked_on_leaving.accepted()) << scene;
        EXPECT_EQ(current(), scene ? "Menu" : "First") << scene;
        tree.step(FRAME);
        EXPECT_EQ(current(), "Next") << scene;
    }
}

// A scene that passed its checks but whose root's type then makes nothing: the old screen has
// gone, so the player is taken back to the named screen they came from, with a warning, rather
// than left on an empty one.
TEST_F(ScreenSwitcherTest, AScenesRootThatCannotBeMadeLeadsBackWhereThePlayerWas) {
    // The type is registered, so the request passes its checks; the null appears when the root is
    // made at the frame's end, too late for a refusal.
    screens.scene_types().register_type(
        "fails", [](const nlohmann::json&, engine::SceneLoadReport&, const std::string&) { return nullptr; });
    write("scenes/fails.json", R"({"version": 1, "root": {"name": "Fails", "type": "fails"}})");
    int camps = 0;
    screens.add_screen("camp", [&] {
        ++camps;
        return std::make_unique<Screen>("Camp");
    });
    struct Case {
        const char* name;
        std::function<void()> before;  // what shows when the scene is asked for
        const char* lands_on;
        const char* named;
        const char* warning;
    } cases[] = {
        {"from a named screen",
         [&] {
             ASSERT_TRUE(screens.open("camp").accepted());
             tree.step(FRAME);
         },
         "Camp", "camp", "scene 'scenes/fails' could not be made"},
        {"from a screen with no name, the title screen",
         [&] {
             screens.add_screen(std::string(screen_names::MAIN_MENU), [] { return std::make_unique<Screen>("Title"); });
             ASSERT_TRUE(screens.change_to<Screen>("Nameless").accepted());
             tree.step(FRAME);
         },
         "Title", "main_menu", "opening 'main_menu' instead"},
        {"when the title screen cannot be made either",
         [&] {
             // Registering the same name again replaces the maker from the row before, so the
             // title screen now fails too.
             screens.add_screen(std::string(screen_names::MAIN_MENU), [] { return nullptr; });
             // A change by class leaves no current name, so there is no named screen to return to
             // and the title screen is tried.
             ASSERT_TRUE(screens.change_to<Screen>("Nameless").accepted());
             tree.step(FRAME);
         },
         "EmptyScene", "", "could not be made either; the screen stays empty"},
    };
    for (const Case& c : cases) {
        c.before();
        // Reset after the preparation, which made a camp itself. In the first row the count then
        // goes from 0 to 1 when the fallback makes a second camp.
        camps = 0;
        engine::log::Capture log;
        const ScreenChange change = screens.change_to_scene("scenes/fails");
        EXPECT_TRUE(change.accepted()) << c.name << ": the checks pass";
        tree.step(FRAME);
        EXPECT_EQ(current(), c.lands_on) << c.name;
        EXPECT_EQ(screens.current_name(), c.named) << c.name;
        EXPECT_TRUE(log.contains("its type 'fails' could not be made")) << c.name;
        EXPECT_TRUE(log.contains(c.warning)) << c.name;
        EXPECT_EQ(camps, std::string(c.lands_on) == "Camp" ? 1 : 0) << c.name << ": made afresh";
        // The fallback happened within the same step, so one frame is enough and no further change
        // is left waiting.
        EXPECT_FALSE(screens.change_pending()) << c.name;
    }
}

TEST_F(ScreenSwitcherTest, GoingBackLeadsWhereTheScreenWasOpenedFrom) {
    screens.add_screen(std::string(screen_names::MAIN_MENU), [] { return std::make_unique<Screen>("Title"); });
    screens.add_screen("camp", [] { return std::make_unique<Screen>("Camp"); });
    screens.add_screen("page", [] { return std::make_unique<Screen>("Page"); });
    screens.add_screen("form", [] { return std::make_unique<Screen>("Form"); });
    screens.add_scene_screen("menu", "scenes/menu");
    EXPECT_EQ(screens.return_of("page"), "main_menu") << "the title screen until an opener names another";
    struct Case {
        const char* stored;
        const char* lands_on;
        bool warned;
    } cases[] = {
        {"main_menu", "Title", false}, {"camp", "Camp", false},
        {"menu", "Menu", false},       {"scenes/menu", "Title", true},  // a scene path is not a screen's name
        {"nowhere", "Title", true},
    };
    for (const Case& c : cases) {
        // The way back is not checked on opening: even "nowhere" is accepted here, and it is
        // judged when go_back uses it.
        ASSERT_TRUE(screens.open("page", {.return_to = c.stored}).accepted()) << c.stored;
        tree.step(FRAME);
        ASSERT_EQ(current(), "Page") << c.stored;
        // Starts after the opening, so the warning counted below must come from going back.
        engine::log::Capture log;
        EXPECT_TRUE(screens.go_back().accepted()) << c.stored;
        tree.step(FRAME);
        EXPECT_EQ(current(), c.lands_on) << c.stored;
        const bool warned = log.contains("ScreenSwitcher: no screen is named '" + std::string(c.stored) +
                                         "'; going back to 'main_menu' instead");
        EXPECT_EQ(warned, c.warned) << c.stored;
        EXPECT_EQ(log.count("ScreenSwitcher:"), c.warned ? 1u : 0u) << c.stored;
    }

    // Each screen keeps its own way back: the form opened from the page leads back to it, and
    // the page, opened again without one, still leads to the camp.
    ASSERT_TRUE(screens.open("page", {.return_to = "camp"}).accepted());
    tree.step(FRAME);
    ASSERT_TRUE(screens.open("form", {.return_to = "page"}).accepted());
    tree.step(FRAME);
    ASSERT_TRUE(screens.go_back().accepted());
    tree.step(FRAME);
    EXPECT_EQ(current(), "Page");
    // Returning to the page did not overwrite its own way back, so this second step back reaches
    // the camp and does not bounce to the form.
    ASSERT_TRUE(screens.go_back().accepted());
    tree.step(FRAME);
    EXPECT_EQ(current(), "Camp");

    // A refused opening moves no way back.
    EXPECT_FALSE(screens.open("missing", {.return_to = "camp"}).accepted());
    EXPECT_EQ(screens.return_of("missing"), "main_menu");

    EXPECT_TRUE(screens.return_to("camp").accepted()) << "a caller may name a return of its own";
    tree.step(FRAME);
    EXPECT_EQ(current(), "Camp");
    engine::log::Capture log;
    EXPECT_TRUE(screens.return_to("").accepted());
    tree.step(FRAME);
    EXPECT_EQ(current(), "Title");
    EXPECT_TRUE(log.contains("ScreenSwitcher: no screen is named ''; going back to 'main_menu' instead"));
}

// What a screen is asked to show holds for the opening that made it and no other.
TEST_F(ScreenSwitcherTest, OpenOptionsBelongToTheirOpening) {
    bool replay_seen_by_maker = false;
    screens.add_screen(std::string(screen_names::MAIN_MENU), [&] {
        // Read while the maker runs, so the options must be in place before the screen is made,
        // not after it is shown.
        replay_seen_by_maker = screens.opened_with().replay_intro;
        return std::make_unique<Screen>("Title");
    });
    ASSERT_TRUE(screens.open(screen_names::MAIN_MENU, {.replay_intro = true}).accepted());
    tree.step(FRAME);
    EXPECT_TRUE(replay_seen_by_maker);
    EXPECT_TRUE(screens.opened_with().replay_intro);
    EXPECT_EQ(screens.current_name(), "main_menu");

    // Opening the same name without options puts them back to their defaults instead of keeping
    // the previous ones.
    ASSERT_TRUE(screens.open(screen_names::MAIN_MENU).accepted());
    tree.step(FRAME);
    EXPECT_FALSE(replay_seen_by_maker) << "a replay is asked for once";
    EXPECT_FALSE(screens.opened_with().replay_intro);

    ASSERT_TRUE(screens.open(screen_names::MAIN_MENU, {.catalogue_only = true}).accepted());
    tree.step(FRAME);
    // Leaving by class clears the options as well as the name, so nothing from the title screen's
    // opening carries over.
    ASSERT_TRUE(screens.change_to<Screen>("Elsewhere").accepted());
    tree.step(FRAME);
    EXPECT_FALSE(screens.opened_with().catalogue_only) << "a change by class names no screen";
    EXPECT_EQ(screens.current_name(), "");
}

TEST_F(ScreenSwitcherTest, WhenTheTitleScreenCannotOpenAnUnknownReturnNameIsRefused) {
    // The game always names a title screen; here it stands on a scene that is not packaged.
    screens.add_scene_screen(std::string(screen_names::MAIN_MENU), "scenes/ui/not_packaged");
    engine::log::Capture log;
    // The unknown name falls back to the title screen, whose scene is missing. The refusal
    // therefore speaks of that scene's path and not of "nowhere".
    const ScreenChange change = screens.return_to("nowhere");
    EXPECT_EQ(change.refusal, ScreenRefusal::UnknownPath);
    EXPECT_NE(change.detail.find("not_packaged"), std::string::npos);
    tree.step(FRAME);
    EXPECT_EQ(current(), "Old");
}

// A change someone asked of the tree after the switcher's replaces it; the screen the switcher
// made for its own goes then, and the switcher takes requests again.
TEST_F(ScreenSwitcherTest, AScreenMadeForAReplacedChangeIsDropped) {
    auto made = std::make_unique<Screen>("Mine");
    // Taken before ownership moves to the switcher, so the test can later see whether the screen
    // was freed.
    engine::NodeRef<engine::Node> mine(made.get());
    ASSERT_TRUE(screens.change_to_node(std::move(made)).accepted());
    tree.change_scene([] { return std::make_unique<Screen>("Theirs"); });
    tree.step(FRAME);
    EXPECT_EQ(current(), "Theirs");
    // "Mine" was built before the request but never shown; it has to be freed by the end of this
    // step, not held until a later change.
    EXPECT_FALSE(mine);
    EXPECT_TRUE(screens.change_to<Screen>("Later").accepted());
    tree.step(FRAME);
    EXPECT_EQ(current(), "Later");
}

}  // namespace

namespace {

// A named screen made ahead (while another still shows) opens later as its name would, with its
// options and way back; making it is refused as opening it would be, and changes nothing.
TEST_F(ScreenSwitcherTest, AScreenMadeAheadOpensLaterAsItsName) {
    int made = 0;
    screens.add_screen("camp", [&] {
        ++made;
        return std::make_unique<Screen>("Camp");
    });
    screens.add_screen("ghost", [] { return nullptr; });
    screens.add_scene_screen("menu", "scenes/menu");
    screens.add_scene_screen("lost", "scenes/ui/not_packaged");

    // The maker runs here, and the way back travels with the result until open_made puts it to
    // use.
    ScreenSwitcher::MadeScreen camp = screens.make_ahead("camp", {.return_to = "menu"});
    ASSERT_NE(camp.screen, nullptr);
    EXPECT_TRUE(camp.refusal.accepted());
    EXPECT_EQ(made, 1);
    tree.step(FRAME);
    EXPECT_EQ(current(), "Old") << "making it changes no screen";
    EXPECT_FALSE(screens.change_pending());

    ASSERT_TRUE(screens.open_made(std::move(camp)).accepted());
    tree.step(FRAME);
    EXPECT_EQ(current(), "Camp");
    EXPECT_EQ(made, 1) << "opening it makes nothing again";
    EXPECT_EQ(screens.current_name(), "camp");
    EXPECT_EQ(screens.return_of("camp"), "menu");

    ScreenSwitcher::MadeScreen menu = screens.make_ahead("menu");
    // Opening a scene by name makes its nodes after the old screen has gone; made ahead, they
    // exist while the camp still shows, so both take memory for a while.
    ASSERT_NE(menu.screen, nullptr) << "a named scene is read ahead too";
    ASSERT_TRUE(screens.open_made(std::move(menu)).accepted());
    tree.step(FRAME);
    EXPECT_EQ(current(), "Menu");

    struct Refused {
        const char* name;
        ScreenRefusal refusal;
    } refused[] = {
        {"nowhere", ScreenRefusal::UnknownScreen},
        {"ghost", ScreenRefusal::NoScreen},
        {"lost", ScreenRefusal::UnknownPath},
    };
    for (const Refused& r : refused) {
        engine::log::Capture log;
        // A failed making still returns a result: a null screen together with the reason.
        ScreenSwitcher::MadeScreen none = screens.make_ahead(r.name);
        EXPECT_EQ(none.screen, nullptr) << r.name;
        EXPECT_EQ(none.refusal.refusal, r.refusal) << r.name;
        // The stored reason comes back as the answer, so a caller may skip checking after
        // make_ahead and still learn why nothing opened.
        EXPECT_EQ(screens.open_made(std::move(none)).refusal, r.refusal) << r.name << ": refused again on opening";
        // Covers both calls: the making logs the refusal, and passing the result on does not log
        // it again.
        EXPECT_EQ(log.count("ScreenSwitcher: refused to open"), 1u) << r.name << ": said once";
        tree.step(FRAME);
        EXPECT_EQ(current(), "Menu") << r.name;
    }

    // A change that waits refuses the made screen, which the caller keeps.
    ScreenSwitcher::MadeScreen later = screens.make_ahead("camp");
    // Placed between making and opening, so the screen is good and the waiting change is the sole
    // cause of the refusal.
    tree.change_scene([] { return std::make_unique<Screen>("Theirs"); });
    EXPECT_EQ(screens.open_made(std::move(later)).refusal, ScreenRefusal::ChangePending);
    tree.step(FRAME);
    EXPECT_EQ(current(), "Theirs");
}

}  // namespace
