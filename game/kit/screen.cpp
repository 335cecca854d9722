#include "game/kit/screen.h"

#include <spdlog/spdlog.h>

#include "engine/input/input_router.h"
#include "game/kit/side_screen.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/achievement_manager.h"
#include "game/services/find_service.h"
#include "game/services/front_platform.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/patch_loader.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/services/update_manager.h"

namespace game {

Screen::Screen(engine::Node& self, ScreenContext context, std::string_view screen_name)
    : self_(self), screen_name_(screen_name), context_(std::move(context)) {}

Screen::Screen(engine::Node& self, OverBattleFromTree, std::string_view screen_name)
    : self_(self), screen_name_(screen_name), context_from_tree_(true), presentation_(Presentation::OverBattle) {}

std::string Screen::screen_name() const { return screen_name_.empty() ? self_.name() : screen_name_; }

const ScreenContext& Screen::context() const {
    if (context_from_tree_ && self_.tree()) {
        context_from_tree_ = false;
        context_ = screen_context_in(self_);
    }
    return context_;
}

void Screen::leave() {
    switch (presentation_) {
        case Presentation::OverBattle:
            back_requested.emit();
            return;
        case Presentation::Side:
            if (SideScreen* side = side_screen_of(self_)) {
                side->close();
                return;
            }
            break;
        case Presentation::Full:
            break;
    }
    if (ScreenSwitcher* screens = context().screens.get()) {
        screens->go_back_from(screen_name());
        return;
    }
    spdlog::warn("Screen: '{}' has no screen switcher to go back with", screen_name());
}

ScreenContext screen_context_in(const engine::Node& node) {
    ScreenContext c;
    c.screens = find_service<ScreenSwitcher>(node);
    c.settings = find_service<SettingsManager>(node);
    c.profiles = find_service<ProfileManager>(node);
    c.levels = find_service<LevelManager>(node);
    c.achievements = find_service<AchievementManager>(node);
    c.leaderboards = find_service<LeaderboardManager>(node);
    c.shop = find_service<ShopManager>(node);
    c.skills = find_service<SkillManager>(node);
    c.music = find_service<MusicManager>(node);
    c.tutorials = find_service<TutorialManager>(node);
    c.patches = find_service<PatchLoader>(node);
    c.updates = find_service<UpdateManager>(node);
    c.platform = find_service<FrontPlatform>(node);
    c.input = find_service<engine::InputRouter>(node);
    return c;
}

ScreenContext served_context(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (const auto* screen = dynamic_cast<const Screen*>(n)) return screen->context();
    return screen_context_in(node);
}

}  // namespace game
