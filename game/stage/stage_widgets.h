// What the stage screen builds the battle's widgets with beyond the battle's own services:
// the portraits' source, the stores the ability and supply drawers read, the victory card's
// store page, the Nuclear Bomb's voice and the screens opened over the paused battle. The
// game fills one at start-up (game/app); a test hands in its own, and whatever is left empty
// gives the widget its plain form (no portraits, no supplies owned, stand-in screens). The
// screens over the battle are made with the battle's screen's own services.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/kit/screen.h"
#include "game/services/screen_context.h"

namespace engine {
class AudioPlayer;
class Content;
class OsServices;
class SceneLoader;
class SteamClient;
}  // namespace engine

namespace game {

class ShopManager;
class SkillManager;

// A screen opened over the paused battle (settings, encyclopedia, ...): its root and the
// signal it emits from its back action while something listens.
struct BattleOverlayScreen {
    std::unique_ptr<engine::Control> root;
    engine::Signal<>* back_requested = nullptr;
    explicit operator bool() const { return root && back_requested; }
};

// A screen shown over the battle from now on, ready for StageScreen::open_battle_screen.
template <class S>
BattleOverlayScreen overlay_screen(std::unique_ptr<S> screen) {
    BattleOverlayScreen made;
    if (!screen) return made;
    screen->present_as(Presentation::OverBattle);
    made.back_requested = &screen->back_requested;
    made.root = std::move(screen);
    return made;
}

// Makes the pause menu's side screen of a name ("encyclopedia", "achievements", "rankings",
// "feedback") with the battle's screen's services.
using OverlayScreenMaker = std::function<BattleOverlayScreen(std::string_view screen, const ScreenContext& context)>;

// The plain stand-in of each side screen, until the real one is given.
BattleOverlayScreen make_stand_in_overlay(std::string_view screen, const ScreenContext& context);

struct StageWidgets {
    // The services of the run, read as the scene type makes the screen (the switcher's
    // context); none leaves the screen without a switcher and the field without the input
    // router.
    std::function<ScreenContext()> context;
    // Where the build menu reads its tower portraits from.
    const engine::Content* content = nullptr;
    const engine::SceneLoader* loader = nullptr;
    // A touch device: the tower card's larger resize grip.
    bool touch = false;
    // The equipped abilities; none equips nothing.
    const SkillManager* skills = nullptr;
    // The supplies owned; none shows every supply at zero.
    ShopManager* shop = nullptr;
    // Given the Nuclear Bomb's voice player before it speaks.
    std::function<void(engine::AudioPlayer&)> prepare_voice;
    // Plays an interface sound cue ("tower_upgraded"); none stays silent.
    std::function<void(std::string_view cue)> play_cue;
    // The finale's store page (steam: the overlay, when the edition has a client); none
    // leaves the victory card without its review prompt.
    engine::OsServices* os = nullptr;
    engine::SteamClient* steam = nullptr;
    // The screen the Settings button opens over the battle; none leaves the button idle.
    std::function<BattleOverlayScreen(const ScreenContext& context)> settings_screen;
    // The pause menu's side screens.
    OverlayScreenMaker side_screen = make_stand_in_overlay;
};

}  // namespace game
