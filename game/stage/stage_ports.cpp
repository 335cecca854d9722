#include "game/stage/stage_ports.h"

#include "engine/geom/path_2d.h"
#include "game/battle/basic_tower.h"
#include "game/battle/stage_dialogue.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/gold_purse.h"
#include "game/battle_ui/player_abilities.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/kit/stand_in_screen.h"
#include "game/services/skill_manager.h"
#include "game/stage/stage_screen.h"

namespace game {

BattleOverlayScreen make_stand_in_overlay(std::string_view screen, const ScreenContext& context) {
    struct Titled {
        std::string_view name;
        std::string_view title;
    };
    static constexpr Titled TITLES[] = {{"encyclopedia", "Encyclopedia"},
                                        {"achievements", "Achievements"},
                                        {"rankings", "Rankings"},
                                        {"feedback", "Feedback"}};
    // The screen's name is the fallback title: "rankings" becomes "Rankings", while a name outside
    // the table is shown just as it was passed.
    std::string title(screen);
    for (const auto& t : TITLES)
        if (t.name == screen) title = std::string(t.title);
    return overlay_screen(make_stand_in_screen(std::string(screen), title, context));
}

// ---- the tips' view ------------------------------------------------------------------------

engine::Node& StageTipsHost::level_node() { return screen_; }
int StageTipsHost::level_number() const { return screen_.battle().settings().level_number; }
bool StageTipsHost::is_replay() const { return screen_.battle().state().is_replay; }
bool StageTipsHost::level_over() const { return screen_.battle().state().level_over; }
int StageTipsHost::wave_index() const { return screen_.battle().state().wave_index; }
bool StageTipsHost::wave_in_progress() const { return screen_.battle().state().wave_in_progress; }
int StageTipsHost::salvage_carried_in() const { return screen_.battle().state().salvage_carried_in; }
double StageTipsHost::wave_break_seconds() const { return Battle::WAVE_BREAK_SECONDS; }
double StageTipsHost::auto_wave_grace() const { return Battle::AUTO_WAVE_GRACE; }

// With no tower options the answer is 50, which also keeps front() from being called on an empty
// list.
int StageTipsHost::first_tower_cost() const {
    const auto& options = screen_.battle().tower_options();
    return options.empty() ? 50 : options.front().cost;
}

engine::Path2D* StageTipsHost::road() const { return screen_.battle().main_road(); }

// Takes the first live tower in the order tower_plots() gives. One already queued for deletion is
// passed over, so a tip does not point at a tower about to vanish.
engine::Node2D* StageTipsHost::first_tower() const {
    for (const auto& [tower, plot] : screen_.battle().tower_plots())
        if (tower && !tower->is_queued_for_deletion()) return tower;
    return nullptr;
}

// A menu that exists but is hidden, itself or through a parent, counts as closed; tower_menu()
// still returns it then.
bool StageTipsHost::tower_menu_open() const {
    const battle_ui::TowerBuyMenu* menu = screen_.tower_menu();
    return menu && menu->is_visible_in_tree();
}

engine::Control* StageTipsHost::tower_menu() const { return screen_.tower_menu(); }

// The lookup relies on the menu naming its slot "Build1"; renaming it there turns this answer into
// null.
engine::Control* StageTipsHost::first_build_slot() const {
    battle_ui::TowerBuyMenu* menu = screen_.tower_menu();
    return menu ? menu->find<engine::Control>("Build1") : nullptr;
}

bool StageTipsHost::tower_card_open() const {
    const battle_ui::TowerStatsPanel* card = screen_.tower_stats_panel();
    return card && card->is_visible_in_tree();
}

engine::Control* StageTipsHost::tower_card() const { return screen_.tower_stats_panel(); }

// The battle's tower card offers the rank-cap tip none of its facts yet, so that tip stays
// for the battles that do.
bool StageTipsHost::tower_card_folded() const { return false; }
bool StageTipsHost::tower_card_rank_capped() const { return false; }
std::optional<engine::Rect2> StageTipsHost::tower_card_upgrade_rect() const { return std::nullopt; }

engine::Control* StageTipsHost::start_wave_button() const { return screen_.start_wave_button(); }
engine::Control* StageTipsHost::auto_wave_toggle() const { return screen_.auto_wave_toggle(); }

engine::Control* StageTipsHost::pause_menu_button() const {
    BattleMenu* menu = screen_.battle_menu();
    return menu ? menu->menu_button() : nullptr;
}

engine::Control* StageTipsHost::supplies_toggle() const {
    battle_ui::BattleItems* items = screen_.battle_items();
    return items ? items->toggle_button() : nullptr;
}

engine::Control* StageTipsHost::gold_purse() const { return screen_.gold_purse(); }
engine::Control* StageTipsHost::favour_chip() const { return screen_.favour_chip(); }

// The toggle is offered only when there is something behind it: the abilities widget, the skill
// manager and at least one equipped ability. With none equipped the answer is null even if the
// widget exists.
engine::Control* StageTipsHost::abilities_toggle() const {
    battle_ui::PlayerAbilities* abilities = screen_.player_abilities();
    const SkillManager* skills = screen_.widgets.skills;
    if (!abilities || !skills || skills->equipped_abilities.empty()) return nullptr;
    return abilities->menu_toggle();
}

// The flag goes straight to the battle and no holds are counted here, so whoever passes true must
// later pass false.
void StageTipsHost::hold_countdown(bool held) { screen_.battle().hold_break(held); }

// A briefing that is closing already counts as gone, although its node still exists.
bool StageTipsHost::briefing_showing() const {
    const StageDialogue* briefing = screen_.stage_dialogue();
    return briefing && !briefing->closing();
}

}  // namespace game
