// The camp map's test set-up: the game's services on a temp folder, the input router and the
// interface over a full-HD view, tips asked for whatever the run, and small stand-ins for the
// screens the map leads to (each a control named after its screen) and for the battle's
// driver (a node that notes which stage it was read from).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/gui.h"
#include "game/app/app_runner.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

namespace test_support {

inline constexpr double CAMP_FRAME = 1.0 / 60.0;

// What the battle's driver stands in for: the scene's root, carrying its stage number.
struct BattleDouble : engine::Node2D {
    explicit BattleDouble(int stage) : engine::Node2D("Battle"), level_number(stage) {}
    int level_number = 0;
};

// How stages open: with a stand-in driver that notes its stage, with the game's own driver,
// or not at all (the packaged content is an empty folder, so opening a stage is refused).
enum class Battles { Double, Real, None };

class CampServices {
public:
    explicit CampServices(const std::filesystem::path& user, bool tips_on = true, Battles battles = Battles::Double)
        : user_dir_(user),
          content_(battles != Battles::None
                       ? std::make_unique<engine::Content>()
                       : std::make_unique<engine::Content>(user / "no_content", user / "no_generated")) {
        services_ = std::make_unique<game::Services>(tree, user_dir_, game::Platform{os_, *content_});
        gui = &game::add_input_stages(tree, {1920, 1080});
        services_->tutorials().force_enabled = tips_on;
        for (const char* name :
             {"main_menu", "shop", "skills", "encyclopedia", "settings", "achievements", "leaderboards", "campfire"})
            services_->screens().add_screen(name, [name] { return std::make_unique<engine::Control>(name); });
        if (battles == Battles::Double)
            services_->screens().scene_types().register_type(
                "test_level", [](const nlohmann::json& props, engine::SceneLoadReport&, const std::string&) {
                    return std::make_unique<BattleDouble>(props.value("level_number", 0));
                });
    }
    ~CampServices() { services_.reset(); }

    game::Services& services() { return *services_; }
    game::LevelManager& levels() { return services_->levels(); }
    game::SettingsManager& settings() { return *game::find_service<game::SettingsManager>(tree.root()); }

    // Opens the map as the switcher would, runs the frame that makes it current and the one
    // after, when the map places its arrow and its scroll.
    game::HomeBase& open_map() {
        const game::ScreenChange change = services_->screens().change_to_screen(game::HomeBase::NAME);
        EXPECT_TRUE(change.accepted()) << change.detail;
        tree.step(CAMP_FRAME);
        tree.step(CAMP_FRAME);
        return map();
    }
    game::HomeBase& map() { return dynamic_cast<game::HomeBase&>(*tree.current_scene()); }
    std::string current() const { return tree.current_scene() ? tree.current_scene()->name() : ""; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(CAMP_FRAME);
    }
    void seconds(double s) { frames(static_cast<int>(s / CAMP_FRAME + 0.5)); }
    // Long waits in coarse steps, for what only needs to have finished.
    void advance(double s, double step_sec = 0.1) {
        for (double t = 0.0; t < s; t += step_sec) tree.step(step_sec);
    }
    void key(std::int32_t code) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
        tree.step(CAMP_FRAME);
    }
    void click(engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{}));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree.step(CAMP_FRAME);
    }
    void back_request() {
        tree.push_input(std::make_unique<engine::BackRequestEvent>());
        tree.step(CAMP_FRAME);
    }

    engine::SceneTree tree;
    engine::Gui* gui = nullptr;

private:
    engine::UserDir user_dir_;
    engine::SystemOsServices os_{engine::CommandLine{}};
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<game::Services> services_;
};

// A test with its own user folder and the services over it.
class CampTest : public ::testing::Test {
public:
    std::unique_ptr<TempDir> temp = std::make_unique<TempDir>();
    std::unique_ptr<CampServices> camp = std::make_unique<CampServices>(temp->path());

    // A new player: fresh services on a fresh folder.
    void temp_reset() {
        camp.reset();
        temp = std::make_unique<TempDir>();
        camp = std::make_unique<CampServices>(temp->path());
    }

    // Progress as a player would have it: stages below `highest` cleared with the stars given
    // (stage 1 first), the first briefing seen once stage 1 is behind.
    void progress(int highest, std::initializer_list<int> stars = {}) {
        game::LevelManager& levels = camp->levels();
        levels.highest_unlocked_level = highest;
        int stage = 1;
        for (const int s : stars) levels.set_stars(stage++, s);
        if (highest > 1) levels.mark_stage_tutorial_seen(1);
    }
};

}  // namespace test_support
