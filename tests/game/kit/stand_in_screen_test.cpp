// The stand-in screens for the screens still to come, driven by real input: they open by
// name, and Esc or a click on Back leaves them the way a finished screen would.
#include "game/kit/stand_in_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/content.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "game/kit/kit_registrations.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class StandInScreenTest : public ::testing::Test {
protected:
    StandInScreenTest()
        : content(tmp.path() / "content", tmp.path() / "generated"), settings(engine::UserDir(tmp.path() / "user")) {
        std::filesystem::create_directories(tmp.path() / "content");
        register_kit_screens(screens);
        auto& router = tree.root().add_child<engine::InputRouter>();
        gui.attach_input_router(&router);
        gui.set_viewport_size({1920, 1080});
        // "home_base" is the name the switcher knows, while "Camp" is the name of the node it
        // makes. Opening uses the first and current() reports the second.
        screens.add_screen("home_base", [] { return std::make_unique<engine::Control>("Camp"); });
        tree.set_current_scene(std::make_unique<engine::Control>("Camp"));
    }
    std::string current() const { return tree.current_scene() ? tree.current_scene()->name() : ""; }
    StandInScreen* open(std::string_view name) {
        EXPECT_TRUE(screens.open(name, {.return_to = "home_base"}).accepted()) << name;
        tree.step(FRAME);
        tree.step(FRAME);
        return dynamic_cast<StandInScreen*>(tree.current_scene());
    }
    // The first frame handles the key; the second leaves time for a change of screen that the key
    // set off.
    void key(std::int32_t code) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true, engine::KeyModifiers{}));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false, engine::KeyModifiers{}));
        tree.step(FRAME);
        tree.step(FRAME);
    }
    void click(engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree.step(FRAME);
        tree.step(FRAME);
    }

    // Members are built in this order: the directory supplies the paths for the content and the
    // settings, and the switcher needs both the tree and the content.
    test_support::TempDir tmp;
    engine::Content content;
    SettingsManager settings;
    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    ScreenSwitcher& screens = tree.root().add_child<ScreenSwitcher>(content);
};

TEST_F(StandInScreenTest, EachScreenStillToComeOpensByNameAndNamesItself) {
    struct Case {
        const char* name;
        const char* title;
    } cases[] = {{"shop", "Shop"},
                 {"skills", "Skills"},
                 {"encyclopedia", "Encyclopedia"},
                 {"achievements", "Achievements"},
                 {"leaderboards", "Rankings"},
                 {"boon_ledger", "Your Boons"}};
    // Each screen opens straight from the one before, without a return to camp. Name and title are
    // checked apart because they can differ: "leaderboards" shows "Rankings".
    for (const Case& c : cases) {
        StandInScreen* screen = open(c.name);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_EQ(screen->name(), c.name);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(gui.focus_owner(), &screen->back_button()) << c.name << ": Back takes the focus";
    }
}

TEST_F(StandInScreenTest, EscAndAClickOnBackReturnToTheStoredScreen) {
    ASSERT_NE(open("shop"), nullptr);
    key(SDLK_ESCAPE);
    EXPECT_EQ(current(), "Camp");

    StandInScreen* skills = open("skills");
    ASSERT_NE(skills, nullptr);
    // Copied before the click, since the click leaves the screen and its button may not outlive
    // that.
    const engine::Rect2 back = skills->back_button().global_rect();
    click(back.center());
    EXPECT_EQ(current(), "Camp");
}

TEST_F(StandInScreenTest, OverTheBattleBackTellsTheBattleInsteadOfChangingScreens) {
    // The battle's pause menu makes its stand-ins so, with the battle's screen's services, and
    // closes its layer when told.
    ScreenContext battle_context = screens.context();
    // The router is the one thing added to the switcher's context, and the screen made with it is
    // expected to present itself over the battle.
    battle_context.input = engine::NodeRef<engine::InputRouter>(*tree.root().find_first<engine::InputRouter>());
    auto made = make_stand_in_screen("rankings", "Rankings", battle_context);
    EXPECT_EQ(made->presentation(), Presentation::OverBattle);
    int asked = 0;
    made->back_requested.connect([&] { ++asked; });
    // Made the current scene so that real input reaches it; ownership moves to the tree, and the
    // reference is used from here on.
    StandInScreen& screen = dynamic_cast<StandInScreen&>(tree.set_current_scene(std::move(made)));
    tree.step(FRAME);
    key(SDLK_ESCAPE);
    click(screen.back_button().global_rect().center());
    // One from Esc and one from the click, so the first request neither removed the screen nor
    // stopped it from asking again.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(current(), "rankings") << "the battle decides where Back leads";
}

}  // namespace
