// The privacy policy page: the built-in policy text, whose links open only the four
// outside privacy statements it names. Always a screen of its own (a TextPageScreen);
// back leads to the title screen.
#pragma once

#include <memory>
#include <string>

#include "game/front/text_page_screen.h"

namespace game {

struct PrivacyPolicy {
    // The page as the text page screen shows it.
    static TextPage page();
    static std::unique_ptr<TextPageScreen> make(const ScreenContext& context);
    // A clicked link: opened only when it is one of the policy's four addresses.
    static void open_link(const ScreenContext& services, const std::string& target);
};

}  // namespace game
