/*
 * Checks when EscapeBack runs a screen's back action and when it leaves Esc to others. The fixture
 * puts the handler on a plain control and sends keys through the tree, so each test sees both
 * whether the key was taken and how often the action ran. A screen's visibility, the developer
 * menu and the touch device check each decide whether it responds. One test goes through the real
 * router instead, to settle who comes first when a modal layer and a text field are both there.
 */
#include "game/kit/escape_back.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/ui/gui.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/text_edit.h"
#include "game/services/mobile_display.h"
#include "game/support/screen_doubles.h"

using namespace game;

namespace {

class EscapeBackTest : public ::testing::Test {
protected:
    // The screen is a child of the root and owns the handler; both are kept as borrowed pointers
    // so that the tests can hide the one and call the other.
    EscapeBackTest() {
        gui.set_viewport_size({1920, 1080});
        screen = &tree.root().add_child<engine::Control>("Settings");
        auto handler = std::make_unique<EscapeBack>();
        handler->back = [this] { ++backs; };
        esc = handler.get();
        screen->add_child_node(std::move(handler));
    }
    // Pushes a key through the tree's input and reports whether someone took it.
    bool send(engine::KeyEvent key) {
        // The key is passed by value, so the handled mark lands on a copy and a table's key stays
        // unmarked. The second pass runs only if nobody took the key in the first.
        tree.dispatch_to_nodes(key, false);
        if (!key.handled()) tree.dispatch_to_nodes(key, true);
        return key.handled();
    }

    engine::SceneTree tree;
    // Built from the tree, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    engine::Control* screen = nullptr;
    EscapeBack* esc = nullptr;
    int backs = 0;
};

TEST_F(EscapeBackTest, EscWithoutModifiersGoesBackOnThePressOnly) {
    using engine::KeyEvent;
    struct Case {
        const char* name;
        KeyEvent key;
        // Consumed and acted on are separate answers. A repeat or a release is taken but does
        // nothing, so holding Esc goes back once; with any modifier down the key is not taken at
        // all.
        bool consumed;
        int backs;
    } cases[] = {
        {"press", KeyEvent(SDLK_ESCAPE, true), true, 1},
        {"repeat", KeyEvent(SDLK_ESCAPE, true, {}, true), true, 0},
        {"release", KeyEvent(SDLK_ESCAPE, false), true, 0},
        {"shift", KeyEvent(SDLK_ESCAPE, true, {.shift = true}), false, 0},
        {"ctrl", KeyEvent(SDLK_ESCAPE, true, {.ctrl = true}), false, 0},
        {"alt", KeyEvent(SDLK_ESCAPE, true, {.alt = true}), false, 0},
        {"meta", KeyEvent(SDLK_ESCAPE, true, {.meta = true}), false, 0},
        {"another key", KeyEvent(SDLK_q, true), false, 0},
    };
    for (const Case& c : cases) {
        // All cases share one handler, so the count starts again for each.
        backs = 0;
        EXPECT_EQ(send(c.key), c.consumed) << c.name;
        EXPECT_EQ(backs, c.backs) << c.name;
    }
}

TEST_F(EscapeBackTest, HiddenScreenOrOpenDeveloperMenuLeavesEscAlone) {
    screen->hide();
    EXPECT_FALSE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    // A direct request is ignored too while the screen is hidden. This shows only later, where the
    // count is still 0.
    esc->request_back();
    screen->show();
    auto& dev = tree.root().add_child<test_support::FakeDevMenu>();
    dev.open = true;
    EXPECT_FALSE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    EXPECT_EQ(backs, 0);
    // The same handler responds again once the menu is closed, so the state is looked up for each
    // key and not remembered.
    dev.open = false;
    EXPECT_TRUE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    EXPECT_EQ(backs, 1);
}

TEST_F(EscapeBackTest, WithoutABackActionItStillSwallowsEsc) {
    // An empty std::function throws when called, so the handler has to test it first. The key is
    // still taken, or it would fall through to whatever lies behind the screen.
    esc->back = nullptr;
    EXPECT_TRUE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
}

TEST_F(EscapeBackTest, EscTypedInATextFieldGoesBack) {
    engine::Control* fields[] = {&screen->add_child<engine::LineEdit>(), &screen->add_child<engine::TextEdit>()};
    for (engine::Control* field : fields) {
        backs = 0;
        field->grab_focus();
        // Makes sure the focus has really moved to this field, the second time away from the first
        // one; otherwise both rounds might test the same field.
        ASSERT_EQ(gui.focus_owner(), field);
        EXPECT_TRUE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
        EXPECT_EQ(backs, 1) << field->name();
    }
}

// One press does exactly one of two things: with a field focused the action runs and the layer
// stays open, without one the layer closes and the action does not run.
TEST(EscapeBackRoutingTest, AFocusedFieldOfEitherKindHandsEscToTheScreenBeforeTheControls) {
    // Through the router, as in the game: an open modal layer would close on Esc, but
    // while a text field in it has the focus Esc is the screen's back action.
    struct Case {
        const char* name;
        bool multi_line;
        bool focus_field;
        int backs;
        bool modal_open_after;
    } cases[] = {
        {"one-line field", false, true, 1, true},
        {"many-line field", true, true, 1, true},
        {"no field focused", true, false, 0, false},
    };
    for (const Case& c : cases) {
        engine::SceneTree tree;
        auto& router = tree.root().add_child<engine::InputRouter>();
        auto& gui = tree.root().add_child<engine::Gui>();
        gui.attach_input_router(&router);
        gui.set_viewport_size({1920, 1080});
        ScreenContext context;
        context.input = engine::NodeRef<engine::InputRouter>(router);
        auto& screen = tree.root().add_child<test_support::ContextScreen>("Feedback", context);
        screen.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        int backs = 0;
        // The action is set after the handler is already in the tree, which works because it is
        // read only when Esc arrives.
        screen.add_child<EscapeBack>().back = [&] { ++backs; };
        auto& layer = screen.add_child<engine::Control>("Dialog");
        layer.set_rect({100, 100, 400, 300});
        // The two branches make different types, so one is cast to the shared base; the other then
        // converts by itself.
        engine::Control& field = c.multi_line ? static_cast<engine::Control&>(layer.add_child<engine::TextEdit>())
                                              : layer.add_child<engine::LineEdit>();
        field.set_rect({10, 10, 200, 100});
        gui.push_modal(layer);
        if (c.focus_field) field.grab_focus();
        tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_ESCAPE, true));
        tree.step(1.0 / 60);
        EXPECT_EQ(backs, c.backs) << c.name;
        EXPECT_EQ(gui.top_modal() == &layer, c.modal_open_after) << c.name;
    }
}

TEST_F(EscapeBackTest, TouchDevicesHaveNoEscHandling) {
    engine::BuildFeatures mobile;
    mobile.mobile = true;
    // Added after the handler, so the handler has to ask about the device when the key comes and
    // not when it is created.
    tree.root().add_child<MobileDisplay>(mobile, false);
    EXPECT_FALSE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    esc->request_back();  // the router's way still works
    EXPECT_EQ(backs, 1);
}

}  // namespace
