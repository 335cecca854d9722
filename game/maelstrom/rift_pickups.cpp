// The descent's pickups: the shard cache roll on every kill, the wave clock that lets one wisp
// out per wave, and the placing of both on the battlefield. Every draw comes from the descent's
// generator, in order, so a seed gives the same drops.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/geom/path_2d.h"
#include "engine/geom/path_follower.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle.h"
#include "game/battle/zone_boss.h"
#include "game/data/balance_rift.h"
#include "game/data/run_modifiers.h"
#include "game/maelstrom/rift_rules.h"
#include "game/maelstrom/rift_shard_cache.h"
#include "game/maelstrom/rift_wisp.h"

namespace game {

namespace {

double pickup_mult(const Battle& battle, std::string_view key) {
    const RunModifiers* mods = battle.run_mods();
    return mods ? mods->mult(key) : 1.0;
}

double pickup_add(const Battle& battle, std::string_view key) {
    const RunModifiers* mods = battle.run_mods();
    return mods ? mods->add(key) : 0.0;
}

bool halted(const Battle& battle) { return battle.state().level_over || battle.state().nuclear_pending; }

}  // namespace

void RiftRules::roll_cache(Battle& battle, BasicEnemy& enemy) {
    if (halted(battle) || !enemy.is_inside_tree()) return;
    // Split children and boss reinforcements pay nothing and drop nothing.
    if (enemy.reward_currency <= 0) return;
    const bool boss = dynamic_cast<const ZoneBoss*>(&enemy) != nullptr;
    if (!boss && rift_rng.real() >= balance::RIFT_CACHE_CHANCE * pickup_mult(battle, "pickup.cache_chance")) return;
    spawn_cache(battle, enemy.global_position());
}

ShardCache* RiftRules::spawn_cache(Battle& battle, engine::Vec2 at) {
    engine::Node2D* root = battle.field().root;
    if (!root) return nullptr;
    const int wave = std::max(battle.state().wave_index, 1);
    const int value =
        static_cast<int>(std::lround(balance::rift_cache_value(wave) * pickup_mult(battle, "pickup.cache_value")));
    const double window = balance::RIFT_CACHE_SECONDS * pickup_mult(battle, "pickup.cache_window");
    auto made = std::make_unique<ShardCache>();
    made->setup(battle, value, window, touch_device);
    made->set_position(root->to_local(at));
    ShardCache& cache = *made;
    root->add_child_node(std::move(made));
    return &cache;
}

void RiftRules::start_wave_clock(Battle& battle) {
    wave_clock = 0.0;
    wisp_due = -1.0;
    const int wave = battle.state().wave_index;
    const bool wisp_wave = wave % balance::RIFT_WISP_EVERY == 0;
    if (wisp_wave || rift_rng.real() < pickup_add(battle, "pickup.wisp_extra_chance"))
        wisp_due = rift_rng.range_real(0.2, 0.7) * balance::RIFT_WAVE_SECONDS;
}

void RiftRules::tick_wave_clock(Battle& battle, double dt_sec) {
    if (!battle.state().wave_in_progress || halted(battle)) return;
    wave_clock += dt_sec;
    if (wisp_due < 0.0 || wave_clock < wisp_due) return;
    wisp_due = -1.0;
    spawn_wisp(battle);
}

RiftWisp* RiftRules::spawn_wisp(Battle& battle) {
    if (halted(battle)) return nullptr;
    std::vector<engine::Path2D*> arms;
    for (const auto& ref : battle_paths)
        if (engine::Path2D* arm = ref.get()) arms.push_back(arm);
    engine::Node2D* root = battle.field().root;
    if (arms.empty() || !root) return nullptr;
    const auto pick = static_cast<std::size_t>(rift_rng.range_int(0, 1));
    engine::Path2D& arm = *arms[std::min(pick, arms.size() - 1)];
    auto& follower = arm.add_child<engine::PathFollower>("WispFollower");
    follower.set_loop(false);
    follower.set_rotates(false);
    follower.set_progress_px(0.0);
    const int wave = std::max(battle.state().wave_index, 1);
    const int value =
        static_cast<int>(std::lround(balance::rift_wisp_value(wave) * pickup_mult(battle, "pickup.wisp_value")));
    const double speed = balance::RIFT_WISP_SPEED * (touch_device ? 0.8 : 1.0);
    auto made = std::make_unique<RiftWisp>();
    made->setup(battle, follower, value, speed, touch_device);
    RiftWisp& wisp = *made;
    root->add_child_node(std::move(made));
    return &wisp;
}

}  // namespace game
