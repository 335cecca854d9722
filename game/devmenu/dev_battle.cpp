/*
 * Recognises battle objects by their dynamic type and gathers the live ones from the children of
 * the battle screen.
 */
#include "game/devmenu/dev_battle.h"

#include "engine/core/scene_tree.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/projectile.h"
#include "game/battle/tower_plot.h"
#include "game/stage/stage_screen.h"

namespace game::dev_battle {

StageScreen* current(const engine::SceneTree& tree) { return dynamic_cast<StageScreen*>(tree.current_scene()); }

BasicEnemy* enemy(engine::Node& node) { return dynamic_cast<BasicEnemy*>(&node); }
BasicTower* tower(engine::Node& node) { return dynamic_cast<BasicTower*>(&node); }
TowerPlot* plot(engine::Node& node) { return dynamic_cast<TowerPlot*>(&node); }
// The tower test comes first, so a node that would pass both casts still counts as a tower.
Projectile* projectile(engine::Node& node) { return tower(node) ? nullptr : dynamic_cast<Projectile*>(&node); }

std::vector<BasicEnemy*> enemies(StageScreen* battle) {
    std::vector<BasicEnemy*> found;
    if (!battle) return found;
    // A node queued for deletion can still be among the children, so it is skipped here; otherwise
    // the menu would act on an enemy about to vanish.
    for (const auto& child : battle->children())
        if (BasicEnemy* e = enemy(*child); e && !e->is_queued_for_deletion()) found.push_back(e);
    return found;
}

std::vector<BasicTower*> towers(StageScreen* battle) {
    std::vector<BasicTower*> found;
    if (!battle) return found;
    for (const auto& child : battle->children())
        if (BasicTower* t = tower(*child); t && !t->is_queued_for_deletion()) found.push_back(t);
    return found;
}

engine::Vec2 map_point(StageScreen* battle) {
    engine::Path2D* road = battle ? battle->battle().main_road() : nullptr;
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    // Fewer than two points make no stretch of road to halve.
    if (!curve || curve->point_count() < 2) return SCREEN_CENTRE;
    // The sample is in the road's own space, hence to_global. A baked length of 800 is sampled at
    // 400.
    return road->to_global(curve->sample_baked(curve->baked_length() * 0.5));
}

}  // namespace game::dev_battle
