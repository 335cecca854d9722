/*
 * Follows input from the scene tree through the game's input stages to the current screen, and
 * checks the theme and pointer mapping that go with them. The fixture tests set a screen, push
 * events into the tree, step it one frame and then read a shared log of strings or the tree's quit
 * flag. The pointer test at the end needs no tree: it maps single events from window to design
 * coordinates and compares the numbers.
 */
#include "game/app/app_runner.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/view_fit.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/kit/default_theme.h"
#include "game/kit/escape_back.h"
#include "game/services/services.h"
#include "game/support/screen_doubles.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The tree as the game starts it: the services, then the input stages, then a screen.
class AppRunnerTest : public ::testing::Test {
protected:
    AppRunnerTest()
        : services(tree, engine::UserDir(tmp.path()), Platform{os, content}),
          gui(add_input_stages(tree, engine::DESIGN_SIZE)) {}

    // Builds a screen and hands its ownership to the tree, returning the same node under its own
    // type. The cast is to a reference, so a node of another type would throw std::bad_cast
    // instead of giving a null.
    template <class T, class... A>
    T& screen(A&&... args) {
        return dynamic_cast<T&>(tree.set_current_scene(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // The step comes after the push so that the event has gone through the stages before the
    // caller looks at the log or the quit flag.
    void back_gesture() {
        tree.push_input(std::make_unique<engine::BackRequestEvent>());
        tree.step(FRAME);
    }

    // Members are built in this order: services takes tmp, os, content and tree, so it must come
    // after them, and gui comes last because the constructor gets it by adding the input stages to
    // the tree.
    test_support::TempDir tmp;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::SceneTree tree;
    Services services;
    engine::Gui& gui;
    std::vector<std::string> log;
};

TEST_F(AppRunnerTest, BackGestureReachesTheScreensBackActionThroughTheInputStages) {
    auto& settings = screen<engine::Control>("Settings");
    settings.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    settings.add_child<EscapeBack>().back = [this] { log.push_back("settings.back"); };
    back_gesture();
    EXPECT_EQ(log, std::vector<std::string>{"settings.back"});

    log.clear();
    // This screen gets no EscapeBack child, so the entry under its name shows the second way a
    // back gesture can be answered.
    screen<test_support::RequestBackScreen>(log, "Camp");
    back_gesture();
    EXPECT_EQ(log, std::vector<std::string>{"Camp.request_back"});
    EXPECT_FALSE(tree.quit_requested());
}

TEST_F(AppRunnerTest, BackGestureQuitsOnlyOnTheTitleScreen) {
    auto& boot = screen<engine::Control>("Title");  // the name alone does not make a title screen
    back_gesture();
    EXPECT_FALSE(tree.quit_requested());
    // Same node and same name as before: joining the group is the only change, and it turns the
    // gesture into a quit.
    boot.add_to_group(TITLE_SCREEN_GROUP);
    back_gesture();
    EXPECT_TRUE(tree.quit_requested());
}

TEST_F(AppRunnerTest, ControlsHearPointerPressesBeforeTheNodes) {
    struct Listener : engine::Node {
        explicit Listener(std::vector<std::string>& l) : engine::Node("Listener"), log(l) {}
        // Logs for any mouse button event without looking at whether it is a press or a release,
        // so one unclaimed click leaves two entries.
        void unhandled_input(engine::InputEvent& ev) override {
            if (ev.as<engine::MouseButtonEvent>()) log.push_back("field");
        }
        std::vector<std::string>& log;
    };
    auto& menu = screen<engine::Control>("Menu");
    menu.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The menu covers the full rectangle, so it has to ignore the mouse for a click beside the
    // button to get through to the listener.
    menu.set_mouse_filter(engine::MouseFilter::Ignore);
    menu.add_child<Listener>(log);
    auto& play = menu.add_child<engine::Button>("Play");
    play.set_rect({100, 100, 200, 60});
    play.pressed.connect([this] { log.push_back("play"); });
    auto click = [this](engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree.step(FRAME);
    };
    // The button spans x 100 to 300 and y 100 to 160, so this point is inside. A lone "play" also
    // shows that neither the press nor the release went on to the listener.
    click({150, 120});
    EXPECT_EQ(log, std::vector<std::string>{"play"});
    log.clear();
    click({900, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"field", "field"}));
}

TEST_F(AppRunnerTest, TheInterfaceWearsTheGamesThemeWhereTheRuntimeHasAPlainOne) {
    EXPECT_EQ(gui.theme(), default_theme());
    auto& menu = screen<engine::Control>("Menu");
    auto& play = menu.add_child<engine::Button>("Play");
    const engine::Color parchment = *default_theme()->color("Button", "font_color");
    EXPECT_EQ(play.theme_color("font_color"), parchment);
    EXPECT_EQ(play.theme_font("font"), "") << "buttons keep the interface face";

    // This tree gets neither services nor input stages, so its controls have no Gui carrying the
    // game's theme above them.
    engine::SceneTree bare;
    auto& plain = bare.root().add_child<engine::Button>("Plain");
    EXPECT_NE(plain.theme_color("font_color"), parchment) << "the runtime's own fallback is not the game's look";
    auto& heading = bare.root().add_child<engine::Label>("Heading");
    heading.set_theme_type_variation("HeadingLabel");
    EXPECT_EQ(heading.theme_font("font"), "") << "no game font in the runtime";
    EXPECT_EQ(heading.theme_font_size("font_size"), 40) << "the fallback keeps the spacing and sizes";
}

TEST(AppRunnerPointerTest, PointerEventsMoveIntoDesignSpace) {
    // A 1280 x 720 window shows the design space at two thirds; a 1280 x 1024 one letterboxes it.
    const auto to_design = [](engine::Vec2 window, engine::FitMode mode) {
        // The fit's transform goes from design space to the window, so its inverse takes pointer
        // positions the other way.
        return engine::fit_design_space(window, mode).transform.affine_inverse();
    };
    const engine::Transform2D wide = to_design({1280, 720}, engine::FitMode::Expand);
    const engine::Transform2D boxed = to_design({1280, 1024}, engine::FitMode::Letterbox);

    // 1280 / 1920 is two thirds, so the inverse scales by 1.5: 640 becomes 960 and 360 becomes
    // 540.
    engine::MouseButtonEvent press(engine::MouseButton::Left, true, {640, 360});
    map_pointer_to_design(press, wide);
    EXPECT_NEAR(press.position.x, 960.0, 1e-9);
    EXPECT_NEAR(press.position.y, 540.0, 1e-9);

    // The picture is 720 high in a 1024 window, which leaves 304 split into two bars of 152. The
    // position loses that offset before scaling, while the relative movement is only scaled, 2 *
    // 1.5 = 3.
    engine::MouseMotionEvent motion({0, 152}, {2, 2});
    map_pointer_to_design(motion, boxed);
    EXPECT_NEAR(motion.position.x, 0.0, 1e-9);
    EXPECT_NEAR(motion.position.y, 0.0, 1e-9) << "the top bar's edge is the design space's top";
    EXPECT_NEAR(motion.relative.x, 3.0, 1e-9) << "a movement scales but does not shift";

    // The window's far corner lands on the design space's far corner, and the sign of the movement
    // is kept: -4 * 1.5 = -6.
    engine::TouchDragEvent drag(0, {1280, 720}, {-4, 0});
    map_pointer_to_design(drag, wide);
    EXPECT_NEAR(drag.position.x, 1920.0, 1e-9);
    EXPECT_NEAR(drag.position.y, 1080.0, 1e-9);
    EXPECT_NEAR(drag.relative.x, -6.0, 1e-9);

    engine::KeyEvent key(SDLK_a, true, {}, false);
    map_pointer_to_design(key, wide);  // nothing to move, nothing to break
    EXPECT_EQ(key.keycode, SDLK_a);
}

}  // namespace
