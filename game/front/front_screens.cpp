#include "game/front/front_screens.h"

#include <memory>
#include <string>

#include "game/front/feedback_screen.h"
#include "game/front/image_library.h"
#include "game/front/language_name_sheet.h"
#include "game/front/language_welcome.h"
#include "game/front/privacy_policy.h"
#include "game/front/settings_screen.h"
#include "game/front/sound_library.h"
#include "game/front/terms_of_use.h"
#include "game/front/title_background.h"
#include "game/front/title_crow.h"
#include "game/front/title_screen.h"
#include "game/services/find_service.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

void register_front_screens(ScreenSwitcher& screens) {
    screens.add_screen(std::string(screen_names::MAIN_MENU), [] { return std::make_unique<TitleScreen>(); });
    screens.add_screen(std::string(screen_names::SETTINGS), [] { return std::make_unique<SettingsScreen>(); });
    screens.add_screen(std::string(screen_names::FEEDBACK), [] { return std::make_unique<FeedbackScreen>(); });
    screens.add_screen(std::string(screen_names::PRIVACY_POLICY), [] { return std::make_unique<PrivacyPolicy>(); });
    screens.add_screen(std::string(screen_names::TERMS_OF_USE), [] { return std::make_unique<TermsOfUse>(); });
    screens.add_screen(std::string(screen_names::IMAGE_LIBRARY), [] { return std::make_unique<ImageLibrary>(); });
    screens.add_screen(std::string(screen_names::SOUND_LIBRARY), [] { return std::make_unique<SoundLibrary>(); });
}

bool open_first_screen(ScreenSwitcher& screens) {
    // A language chosen on an earlier start: the title is the first frame shown, with no
    // empty frame of the welcome handing over before it.
    const auto* settings = find_service<SettingsManager>(screens);
    if (settings && settings->language_selected) return screens.change_to_screen(screen_names::MAIN_MENU).accepted();
    return screens.change_to<LanguageWelcome>().accepted();
}

std::vector<std::string_view> first_screen_pictures(ScreenSwitcher& screens) {
    const auto* settings = find_service<SettingsManager>(screens);
    if (settings && settings->language_selected)
        return {TitleBackground::PICTURE, TitleBackground::CLEAN_PLATE, TitleCrow::SHEET};
    return {language_name_sheet::PICTURE};
}

}  // namespace game
