// What every screen of the game is besides its node: the services it was handed when it was
// made, how it is shown (a screen of its own, beside another, or over the paused battle),
// its one way back and its own keyboard shortcuts. A screen derives from its root node type
// (a control, or a plain node for the camp map) and from Screen:
//
//     class SettingsScreen : public engine::Control, public Screen {
//         explicit SettingsScreen(const ScreenContext& context)
//             : engine::Control("settings"), Screen(*this, context) {}
//     };
//
// Its makers get the context from the switcher (`screens.context()`); a screen shown over the
// battle gets the battle's screen's own. Every way back (its
// Back button, Esc, the system back request, the side screen's frame, the hotkeys) calls
// request_back(); the screen's on_back() decides, and leave() goes back as it is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "game/kit/screen_contracts.h"
#include "game/services/screen_context.h"

namespace game {

// How a screen is shown; its way back follows from it.
enum class Presentation {
    // The current screen: back opens the screen its switcher's way back names.
    Full,
    // Beside the current screen, in a SideScreen frame: back closes the frame.
    Side,
    // Over the paused battle, on the battle's layer: back tells the battle (back_requested).
    OverBattle,
};

// One keyboard shortcut of a screen, with its line in the keyboard guide.
struct Shortcut {
    // The key (SDL keycode: '1', 'm', SDLK_ESCAPE).
    std::int32_t key = 0;
    // As the guide writes the key ("1", "Esc") and what it does ("Shop").
    std::string label;
    std::string what;
    std::function<void()> run;
};

class Screen : public RequestsBack {
public:
    // self: the screen's root node (the object deriving from Screen); screen_name: the name
    // the switcher knows it by, when its node has another. Shown Full until told otherwise.
    Screen(engine::Node& self, ScreenContext context, std::string_view screen_name = {});
    ~Screen() override = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The services it was handed.
    const ScreenContext& context() const { return context_; }
    Presentation presentation() const { return presentation_; }
    // The name the switcher knows it by ("feedback").
    std::string screen_name() const;
    // Set by whoever shows it (open_side_screen sets Side).
    void present_as(Presentation presentation) { presentation_ = presentation; }

    // The one back action: on_back().
    void request_back() final { on_back(); }

    // Its shortcuts, read once when the keyboard layer (DesktopHotkeys) joins it; none by default.
    virtual std::vector<Shortcut> shortcuts() { return {}; }
    // The big pictures its first frames draw. A screen made ahead while another shows has
    // them decoded meanwhile (on worker threads), so that opening it only uploads them.
    virtual std::vector<std::string> pictures_shown_first() const { return {}; }

    // Emitted by leave() over the battle: the battle listens and closes its layer
    // (BattleOverlayScreen). Nothing else listens to it.
    engine::Signal<> back_requested;

protected:
    // What back does; the default leaves. A screen with something to close first (a dialog,
    // a tip) closes that instead.
    virtual void on_back() { leave(); }
    // Goes back as shown: Full opens the way back the switcher keeps for its name, Side
    // closes its frame, OverBattle emits back_requested.
    void leave();

private:
    engine::Node& self_;
    std::string screen_name_;
    ScreenContext context_;
    Presentation presentation_ = Presentation::Full;
};

// The services of the screen node serves: the context of the nearest Screen among node and
// its ancestors; none where it serves no screen. The kit's helpers that a screen carries
// (Esc, the hotkeys, the tips) read what they need here.
ScreenContext served_context(const engine::Node& node);

}  // namespace game
