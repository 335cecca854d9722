#include "game/front/front_screens.h"

#include <memory>
#include <string>

#include "game/front/feedback_screen.h"
#include "game/front/image_library.h"
#include "game/front/language_welcome.h"
#include "game/front/privacy_policy.h"
#include "game/front/settings_screen.h"
#include "game/front/sound_library.h"
#include "game/front/terms_of_use.h"
#include "game/front/title_screen.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"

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

bool open_first_screen(ScreenSwitcher& screens) { return screens.change_to<LanguageWelcome>().accepted(); }

}  // namespace game
