/*
 * Puts screens and overlays into a real scene tree, sends a back request through the SystemBack
 * node under the root, and checks which back action ran. Handlers and screen doubles append to one
 * shared log, so a single comparison shows both who acted and that nobody else did. When no action
 * is found the outcome is an empty log, or a quit request if the current screen is the one the
 * router's test accepts.
 */
#include "game/kit/system_back.h"

#include <gtest/gtest.h>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "game/kit/escape_back.h"
#include "game/support/screen_doubles.h"

using namespace game;
using test_support::BackScreen;
using test_support::RequestBackScreen;

namespace {

class SystemBackTest : public ::testing::Test {
protected:
    SystemBackTest() {
        // The router is handed its quit rule as a predicate on the screen; here just a screen
        // named "Title" passes, so any other screen name keeps quit_requested() false.
        tree.root().add_child<SystemBack>([](const engine::Node& screen) { return screen.name() == "Title"; });
    }
    SystemBack& router() { return *tree.root().find<SystemBack>("SystemBack", false); }
    // Gives node an Esc handler whose back action is logged under its name.
    EscapeBack& handler(engine::Node& node) {
        auto& h = node.add_child<EscapeBack>();
        // The name is copied into the lambda, so the log entry keeps the name the node had when
        // the handler was added.
        std::string name = node.name();
        h.back = [this, name] { log.push_back(name + ".esc"); };
        return h;
    }
    template <class T, class... A>
    T& screen(A&&... args) {
        // The tree takes ownership of the new screen and replaces the one before it. The cast is
        // to a reference, so a wrong type throws instead of giving null.
        return dynamic_cast<T&>(tree.set_current_scene(std::make_unique<T>(std::forward<A>(args)...)));
    }

    engine::SceneTree tree;
    std::vector<std::string> log;
};

TEST_F(SystemBackTest, BackActionsAreFoundInTheirOrder) {
    struct Case {
        const char* name;
        bool esc_handler;
        int kind;  // 0: request_back, 1: a game::Screen, 2: neither
        std::vector<std::string> log;
    } cases[] = {
        {"handler first", true, 0, {"Screen.esc"}},
        {"then request_back", false, 0, {"Screen.request_back"}},
        {"a screen's back", false, 1, {"Screen.on_back"}},
        {"nothing offered", false, 2, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        engine::Node* s = nullptr;
        if (c.kind == 0)
            s = &screen<RequestBackScreen>(log);
        else if (c.kind == 1)
            s = &screen<BackScreen>(log);
        else
            s = &screen<engine::Control>("Screen");
        // The screen of the first case offers request_back as well as the Esc handler. The log
        // then holds "Screen.esc" alone, which proves that the handler comes first and that one
        // request runs one action.
        if (c.esc_handler) handler(*s);
        router().back_requested();
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_FALSE(tree.quit_requested()) << c.name;
    }
}

TEST_F(SystemBackTest, TitleScreenQuitsUnlessAnOverlayStandsBesideIt) {
    screen<engine::Control>("Title");
    // An overlay is a child of the root, beside the current screen and not inside it. While it is
    // visible its handler takes the request before the quit rule is applied to Title.
    auto& terms = tree.root().add_child<engine::Control>("TermsOfUse");
    handler(terms);
    router().back_requested();
    EXPECT_EQ(log, std::vector<std::string>{"TermsOfUse.esc"});
    EXPECT_FALSE(tree.quit_requested());

    terms.hide();  // a hidden overlay is passed over
    router().back_requested();
    EXPECT_TRUE(tree.quit_requested());
}

TEST_F(SystemBackTest, TheOverlayOnTopGetsTheRequest) {
    auto& settings = screen<RequestBackScreen>(log, "Settings");
    handler(settings);
    settings.hide();
    handler(tree.root().add_child<engine::Control>("ImageLibrary"));
    // Both overlays are visible and share a layer, so the one added later is drawn on top and
    // takes the request ahead of "ImageLibrary".
    handler(tree.root().add_child<engine::Control>("VideoSettings"));
    router().back_requested();
    EXPECT_EQ(log, std::vector<std::string>{"VideoSettings.esc"});
}

// Side screens stand beside the screen on a screen layer of their own: the one drawn on top
// wins, by layer first, then by place; a hidden layer is passed over.
TEST_F(SystemBackTest, OverlaysHeldByAScreenLayerCountByTheLayerTheyDrawOn) {
    screen<engine::Control>("Title");
    auto& high = tree.root().add_child<engine::CanvasLayer>(30, "SideScreenLayer");
    handler(high.add_child<engine::Control>("Settings"));
    handler(tree.root().add_child<engine::Control>("Terms"));  // placed later, but drawn below
    router().back_requested();
    EXPECT_EQ(log, std::vector<std::string>{"Settings.esc"});

    log.clear();
    // A second layer with the same number, 30, ties with the first. Place decides then, and the
    // later layer wins.
    auto& higher = tree.root().add_child<engine::CanvasLayer>(30, "SideScreenLayer");
    handler(higher.add_child<engine::Control>("VideoSettings"));
    router().back_requested();
    EXPECT_EQ(log, std::vector<std::string>{"VideoSettings.esc"});

    log.clear();
    // Hiding the layers is enough, although the controls in them were never hidden themselves. The
    // request falls through to Terms, and because that overlay is still visible Title does not
    // quit.
    higher.set_visible(false);
    high.set_visible(false);
    router().back_requested();
    EXPECT_EQ(log, std::vector<std::string>{"Terms.esc"});
    EXPECT_FALSE(tree.quit_requested());
}

TEST_F(SystemBackTest, OpenDeveloperMenuOnlyCloses) {
    auto& dev = tree.root().add_child<test_support::FakeDevMenu>();
    dev.open = true;
    auto& s = screen<RequestBackScreen>(log);
    handler(s);
    engine::BackRequestEvent ev;
    // The event travels through the tree here instead of by a direct call. An open menu uses up
    // the whole request: it is toggled once, the event is marked handled and the screen's handler
    // stays silent.
    tree.dispatch_to_nodes(ev, false);
    EXPECT_TRUE(ev.handled());
    EXPECT_EQ(dev.toggles, 1);
    EXPECT_FALSE(dev.open);
    EXPECT_TRUE(log.empty());
    // With the menu closed by the first request, the second one reaches the screen.
    router().back_requested();
    EXPECT_EQ(log, std::vector<std::string>{"Screen.esc"});
    EXPECT_EQ(dev.toggles, 1);  // the router never opens the menu
}

TEST_F(SystemBackTest, HandlerOfTheScreenEndsTheSearchEvenWhenItCannotAct) {
    auto& s = screen<RequestBackScreen>(log);
    handler(s);
    // The hidden screen still owns the handler, which now does nothing. The search must not go on
    // to request_back, or the log would hold "Screen.request_back".
    s.hide();
    router().back_requested();
    EXPECT_TRUE(log.empty());
}

}  // namespace
