// The battle's supplies: the tests before one is spent, the five effects and the Nuclear Bomb.
#include <spdlog/spdlog.h>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle.h"

namespace game {

namespace {

constexpr std::string_view SUPPLIES[] = {"emergency_health", "freeze", "area_freeze", "dynamite", "nuclear_bomb"};

bool is_supply(std::string_view id) {
    for (std::string_view known : SUPPLIES)
        if (known == id) return true;
    return false;
}

}  // namespace

// Returns true only once a supply was consumed. The refusals come before consume or are its own,
// so a refused use has no effect; unknown ids stop there too, which leaves nuclear_bomb as the
// sole id for the last branch.
bool Battle::use_item(std::string_view id, engine::Vec2 at) {
    if (!rules_->offers_supplies()) return false;
    BattleServices& svc = services();
    if (state_.level_over || state_.nuclear_pending || !svc.is_owned(id)) return false;
    if (id == "nuclear_bomb" && rules_->nuclear_blocked(*this)) return false;
    // A map freeze needs a running wave and cannot be stacked on one still in force.
    if (id == "freeze" && (!state_.wave_in_progress || state_.map_freeze_left > 0.0)) return false;
    if (!is_supply(id)) return false;
    if (!svc.consume(id)) return false;

    // Gathers the enemies first, so a death from the damage cannot disturb this loop; an enemy
    // exactly at the radius counts as hit.
    const auto in_reach = [&](double radius) {
        std::vector<BasicEnemy*> hit;
        for (engine::Node2D* node : enemies())
            if (node->global_position().distance_to(at) <= radius) hit.push_back(static_cast<BasicEnemy*>(node));
        return hit;
    };

    if (id == "emergency_health") {
        state_.lives += 5;
        lives_changed.emit(state_.lives, true);
    } else if (id == "freeze") {
        // Remembered so that add_enemy can freeze enemies that arrive later.
        state_.map_freeze_left = FREEZE_SECONDS;
        for (engine::Node2D* node : enemies()) static_cast<BasicEnemy*>(node)->apply_freeze(FREEZE_SECONDS);
    } else if (id == "area_freeze") {
        supply_blast.emit(at, AREA_FREEZE_RADIUS, FREEZE_BLAST);
        for (BasicEnemy* enemy : in_reach(AREA_FREEZE_RADIUS)) enemy->apply_freeze(FREEZE_SECONDS);
    } else if (id == "dynamite") {
        supply_blast.emit(at, DYNAMITE_RADIUS, BOMB_BLAST);
        for (BasicEnemy* enemy : in_reach(DYNAMITE_RADIUS)) enemy->take_damage(DYNAMITE_DAMAGE);
    } else {
        start_nuclear();
    }
    return true;
}

// Only opens the strike: while nuclear_pending is set, use_item, spawn_boss, reinforcements and
// splits refuse. nuclear_strike and finish_nuclear are separate calls that follow.
void Battle::start_nuclear() {
    state_.nuclear_pending = true;
    if (field_.root && field_.root->tree()) field_.root->tree()->set_time_scale(1.0);
    schedule_.stop();
    for (engine::Node2D* node : enemies()) static_cast<BasicEnemy*>(node)->prepare_nuclear_death();
    nuclear_launched.emit();
}

void Battle::nuclear_strike() {
    for (engine::Node2D* node : enemies()) {
        auto* enemy = static_cast<BasicEnemy*>(node);
        // An enemy without the pending mark, such as one added after the launch, gets plain damage
        // instead.
        if (enemy->nuclear_death_pending)
            enemy->finish_nuclear_death();
        else
            enemy->take_damage(NUCLEAR_KILL_DAMAGE);
    }
}

void Battle::finish_nuclear() {
    // The level may already have ended by the time the strike is over; then no win is declared.
    if (!state_.level_over) win();
}

}  // namespace game
