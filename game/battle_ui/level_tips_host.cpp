/*
 * Answers the battle tips' questions by looking them up in the running battle each time, so
 * nothing is cached here. Widgets come either from the level's own accessors or by name from its
 * hud layer and level node. A widget that does not exist yet, or is of another kind, reads as
 * null, false or an empty optional.
 */
#include "game/battle_ui/level_tips_host.h"

#include "game/battle/basic_tower.h"
#include "game/battle_ui/pause_menu.h"
#include "game/battle_ui/tower_card_tip_facts.h"
#include "game/services/services.h"
#include "game/services/skill_manager.h"

namespace game {

engine::Control* LevelTipsHost::hud_control(std::string_view name) const {
    engine::Control* hud = level_.hud_layer();
    return hud ? hud->find<engine::Control>(name) : nullptr;
}

// The first option stands for the first tower; with no options to read, the cost falls back to 50.
int LevelTipsHost::first_tower_cost() const {
    const auto& options = level_.tower_options();
    return options.empty() ? 50 : options.front().cost;
}

// Skips null entries and towers already queued for deletion, so a tip does not point at a tower
// about to vanish.
engine::Node2D* LevelTipsHost::first_tower() const {
    for (const auto& [tower, plot] : level_.tower_plots())
        if (tower && !tower->is_queued_for_deletion()) return tower;
    return nullptr;
}

bool LevelTipsHost::tower_menu_open() const {
    const TowerBuyMenu* menu = level_.tower_menu();
    return menu && menu->is_visible_in_tree();
}

engine::Control* LevelTipsHost::first_build_slot() const {
    TowerBuyMenu* menu = level_.tower_menu();
    return menu ? menu->find<engine::Control>("Build1") : nullptr;
}

bool LevelTipsHost::tower_card_open() const {
    const TowerStatsPanel* card = level_.tower_stats_panel();
    return card && card->is_visible_in_tree();
}

// dynamic_cast gives null both for a missing card and for one that does not offer the tip facts,
// and either reads as not folded.
bool LevelTipsHost::tower_card_folded() const {
    const auto* facts = dynamic_cast<const TowerCardTipFacts*>(level_.tower_stats_panel());
    return facts && facts->folded();
}

bool LevelTipsHost::tower_card_rank_capped() const {
    const auto* facts = dynamic_cast<const TowerCardTipFacts*>(level_.tower_stats_panel());
    return facts && facts->rank_capped();
}

std::optional<engine::Rect2> LevelTipsHost::tower_card_upgrade_rect() const {
    const auto* facts = dynamic_cast<const TowerCardTipFacts*>(level_.tower_stats_panel());
    return facts ? facts->upgrade_button_rect() : std::nullopt;
}

engine::Control* LevelTipsHost::pause_menu_button() const {
    auto* menu = dynamic_cast<PauseMenu*>(level_.battle_menu());
    return menu ? menu->menu_button() : nullptr;
}

engine::Control* LevelTipsHost::supplies_toggle() const {
    engine::Control* hud = level_.hud_layer();
    auto* items = hud ? hud->find<BattleItems>("BattleItems", false) : nullptr;
    return items ? items->toggle_button() : nullptr;
}

// Having the abilities widget is not enough: without a skill manager, or with nothing equipped,
// there is no toggle to point at.
engine::Control* LevelTipsHost::abilities_toggle() const {
    PlayerAbilities* abilities = level_.player_abilities();
    const auto* skills = find_service<SkillManager>(level_.level_node());
    if (!abilities || !skills || skills->equipped_abilities.empty()) return nullptr;
    return abilities->menu_toggle();
}

// A briefing that is already closing counts as gone, so tips need not wait for it to leave the
// tree.
bool LevelTipsHost::briefing_showing() const {
    const auto* briefing = level_.level_node().find<BattleBriefing>("StageDialogue", false);
    return briefing && !briefing->closing();
}

}  // namespace game
