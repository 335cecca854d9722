// The services a screen works with, handed to it when it is made: the switcher fills one
// for its makers (ScreenSwitcher::context()), a test builds one of its own. Each handle
// reads null when that service is absent or already gone (the services go before the
// screen when the game quits), and every screen works on without it.
#pragma once

#include "engine/core/node.h"

namespace engine {
class InputRouter;
}

namespace game {

class AchievementManager;
class FrontPlatform;
class LeaderboardManager;
class LevelManager;
class MusicManager;
class PatchLoader;
class ProfileManager;
class ScreenSwitcher;
class SettingsManager;
class ShopManager;
class SkillManager;
class TutorialManager;
class UpdateManager;

struct ScreenContext {
    engine::NodeRef<ScreenSwitcher> screens;
    engine::NodeRef<SettingsManager> settings;
    engine::NodeRef<ProfileManager> profiles;
    engine::NodeRef<LevelManager> levels;
    engine::NodeRef<AchievementManager> achievements;
    engine::NodeRef<LeaderboardManager> leaderboards;
    engine::NodeRef<ShopManager> shop;
    engine::NodeRef<SkillManager> skills;
    engine::NodeRef<MusicManager> music;
    engine::NodeRef<TutorialManager> tutorials;
    engine::NodeRef<PatchLoader> patches;
    engine::NodeRef<UpdateManager> updates;
    engine::NodeRef<FrontPlatform> platform;
    engine::NodeRef<engine::InputRouter> input;
};

}  // namespace game
