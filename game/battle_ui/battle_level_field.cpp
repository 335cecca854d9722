/*
 * Adapts a BattleLevel to the AbilityField interface, so code written against that interface can
 * query and act on the stage without depending on the level class. Simple questions and commands
 * go straight to the held level, and no result is cached here. The enemy and tower lists are
 * rebuilt on each call, and the view size has a default for when no GUI can be reached.
 */
#include "game/battle_ui/battle_level_field.h"

#include "engine/geom/path_2d.h"
#include "engine/ui/gui.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle_widgets.h"

namespace game::battle_ui {

bool BattleLevelField::level_over() const { return level_.level_over(); }
bool BattleLevelField::nuclear_pending() const { return level_.nuclear_pending(); }
bool BattleLevelField::wave_in_progress() const { return level_.wave_in_progress(); }
int BattleLevelField::level_number() const { return level_.level_number(); }
double BattleLevelField::map_freeze_left() const { return level_.map_freeze_left(); }
bool BattleLevelField::is_nuclear_blocked() const { return level_.is_nuclear_blocked(); }
double BattleLevelField::dynamite_radius() const { return BattleLevel::DYNAMITE_RADIUS; }
double BattleLevelField::area_freeze_radius() const { return BattleLevel::AREA_FREEZE_RADIUS; }

bool BattleLevelField::use_battle_item(std::string_view id, engine::Vec2 at) { return level_.use_battle_item(id, at); }
void BattleLevelField::close_tower_menu() { level_.close_tower_menu(); }
void BattleLevelField::close_tower_stats() { level_.close_tower_stats(); }

std::vector<BasicEnemy*> BattleLevelField::battle_enemies() const {
    std::vector<BasicEnemy*> enemies;
    // Nodes that are not BasicEnemy are left out, so the result can be shorter than the level's
    // own list. The pointers are borrowed, not owned.
    for (engine::Node2D* n : level_.battle_enemies())
        if (auto* e = dynamic_cast<BasicEnemy*>(n)) enemies.push_back(e);
    return enemies;
}

std::vector<BasicTower*> BattleLevelField::built_towers() const {
    std::vector<BasicTower*> towers;
    // Null tower keys are skipped, so callers can use each entry without testing it.
    for (const auto& [tower, plot] : level_.tower_plots())
        if (tower) towers.push_back(tower);
    return towers;
}

const engine::Path2D* BattleLevelField::main_road() const { return level_.path_2d(); }
const RunModifiers* BattleLevelField::run_mods() const { return level_.run_mods(); }
engine::Node2D& BattleLevelField::world() { return level_.level_node(); }
engine::Control& BattleLevelField::hud_layer() { return *level_.hud_layer(); }

engine::Vec2 BattleLevelField::view_size() const {
    const engine::Control* hud = level_.hud_layer();
    const engine::Gui* gui = hud ? hud->gui() : nullptr;
    // Without a HUD, or with one that has no GUI yet, 1920 by 1080 is returned, so the caller
    // still gets a usable non-zero size.
    return gui ? gui->viewport_size() : engine::Vec2{1920.0, 1080.0};
}

AbilityLedger& BattleLevelField::ability_ledger() { return level_.ability_ledger(); }

}  // namespace game::battle_ui
