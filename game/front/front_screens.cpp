#include "game/front/front_screens.h"

#include <memory>
#include <string>

#include "game/front/defender_transition.h"
#include "game/front/feedback_screen.h"
#include "game/front/image_library.h"
#include "game/front/language_name_sheet.h"
#include "game/front/language_welcome.h"
#include "game/front/privacy_policy.h"
#include "game/front/profile_select.h"
#include "game/front/settings_screen.h"
#include "game/front/sound_library.h"
#include "game/front/terms_of_use.h"
#include "game/front/title_background.h"
#include "game/front/title_crow.h"
#include "game/front/title_screen.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

// A named screen of class T, made with the switcher's services.
template <class T>
void add_screen_of(ScreenSwitcher& screens, std::string_view name) {
    screens.add_screen(std::string(name), [&screens] { return std::make_unique<T>(screens.context()); });
}

}  // namespace

void register_front_screens(ScreenSwitcher& screens) {
    add_screen_of<TitleScreen>(screens, screen_names::MAIN_MENU);
    add_screen_of<SettingsScreen>(screens, screen_names::SETTINGS);
    add_screen_of<FeedbackScreen>(screens, screen_names::FEEDBACK);
    add_screen_of<ImageLibrary>(screens, screen_names::IMAGE_LIBRARY);
    add_screen_of<SoundLibrary>(screens, screen_names::SOUND_LIBRARY);
    // One text page screen serves both pages.
    screens.add_screen(std::string(screen_names::PRIVACY_POLICY),
                       [&screens] { return PrivacyPolicy::make(screens.context()); });
    screens.add_screen(std::string(screen_names::TERMS_OF_USE),
                       [&screens] { return TermsOfUsePage::make(screens.context()); });
    // Opened by class on the way into the game; the developer menu jumps to them by name.
    add_screen_of<ProfileSelect>(screens, screen_names::PROFILE_SELECT);
    add_screen_of<LanguageWelcome>(screens, screen_names::LANGUAGE_WELCOME);
    add_screen_of<DefenderTransition>(screens, screen_names::DEFENDER_TRANSITION);
}

bool open_first_screen(ScreenSwitcher& screens) {
    // A language chosen on an earlier start: the title is the first frame shown, with no
    // empty frame of the welcome handing over before it.
    const SettingsManager* settings = screens.context().settings.get();
    if (settings && settings->language_selected) return screens.change_to_screen(screen_names::MAIN_MENU).accepted();
    return screens.change_to<LanguageWelcome>(screens.context()).accepted();
}

std::vector<std::string_view> first_screen_pictures(ScreenSwitcher& screens) {
    const SettingsManager* settings = screens.context().settings.get();
    if (settings && settings->language_selected)
        return {TitleBackground::PICTURE, TitleBackground::CLEAN_PLATE, TitleCrow::SHEET};
    return {language_name_sheet::PICTURE};
}

}  // namespace game
