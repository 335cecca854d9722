// The front end's test set-up: the game's services on a temp user folder, the input stages,
// the packaged content with its picture and shader caches, and small doubles for the
// screens other parts of the game build (the camp map, settings, privacy, terms). Input
// goes in as real events through the router and the interface.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view_fit.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "game/app/app_runner.h"
#include "game/services/build_details.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

namespace test_support {

// The system's services, with the browser replaced by a list of the pages asked for.
class FrontStartOs : public engine::SystemOsServices {
public:
    FrontStartOs() : SystemOsServices(engine::CommandLine::from({"gloamride", "--", "--seed", "7"}), desktop()) {}
    static engine::BuildFeatures desktop() {
        engine::BuildFeatures f;
        f.pc = true;
        return f;
    }
    std::string engine_version() const override { return "0.1.0"; }
    std::vector<std::string> opened;

protected:
    bool launch_url(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// The screens the front end leads to that other parts of the game build. The terms reader stays
// the real one: the terms button opens it by its name.
inline const std::vector<std::string>& neighbour_screens() {
    static const std::vector<std::string> names = {"home_base", "settings", "privacy_policy"};
    return names;
}

class FrontStartFixture : public ::testing::Test {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    // Builds the services; a test that needs another build or a prepared user folder calls it itself.
    void start(game::BuildDetails build = {}) {
        services.reset();
        tree = std::make_unique<engine::SceneTree>();
        tree->set_context({&content, nullptr, &pictures, &shaders});
        services = std::make_unique<game::Services>(*tree, engine::UserDir(tmp.path() / "user"),
                                                    game::Platform{os, content, std::move(build)});
        gui = &game::add_input_stages(*tree, engine::DESIGN_SIZE);
        for (const std::string& name : neighbour_screens())
            services->screens().add_screen(name, [name] {
                auto screen = std::make_unique<engine::Control>(name);
                screen->set_anchors_preset(engine::LayoutPreset::FullRect);
                return screen;
            });
        tree->set_current_scene(std::make_unique<engine::Control>("Boot"));
    }

    game::SettingsManager& settings() const { return *game::find_service<game::SettingsManager>(tree->root()); }
    // The services a screen is handed, as the switcher hands them.
    game::ScreenContext screen_context() const { return services->screens().context(); }
    engine::Node* current() const { return tree->current_scene(); }
    std::string current_name() const { return current() ? current()->name() : std::string(); }
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(current());
    }

    void step(int frames = 1, double dt = FRAME) {
        for (int i = 0; i < frames; ++i) tree->step(dt);
    }
    // Steps whole seconds of frames (the last one shortened to land on the time).
    void run_for(double seconds) {
        while (seconds > 1e-9) {
            const double dt = std::min(FRAME, seconds);
            tree->step(dt);
            seconds -= dt;
        }
    }
    // Opens a named screen and lets it build and lay out.
    void open(std::string_view name) {
        ASSERT_TRUE(services->screens().change_to_screen(name).accepted()) << name;
        step(3);
    }
    void press_at(engine::Vec2 at) {
        tree->push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree->push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        step(2);
    }
    void click(const engine::Control& c) { press_at(c.global_rect().center()); }
    void key(std::int32_t code) {
        tree->push_input(std::make_unique<engine::KeyEvent>(code, true, engine::KeyModifiers{}));
        tree->push_input(std::make_unique<engine::KeyEvent>(code, false, engine::KeyModifiers{}));
        step(2);
    }
    void type(const std::string& text) {
        tree->push_input(std::make_unique<engine::TextInputEvent>(text));
        step(1);
    }
    void back_request() {
        tree->push_input(std::make_unique<engine::BackRequestEvent>());
        step(2);
    }

    TempDir tmp;
    FrontStartOs os;
    engine::Content content;
    engine::TextureCache pictures{content};
    engine::ShaderCache shaders{content};
    std::unique_ptr<engine::SceneTree> tree;
    std::unique_ptr<game::Services> services;
    engine::Gui* gui = nullptr;
};

}  // namespace test_support
