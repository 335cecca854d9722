#include "game/kit/escape_back.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/ui/gui.h"
#include "engine/ui/line_edit.h"
#include "game/kit/mobile_display.h"
#include "game/support/screen_doubles.h"

using namespace game;

namespace {

class EscapeBackTest : public ::testing::Test {
protected:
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
        tree.dispatch_to_nodes(key, false);
        if (!key.handled()) tree.dispatch_to_nodes(key, true);
        return key.handled();
    }

    engine::SceneTree tree;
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
        backs = 0;
        EXPECT_EQ(send(c.key), c.consumed) << c.name;
        EXPECT_EQ(backs, c.backs) << c.name;
    }
}

TEST_F(EscapeBackTest, HiddenScreenOrOpenDeveloperMenuLeavesEscAlone) {
    screen->hide();
    EXPECT_FALSE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    esc->request_back();
    screen->show();
    auto& dev = tree.root().add_child<test_support::FakeDevMenu>();
    dev.open = true;
    EXPECT_FALSE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    EXPECT_EQ(backs, 0);
    dev.open = false;
    EXPECT_TRUE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    EXPECT_EQ(backs, 1);
}

TEST_F(EscapeBackTest, WithoutABackActionItStillSwallowsEsc) {
    esc->back = nullptr;
    EXPECT_TRUE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
}

TEST_F(EscapeBackTest, EscTypedInATextFieldGoesBack) {
    auto& field = screen->add_child<engine::LineEdit>();
    field.set_focus_mode(engine::FocusMode::All);
    field.grab_focus();
    ASSERT_EQ(gui.focus_owner(), &field);
    EXPECT_TRUE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    EXPECT_EQ(backs, 1);
}

TEST_F(EscapeBackTest, TouchDevicesHaveNoEscHandling) {
    engine::BuildFeatures mobile;
    mobile.mobile = true;
    tree.root().add_child<MobileDisplay>(mobile, false);
    EXPECT_FALSE(send(engine::KeyEvent(SDLK_ESCAPE, true)));
    esc->request_back();  // the router's way still works
    EXPECT_EQ(backs, 1);
}

}  // namespace
