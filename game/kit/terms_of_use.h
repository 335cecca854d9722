// The TERMS OF USE button any screen may carry (the title screen, the settings, the libraries,
// the shop): it opens the terms reader beside its caller and gives the focus back when the
// reader closes. The reader is the screen the switcher knows as screen_names::TERMS_OF_USE
// (game/front builds it), so a screen of any folder can offer it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Control;
}  // namespace engine

namespace game {

struct TermsOfUse {
    static constexpr std::string_view TERMS_PATH = "resources/legal/terms_of_use.txt";
    static constexpr std::string_view BACKDROP = "assets/backgrounds/menu_panel_backdrop";
    static constexpr std::string_view TITLE = "TERMS OF USE";
    static constexpr std::string_view SUBTITLE = "Gloamride • Personal Asset License • Purchases & Refunds";

    // A button named "TermsButton" that opens the reader beside caller and gives the
    // focus back to itself when the reader closes. The caller places it (and may restyle it).
    static std::unique_ptr<engine::Button> make_button(engine::Control& caller, std::string caption = "TERMS OF USE");
    // Opens a reader beside caller, hiding it; return_focus gets the focus back on close
    // (when it still exists). Null, with a warning, when caller is not on screen or no
    // switcher in its tree knows the reader.
    static engine::Control* open_for(engine::Control& caller, engine::Control* return_focus);
};

}  // namespace game
