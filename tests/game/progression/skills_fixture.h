// The skills screen's headless set-up: the game's services on a temp folder over the packaged
// content, the interface over a full-HD view, stars given stage by stage, and presses sent as
// pointer and key events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "game/app/app_runner.h"
#include "game/progression/skills_screen.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/skill_manager.h"
#include "support/temp_dir.h"

namespace test_support {

// Runs the real skills screen with no window: input events are queued on the scene tree, and
// nothing reacts until a frame is stepped by hand. Services, tree and interface are built once per
// test, then a test gives stars, opens the screen and presses buttons found by name in its grid.
// The lookups go through the tree's current scene, so open() has to come before find(), get() and
// screen().
class SkillsScreenTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    SkillsScreenTest() {
        tree.set_context(engine::RuntimeContext{&content, nullptr, nullptr, nullptr});
        services_ = std::make_unique<game::Services>(tree, engine::UserDir(user.path()), game::Platform{os_, content});
        gui = &game::add_input_stages(tree, {1920, 1080});
    }
    // The services were built on the tree, os_, content and the temp folder, so they go first,
    // while all of those still live.
    ~SkillsScreenTest() override { services_.reset(); }

    game::Services& services() { return *services_; }
    game::SkillManager& skills() { return services_->skills(); }

    // Campaign stars, three a stage from stage 1 (the last stage takes the rest).
    void give_stars(int stars) {
        // Five stars make 3 on stage 1 and 2 on stage 2; zero sets nothing. A second call starts
        // from stage 1 again, so its number is the new total and not an addition.
        for (int stage = 1; stars > 0; ++stage) {
            services_->levels().set_stars(stage, std::min(stars, 3));
            stars -= 3;
        }
    }

    game::SkillsScreen& open() {
        const game::ScreenChange change = services_->screens().change_to_screen(game::SkillsScreen::NAME);
        EXPECT_TRUE(change.accepted()) << change.detail;
        frames(2);
        auto* screen = dynamic_cast<game::SkillsScreen*>(tree.current_scene());
        // A reference cannot be null, and gtest's ASSERT macros need a void function, so a throw
        // ends the test here.
        if (!screen) throw std::runtime_error("the skills screen did not open");
        return *screen;
    }
    game::SkillsScreen& screen() { return dynamic_cast<game::SkillsScreen&>(*tree.current_scene()); }

    template <class T = engine::Button>
    T* find(const std::string& name) {
        // Null for a missing name and for a node of another type alike.
        return dynamic_cast<T*>(screen().grid().find_node(name));
    }
    template <class T = engine::Button>
    T& get(const std::string& name) {
        T* found = find<T>(name);
        if (!found) throw std::runtime_error("no " + name + " in the grid");
        return *found;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    void move_to(engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{}));
        tree.step(FRAME);
    }
    // The motion comes first so that the pointer is already over the spot when the button goes
    // down.
    void click(engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{}));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree.step(FRAME);
        tree.step(FRAME);
    }
    void click(const engine::Control& control) { click(control.global_rect().center()); }
    void key(std::int32_t code) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
        tree.step(FRAME);
        tree.step(FRAME);
    }

    // Members die in reverse order: the tree's context points at content, so content must stay
    // declared above it.
    TempDir user;
    engine::Content content;
    engine::SceneTree tree;
    engine::Gui* gui = nullptr;

private:
    engine::SystemOsServices os_{engine::CommandLine{}};
    std::unique_ptr<game::Services> services_;
};

}  // namespace test_support
