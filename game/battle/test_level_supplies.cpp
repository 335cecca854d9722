// The stage driver's side of the battle supplies: the tests before one is spent, the five
// effects and the Nuclear Bomb's sequence.
#include <spdlog/spdlog.h>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/test_level.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"

namespace game {

namespace {

// The branches in use_battle_item name four of these ids and leave the last one to a plain else.
// An id added here without a branch of its own there would therefore start the Nuclear Bomb.
constexpr std::string_view SUPPLIES[] = {"emergency_health", "freeze", "area_freeze", "dynamite", "nuclear_bomb"};

bool is_supply(std::string_view id) {
    for (std::string_view known : SUPPLIES)
        if (known == id) return true;
    return false;
}

}  // namespace

// Looks only at direct children, which is where add_enemy puts them. Each pointer returned is a
// BasicEnemy, and the static_casts in this file rely on that. The list is a copy, so callers can
// deal damage while walking it.
std::vector<engine::Node2D*> TestLevel::battle_enemies() const {
    std::vector<engine::Node2D*> out;
    for (const auto& child : children())
        if (auto* enemy = dynamic_cast<BasicEnemy*>(child.get()); enemy && !enemy->is_queued_for_deletion())
            out.push_back(enemy);
    return out;
}

// A stage with a zone boss blocks the bomb from its first wave on, not just once the boss has
// arrived.
bool TestLevel::is_nuclear_blocked() const {
    if (settings.zone_boss_enabled && boss_catalog::for_stage(settings.level_number)) return true;
    return state.boss_spawned || (active_boss_ && !active_boss_->is_queued_for_deletion());
}

// Every refusal comes before consume, so a false return has spent nothing and changed nothing in
// the battle.
bool TestLevel::use_battle_item(std::string_view id, engine::Vec2 at) {
    if (state.uses_rift_shards) return false;
    BattleServices& svc = battle_services();
    if (state.level_over || state.nuclear_pending || !svc.is_owned(id)) return false;
    if (id == "nuclear_bomb" && is_nuclear_blocked()) return false;
    if (id == "freeze" && (!state.wave_in_progress || state.map_freeze_left > 0.0)) return false;
    if (!is_supply(id)) return false;
    if (!svc.consume(id)) return false;

    // Only the flash. With no factory, or an empty result from it, the supply still takes effect.
    const auto blast = [&](double radius, engine::Color tint) {
        if (!kit().item_blast) return;
        std::unique_ptr<ItemBlast> flash = kit().item_blast();
        if (!flash) return;
        flash->radius = radius;
        flash->tint = tint;
        flash->set_z_index(110);
        flash->set_position(at);
        add_child_node(std::move(flash));
    };
    const auto in_reach = [&](double radius) {
        std::vector<BasicEnemy*> hit;
        for (engine::Node2D* node : battle_enemies())
            if (node->global_position().distance_to(at) <= radius) hit.push_back(static_cast<BasicEnemy*>(node));
        return hit;
    };

    if (id == "emergency_health") {
        state.lives += 5;
        // The meter's maximum grows when the new total passes the starting lives: with 10 at the
        // start, 8 becomes 13 of 13, while 3 becomes 8 of 10.
        if (lives_meter_) lives_meter_->setup(std::max(state.starting_lives, state.lives), state.lives);
        update_lives_label();
    } else if (id == "freeze") {
        // Kept in the state as well as applied below, so that freeze_on_entry can also hold
        // enemies that spawn during the freeze.
        state.map_freeze_left = FREEZE_SECONDS;
        for (engine::Node2D* node : battle_enemies()) static_cast<BasicEnemy*>(node)->apply_freeze(FREEZE_SECONDS);
    } else if (id == "area_freeze") {
        blast(AREA_FREEZE_RADIUS, engine::Color::hex(0x70dfff));
        for (BasicEnemy* enemy : in_reach(AREA_FREEZE_RADIUS)) enemy->apply_freeze(FREEZE_SECONDS);
    } else if (id == "dynamite") {
        blast(DYNAMITE_RADIUS, engine::Color::hex(0xff610d));
        for (BasicEnemy* enemy : in_reach(DYNAMITE_RADIUS)) enemy->take_damage(DYNAMITE_DAMAGE);
    } else {
        start_nuclear();
    }
    return true;
}

void TestLevel::start_nuclear() {
    // Set first, because this flag keeps spawn_tick, begin_wave_now and check_wave_complete from
    // acting while the bomb runs.
    state.nuclear_pending = true;
    if (tree()) tree()->set_time_scale(1.0);
    if (spawn_timer_) spawn_timer_->stop();
    if (auto_timer_) auto_timer_->stop();
    show_start_wave_plate(false);
    close_tower_menu();
    close_tower_stats();
    for (engine::Node2D* node : battle_enemies()) static_cast<BasicEnemy*>(node)->prepare_nuclear_death();
    std::unique_ptr<NuclearBlast> blast = kit().nuclear_blast ? kit().nuclear_blast() : nullptr;
    if (!blast) {
        // Without the sequence the bomb still lands and wins the stage.
        nuclear_damage();
        // Deferred so that victory runs after use_battle_item has returned to its caller, not
        // inside it.
        call_deferred([this] {
            if (!state.level_over) level_complete();
        });
        return;
    }
    blast->interface_layer = ui_layer_.get();
    blast->damage_due.connect([this] { nuclear_damage(); }, this);
    blast->finished.connect(
        [this] {
            if (!state.level_over) level_complete();
        },
        this);
    add_child_node(std::move(blast));
}

void TestLevel::nuclear_damage() {
    for (engine::Node2D* node : battle_enemies()) {
        auto* enemy = static_cast<BasicEnemy*>(node);
        // Enemies prepared in start_nuclear finish their own death; one that is not marked takes
        // damage far beyond its health instead.
        if (enemy->nuclear_death_pending)
            enemy->finish_nuclear_death();
        else
            enemy->take_damage(NUCLEAR_KILL_DAMAGE);
    }
}

}  // namespace game
