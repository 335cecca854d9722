// The Screen type: one back action that leaves as the screen is shown, the name its way back
// is kept under, and the services a screen made without them reads from its tree.
#include "game/kit/screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "game/kit/side_screen.h"
#include "game/services/screen_switcher.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

struct PlainScreen : engine::Control, Screen {
    PlainScreen(const ScreenContext& context, std::string name, std::string_view screen_name = {})
        : engine::Control(std::move(name)), Screen(*this, context, screen_name) {}
};

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() : content(tmp.path() / "content", tmp.path() / "generated") {
        std::filesystem::create_directories(tmp.path() / "content");
        gui.set_viewport_size({1920, 1080});
        for (const char* name : {"camp", "main_menu"})
            screens.add_screen(name, [name] { return std::make_unique<engine::Control>(name); });
        tree.set_current_scene(std::make_unique<engine::Control>("Start"));
        tree.step(FRAME);
    }
    std::string current() const { return tree.current_scene() ? tree.current_scene()->name() : ""; }

    test_support::TempDir tmp;
    engine::Content content;
    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    ScreenSwitcher& screens = tree.root().add_child<ScreenSwitcher>(content);
};

TEST_F(ScreenTest, BackLeavesAsTheScreenIsShown) {
    struct Case {
        const char* name;
        Presentation shown;
        // What back did: the screen now current, whether the battle heard it, whether a frame closed.
        const char* current;
        int battle_told;
        int frames_closed;
    } cases[] = {
        {"on its own: the way back", Presentation::Full, "camp", 0, 0},
        {"over the battle: the battle is told", Presentation::OverBattle, "Settings", 1, 0},
        {"beside another: its frame closes", Presentation::Side, "Settings", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens.set_return("settings", "camp");
        auto made = std::make_unique<PlainScreen>(screens.context(), "Settings", "settings");
        PlainScreen* screen = made.get();
        int told = 0, closed = 0;
        screen->back_requested.connect([&] { ++told; });
        if (c.shown == Presentation::Side) {
            auto& host =
                dynamic_cast<engine::Control&>(tree.set_current_scene(std::make_unique<engine::Control>("Settings")));
            SideScreen* side = open_side_screen(std::move(made), host);
            ASSERT_NE(side, nullptr);
            side->closed.connect([&] { ++closed; });
        } else {
            screen->present_as(c.shown);
            tree.set_current_scene(std::move(made));
        }
        tree.step(FRAME);
        EXPECT_EQ(screen->presentation(), c.shown);
        screen->request_back();
        tree.step(FRAME);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(told, c.battle_told);
        EXPECT_EQ(closed, c.frames_closed);
    }
}

TEST_F(ScreenTest, ItsHelpersReadTheContextOfTheScreenTheyServeAndNoneOutsideOne) {
    // A helper under a screen (as the hotkeys and the Esc handler are) reads that screen's
    // services; under a plain node it reads none rather than any service of the tree.
    auto made = std::make_unique<PlainScreen>(screens.context(), "Codex");
    PlainScreen& screen = *made;
    engine::Node& helper = screen.add_child<engine::Control>("Panel").add_child<engine::Node>("Helper");
    tree.set_current_scene(std::move(made));
    tree.step(FRAME);
    EXPECT_EQ(served_context(helper).screens.get(), &screens);
    EXPECT_EQ(screen.screen_name(), "Codex") << "its node's name, when it is given none";
    engine::Node& stray = tree.root().add_child<engine::Node>("Stray");
    EXPECT_EQ(served_context(stray).screens.get(), nullptr);
}

}  // namespace
