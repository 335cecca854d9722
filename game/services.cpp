#include "game/services.h"

#include "game/achievement_manager.h"
#include "game/leaderboard_manager.h"
#include "game/level_manager.h"
#include "game/scripts/balance.h"
#include "game/settings_manager.h"
#include "game/shop_manager.h"
#include "game/skill_manager.h"
#include "game/tutorial_manager.h"

namespace game {

Services::Services(engine::SceneTree& tree, engine::UserDir user_dir) : tree_(tree), user_dir_(std::move(user_dir)) {
    // Start-up order. PatchLoader comes first of all (a pack it mounts replaces packaged
    // content before anything else loads), then SettingsManager; ProfileManager is ready
    // before the per-profile stores, which ask it for their file names as they load.
    SettingsManager& settings = start<SettingsManager>(user_dir_);
    ui_settings_ = std::make_unique<SettingsUi>(settings);
    profiles_ = start<ProfileManager>(user_dir_, [](const std::string& id) { balance::set_difficulty(id); });
    levels_ = start_store<LevelManager>(ProfileManager::StoreSlot::Level);
    achievements_ = start_store<AchievementManager>(ProfileManager::StoreSlot::Achievements);
    start<LeaderboardManager>(*profiles_, *levels_, user_dir_);
    skills_ = start_store<SkillManager>(ProfileManager::StoreSlot::Skills, *levels_);
    // After settings and profiles: a resumed order is followed at once.
    shop_ = start_store<ShopManager>(ProfileManager::StoreSlot::Shop);
    // Milestone rewards follow the honours earned.
    shop_->set_unlocked_achievements([a = achievements_] { return a ? a->unlocked_count() : 0; });
    tutorials_ = start_store<TutorialManager>(ProfileManager::StoreSlot::Tutorial, *ui_settings_);
}

Services::~Services() {
    for (auto it = started_.rbegin(); it != started_.rend(); ++it)
        if (engine::Node* node = it->get(); node && node->parent()) node->parent()->remove_child(*node);
}

void Services::save_on_exit() {
    for (auto it = exit_saves_.rbegin(); it != exit_saves_.rend(); ++it) (*it)();
}

}  // namespace game
