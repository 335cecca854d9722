// The developer menu's Progress page: the active profile's stages, stars and difficulty, the
// three profiles (switching, and a reset armed by its first press), the talents and the
// honours. Every edit goes through the store's own fields and operations and is saved at once.
#pragma once

#include <string>

namespace engine {
class VBoxContainer;
}

namespace game {

class AchievementManager;
class DevMenu;
class LevelManager;
class ProfileManager;
class SkillManager;
class TutorialManager;
struct ScreenContext;

namespace dev_progress {

inline constexpr int MAX_STAGE = 50;
inline constexpr const char* STAGE_BOX = "progress_stage";
inline constexpr const char* RESET_CAPTION = "Reset the active profile";

// The readouts "levels", "profiles", "skills" and "achievements".
std::string levels_line(const LevelManager& levels, const ProfileManager* profiles, const TutorialManager* tutorials);
std::string profiles_line(const ProfileManager& profiles);
std::string skills_line(const SkillManager& skills);
std::string achievements_line(const AchievementManager& achievements);

// Each saves the stages; a change of stars also announces the talents (stars are points).
void set_highest(const ScreenContext& context, int highest);
// 0 removes the stage's entry.
void set_stars(const ScreenContext& context, int stage, int stars);
// 3 stars for every stage below the highest unlocked one.
void all_three_stars(const ScreenContext& context);
void clear_stars(const ScreenContext& context);
void beat_all(const ScreenContext& context);

void max_ranks(SkillManager& skills);
// Every honour's stat raised to its target (never lowered), the honours checked and saved.
void unlock_all_achievements(AchievementManager& achievements);
void reset_achievements(AchievementManager& achievements);

// Makes the slot active and reloads the screen; false, with a warning, when refused.
bool select_profile(DevMenu& menu, int slot);
// Resets the active slot, announces the wallet, the supplies and the talents, reloads.
void reset_profile(DevMenu& menu);

}  // namespace dev_progress

void build_progress_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
