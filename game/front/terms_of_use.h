// The terms of use page, shown beside the screen that opened it (the title screen, the
// settings, the shop, the libraries) by the text page screen. Other screens take a ready
// button from make_button.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/front/text_page_screen.h"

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

    // The page as the text page screen shows it.
    static TextPage page();
    static std::unique_ptr<TextPageScreen> make(const ScreenContext& context);

    // A button named "TermsButton" that opens the reader beside caller and gives the
    // focus back to itself when the reader closes. The caller places it.
    static std::unique_ptr<engine::Button> make_button(engine::Control& caller, std::string caption = "TERMS OF USE");
    // Opens a reader beside caller, hiding it; return_focus gets the focus back on close
    // (when it still exists). Null when caller is not on screen.
    static TextPageScreen* open_for(engine::Control& caller, engine::Control* return_focus);

    // The reader's mark-up for the terms file's text: "# " lines skipped, "## " lines in
    // bold without their mark, every other line as written; brackets never read as mark-up.
    // No text (a missing file): the fallback message.
    static std::string terms_markup(const std::optional<std::string>& text);
};

}  // namespace game
