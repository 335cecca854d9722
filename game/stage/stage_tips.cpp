/*
 * Builds the set of questions through which the coaching finds the stage screen's widgets. Each
 * answer is a lambda that asks the screen at the moment of the call, so a widget made, hidden or
 * removed later is seen as it then stands. A null answer means there is nothing to point at.
 */
#include "game/stage/stage_tips.h"

#include "game/battle/stage_dialogue.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/player_abilities.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/services/skill_manager.h"
#include "game/stage/stage_screen.h"

namespace game {

// The first zone's coaching reads the battle itself; of the screen it needs only the widgets it
// points at, each asked as it stands.
BattleTipsWidgets stage_tips_widgets(StageScreen& screen) {
    // The lambdas keep this pointer, so the returned set must not be used after the screen is
    // destroyed. make_controls() hands it to a child of the screen.
    StageScreen* s = &screen;
    return {
        .open_tower_menu = [s]() -> engine::Control* {
            battle_ui::TowerBuyMenu* menu = s->tower_menu();
            // A menu that exists but is hidden, itself or through a parent, counts as not open.
            return menu && menu->is_visible_in_tree() ? menu : nullptr;
        },
        .first_build_slot = [s]() -> engine::Control* {
            battle_ui::TowerBuyMenu* menu = s->tower_menu();
            // Visibility is not asked here, so the slot is found in a closed menu too.
            return menu ? menu->find<engine::Control>("Build1") : nullptr;
        },
        .open_tower_card = [s]() -> engine::Control* {
            battle_ui::TowerStatsPanel* card = s->tower_stats_panel();
            return card && card->is_visible_in_tree() ? card : nullptr;
        },
        // The battle's tower card offers the rank-cap tip none of its facts yet, so that tip
        // stays for the battles that do.
        .tower_card_folded = {},
        .tower_card_rank_capped = {},
        .tower_card_upgrade_rect = {},
        .start_wave_button = [s]() -> engine::Control* { return s->start_wave_button(); },
        .auto_wave_toggle = [s]() -> engine::Control* { return s->auto_wave_toggle(); },
        .pause_menu_button = [s]() -> engine::Control* {
            BattleMenu* menu = s->battle_menu();
            return menu ? menu->menu_button() : nullptr;
        },
        .supplies_toggle = [s]() -> engine::Control* {
            battle_ui::BattleItems* items = s->battle_items();
            return items ? items->toggle_button() : nullptr;
        },
        .gold_purse = [s]() -> engine::Control* { return s->gold_purse(); },
        .favour_chip = [s]() -> engine::Control* { return s->favour_chip(); },
        .abilities_toggle = [s]() -> engine::Control* {
            battle_ui::PlayerAbilities* abilities = s->player_abilities();
            const SkillManager* skills = s->widgets.skills;
            // With no ability equipped the toggle is withheld even though the bar exists.
            if (!abilities || !skills || skills->equipped_abilities.empty()) return nullptr;
            return abilities->menu_toggle();
        },
        .briefing_showing =
            [s] {
                const StageDialogue* briefing = s->stage_dialogue();
                // A briefing that is already closing no longer counts as showing.
                return briefing && !briefing->closing();
            },
    };
}

}  // namespace game
