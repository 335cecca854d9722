/*
 * Puts a test player in front of a fake battle: it builds the services over a temp folder, makes a
 * battle the current scene, and feeds it key and mouse events through the tree. Input helpers
 * queue a press and its release, then run one frame, so a test can check the outcome straight
 * after the call. The query helpers read whichever scene is current at that moment.
 */
#include "game/battle_ui/support/battle_ui_fixture.h"

#include "game/app/app_runner.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"

namespace test_support {

BattleUiFixture::BattleUiFixture(bool touch_screen, bool destinations) {
    game::Platform platform{os, content};
    platform.touch_screen = touch_screen;
    services = std::make_unique<game::Services>(tree, engine::UserDir(temp.path()), platform);
    gui = &game::add_input_stages(tree, {1920, 1080});
    services->tutorials().force_enabled = true;
    // The screens the cards lead to are other subsystems'; plain stand-ins take their names.
    // Without them, each maker makes nothing, so every change to them is refused.
    for (const char* name : {"home_base", "skills"})
        services->screens().add_screen(name, [name, destinations]() -> std::unique_ptr<engine::Node> {
            if (!destinations) return nullptr;
            return std::make_unique<engine::Control>(name);
        });
    // Stage 1 is running before the test body starts, so `level` is already set there.
    start_battle(1);
}

FakeBattleLevel& BattleUiFixture::start_battle(int stage, bool maelstrom) {
    auto battle = std::make_unique<FakeBattleLevel>(stage);
    // The pointer is taken before the move empties `battle`; the tree owns the level from then on,
    // so the returned reference lasts only until another scene replaces it.
    level = battle.get();
    tree.set_current_scene(std::move(battle));
    level->begin_battle(maelstrom);
    return *level;
}

void BattleUiFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) tree.step(1.0 / 60);
}

void BattleUiFixture::key(std::int32_t keycode, engine::KeyModifiers mods, bool echo) {
    tree.push_input(std::make_unique<engine::KeyEvent>(keycode, true, mods, echo));
    // The release never carries the echo flag, even when the press was sent as a repeat.
    tree.push_input(std::make_unique<engine::KeyEvent>(keycode, false, mods));
    step();
}

void BattleUiFixture::click(engine::Vec2 at) {
    tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
    tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
    step();
}

std::string BattleUiFixture::focused() const {
    const engine::Control* c = gui->focus_owner();
    return c ? c->name() : std::string();
}

game::SettingsManager& BattleUiFixture::settings() const {
    // Needs a current scene from which the settings service can be found, as neither pointer is
    // checked.
    return *game::find_service<game::SettingsManager>(*tree.current_scene());
}

std::string BattleUiFixture::screen_name() const {
    return tree.current_scene() ? tree.current_scene()->name() : std::string();
}

}  // namespace test_support
