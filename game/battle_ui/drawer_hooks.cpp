/*
 * Copies the battle's enemies and towers into plain lists for the widgets and supplies defaults
 * for hooks that were not set.
 */
#include "game/battle_ui/drawer_hooks.h"

#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"

namespace game {

std::vector<BasicEnemy*> field_enemies(const Battle& battle) {
    // The battle's list holds its walking enemies only, so each is one without asking again.
    const std::vector<engine::Node2D*> listed = battle.enemies();
    std::vector<BasicEnemy*> enemies;
    enemies.reserve(listed.size());
    // The cast is unchecked, so a listed node of another type would make this undefined behaviour.
    for (engine::Node2D* n : listed) enemies.push_back(static_cast<BasicEnemy*>(n));
    return enemies;
}

// Plots with a null tower are skipped; the pointers are borrowed from the battle.
std::vector<BasicTower*> standing_towers(const Battle& battle) {
    std::vector<BasicTower*> towers;
    for (const auto& [tower, plot] : battle.tower_plots())
        if (tower) towers.push_back(tower);
    return towers;
}

engine::Vec2 view_size_of(const DrawerHooks& hooks) {
    return hooks.view_size ? hooks.view_size() : engine::Vec2{1920.0, 1080.0};
}

void close_field_panels(const DrawerHooks& hooks) {
    if (hooks.close_field_panels) hooks.close_field_panels();
}

}  // namespace game
