// The names the switcher opens screens by, one table for every folder: a screen registers
// under its name here, and whoever opens it names the same constant.
#pragma once

#include <string_view>

namespace game::screen_names {

// The title screen, the return screen until a screen stores another.
inline constexpr std::string_view MAIN_MENU = "main_menu";
// The camp map, the hub between battles.
inline constexpr std::string_view HOME_BASE = "home_base";
inline constexpr std::string_view CAMPFIRE = "campfire";
inline constexpr std::string_view SETTINGS = "settings";
inline constexpr std::string_view FEEDBACK = "feedback";
inline constexpr std::string_view PRIVACY_POLICY = "privacy_policy";
inline constexpr std::string_view TERMS_OF_USE = "terms_of_use";
inline constexpr std::string_view IMAGE_LIBRARY = "image_library";
inline constexpr std::string_view SOUND_LIBRARY = "sound_library";
// The chronicle: towers, creatures, skills, supplies and the guides.
inline constexpr std::string_view ENCYCLOPEDIA = "encyclopedia";
// The Hall of Honors, the honours and the diamond milestones.
inline constexpr std::string_view ACHIEVEMENTS = "achievements";
// The Hall of Legends: the rankings and the player card.
inline constexpr std::string_view LEADERBOARDS = "leaderboards";
// The talent trees and the ability loadout.
inline constexpr std::string_view SKILLS = "skills";
// Opened by class on the way into the game; named for the developer menu's jumps.
inline constexpr std::string_view PROFILE_SELECT = "profile_select";
inline constexpr std::string_view LANGUAGE_WELCOME = "language_welcome";
inline constexpr std::string_view DEFENDER_TRANSITION = "defender_transition";
// Tarnwick's shop: supplies and the diamond store.
inline constexpr std::string_view SHOP = "shop";
// Still stand-ins (see stand_in_screen.h).
inline constexpr std::string_view BOON_LEDGER = "boon_ledger";

}  // namespace game::screen_names
