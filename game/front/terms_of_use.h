// The terms of use page, shown beside the screen that opened it (the title screen, the
// settings, the shop, the libraries) by the text page screen, under the name
// screen_names::TERMS_OF_USE. Screens take a ready button from TermsOfUse::make_button
// (game/kit/terms_of_use.h), which opens it by that name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/front/text_page_screen.h"
#include "game/kit/terms_of_use.h"

namespace game {

struct TermsOfUsePage {
    // The page as the text page screen shows it.
    static TextPage page();
    static std::unique_ptr<TextPageScreen> make(const ScreenContext& context);

    // The reader's mark-up for the terms file's text: "# " lines skipped, "## " lines in
    // bold without their mark, every other line as written; brackets never read as mark-up.
    // No text (a missing file): the fallback message.
    static std::string terms_markup(const std::optional<std::string>& text);
};

}  // namespace game
