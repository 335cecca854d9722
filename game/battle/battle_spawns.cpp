// The battle's spawns: a wave's enemies on the road the rules choose, the zone boss and its
// reinforcements, and the kills and removals that tell the wave schedule how its wave stands.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/geom/path_2d.h"
#include "engine/geom/path_follower.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"

namespace game {

// ---- spawning ------------------------------------------------------------------------------

engine::Path2D* Battle::spawn_road(SpawnKind kind) const {
    // A battle without roads gives null, and spawn_enemy and spawn_boss then spawn nothing.
    if (field_.roads.empty()) return nullptr;
    const int index = rules_->spawn_road(*this, kind);
    // Any index the rules return is pulled into the list: with three roads, 5 becomes 2 and -1
    // becomes 0.
    return field_.roads[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(field_.roads.size()) - 1))];
}

// Hangs a fresh follower on the road, which owns it from then on; the caller gets only a
// reference.
engine::PathFollower& Battle::new_follower(engine::Path2D& road, double progress_px) {
    auto& follower = road.add_child<engine::PathFollower>();
    follower.set_loop(false);
    follower.set_rotates(false);
    follower.set_progress_px(progress_px);
    return follower;
}

// Last step of each spawn: places the enemy at its follower, connects its signals, counts it and
// hands it to the field. Callers finish the enemy's set-up first. With boss set, died and
// reached_end are left alone, because spawn_boss connects its own handlers and a second set would
// count the kill twice.
void Battle::add_enemy(std::unique_ptr<engine::Node> node, engine::PathFollower& follower, bool boss) {
    auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
    if (!enemy || !field_.root) return;
    enemy->set_position(follower.global_position());
    enemy->tree_exited.connect([this] { enemy_removed(); }, this);
    if (!boss) {
        enemy->died.connect([this](int reward) { enemy_died(reward); }, this);
        enemy->reached_end.connect([this] { escape(); }, this);
    }
    // Balanced by enemy_removed through tree_exited, so each enemy counted here must also be
    // connected above.
    ++state_.enemies_alive;
    field_.root->add_child_node(std::move(node));
    // An enemy that arrives during a map freeze gets only the rest of it: with 1.5 seconds left it
    // is frozen for 1.5, not for the full span.
    if (state_.map_freeze_left > 0.0) enemy->apply_freeze(state_.map_freeze_left);
}

void Battle::spawn_enemy() {
    SceneMaker make =
        scene_opener && !settings_.enemy_scene.empty() ? scene_opener(settings_.enemy_scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
    if (!enemy) {
        spdlog::warn("Battle: no enemy scene to spawn, or no road to walk");
        return;
    }
    engine::Path2D* road = spawn_road(SpawnKind::Wave);
    if (!road) {
        spdlog::warn("Battle: no enemy scene to spawn, or no road to walk");
        return;
    }
    engine::PathFollower& follower = new_follower(*road);
    enemy->set_z_index(1);
    if (!skins_.empty()) {
        // Shifts the look by one for each wave: with five skins, the fifth enemy (4 spawned) at
        // wave_index 3 gets (4 + 2) % 5 = 1. The max keeps a wave_index of 0 from going negative
        // before the cast to an unsigned type.
        const std::size_t index =
            static_cast<std::size_t>(state_.enemies_spawned_this_wave + std::max(0, state_.wave_index - 1)) %
            skins_.size();
        enemy->apply_appearance(skins_[index]);
    }
    enemy->path_follow = engine::NodeRef<engine::PathFollower>(follower);
    rules_->set_up_creature(*this, *enemy, SpawnKind::Wave);
    add_enemy(std::move(node), follower, false);
}

// ---- kills and removals --------------------------------------------------------------------

void Battle::enemy_died(int reward) {
    // Deaths after the end of the level neither count as kills nor pay.
    if (state_.level_over) return;
    ++kills_;
    services().record_kill(state_.leaderboard_run);
    rules_->kill_paid(*this, reward);
}

// Runs for each enemy that leaves the tree, the boss included, whatever the cause. The schedule is
// asked after the count is lowered, so the last removal can complete the wave. While exiting_ is
// set, nothing is counted.
void Battle::enemy_removed() {
    if (exiting_) return;
    state_.enemies_alive = std::max(0, state_.enemies_alive - 1);
    schedule_.check_complete();
}

// ---- the zone boss -------------------------------------------------------------------------

void Battle::spawn_boss() {
    if (state_.level_over || state_.nuclear_pending) return;
    const boss_catalog::Boss* row = rules_->boss_for_wave(*this);
    engine::Path2D* road = row ? spawn_road(SpawnKind::Boss) : nullptr;
    if (!row || !road) return;
    const std::string scene = "scenes/enemies/bosses/" + std::string(row->id);
    SceneMaker make = scene_opener ? scene_opener(scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    auto* boss = dynamic_cast<ZoneBoss*>(node.get());
    if (!boss) {
        spdlog::warn("Battle: missing zone boss scene: {}", row->id);
        // No boss will die or leave the tree on this path, so the flag and the check that would
        // follow from that are done by hand; otherwise the wave could wait for a boss that never
        // came.
        state_.boss_defeated = true;
        schedule_.check_complete();
        return;
    }
    active_boss_ = engine::NodeRef<ZoneBoss>(*boss);
    engine::PathFollower& follower = new_follower(*road);
    boss->path_follow = engine::NodeRef<engine::PathFollower>(follower);
    rules_->set_up_boss(*this, *boss, *row);
    boss->set_z_index(1);
    boss->died.connect([this](int reward) { boss_died(reward); }, this);
    // A boss at the road's end is a breach, not the escape() of an ordinary enemy.
    boss->reached_end.connect(
        [this] {
            if (!state_.level_over) rules_->breach(*this);
        },
        this);
    // Reinforcements follow their boss's road.
    engine::NodeRef<engine::Path2D> boss_road(*road);
    // The road is held as a NodeRef and looked up at each request; spawn_reinforcements does
    // nothing when that gives null.
    boss->reinforcements_requested.connect(
        [this, boss_road](std::string skin, int count, double progress) {
            spawn_reinforcements(skin, count, progress, boss_road.get());
        },
        this);
    add_enemy(std::move(node), follower, true);
    boss_arrived.emit(*boss);
    rules_->play_boss_music(*this);
}

void Battle::spawn_reinforcements(const std::string& skin, int count, double progress_px, engine::Path2D* road) {
    if (state_.level_over || state_.nuclear_pending || !road) return;
    SceneMaker make =
        scene_opener && !settings_.enemy_scene.empty() ? scene_opener(settings_.enemy_scene) : SceneMaker{};
    if (!make) return;
    const FramesPtr frames = frame_sets ? frame_sets("assets/characters/mob_pack/" + skin) : nullptr;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<engine::Node> node = make();
        auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
        if (!enemy) return;
        // The first one starts one spacing behind the given progress, the next two spacings, and
        // so on; near the road's start they gather at 0.
        engine::PathFollower& follower =
            new_follower(*road, std::max(0.0, progress_px - REINFORCEMENT_SPACING_PX * (i + 1)));
        enemy->set_z_index(1);
        enemy->path_follow = engine::NodeRef<engine::PathFollower>(follower);
        rules_->set_up_creature(*this, *enemy, SpawnKind::Reinforcement);
        // Applied to the health the rules just set, so 100 becomes 40; current_health has to
        // follow, or the enemy would not start at its new maximum.
        enemy->max_health *= 0.4;
        enemy->current_health = enemy->max_health;
        enemy->reward_currency = 0;
        if (frames) enemy->apply_appearance(frames);
        add_enemy(std::move(node), follower, false);
    }
}

// Unlike reinforcements, the first child stands exactly at progress_px and the others trail it.
void Battle::spawn_split(engine::Path2D* road, double progress_px, int count, double health_ratio, FramesPtr look) {
    if (state_.level_over || state_.nuclear_pending || !road) return;
    SceneMaker make =
        scene_opener && !settings_.enemy_scene.empty() ? scene_opener(settings_.enemy_scene) : SceneMaker{};
    if (!make) return;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<engine::Node> node = make();
        auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
        if (!enemy) return;
        engine::PathFollower& follower = new_follower(*road, std::max(0.0, progress_px - SPLIT_SPACING_PX * i));
        enemy->set_z_index(1);
        enemy->path_follow = engine::NodeRef<engine::PathFollower>(follower);
        rules_->set_up_creature(*this, *enemy, SpawnKind::Split);
        // At least 1 health: a maximum of 30 at ratio 0.02 would give 0.6 and is raised to 1.
        enemy->max_health = std::max(1.0, enemy->max_health * health_ratio);
        enemy->current_health = enemy->max_health;
        enemy->reward_currency = 0;
        // Cleared after set_up_creature, so that nothing the rules put there stays on a child.
        enemy->split_children = 0;
        enemy->shield_ratio = 0.0;
        if (look) enemy->apply_appearance(look);
        enemy->set_scale(enemy->scale() * SPLIT_SCALE);
        add_enemy(std::move(node), follower, false);
    }
}

// The boss_defeated test makes this run once. The flag is set before enemy_died and boss_killed,
// so the rules see the boss as beaten while they pay and react; enemies_alive is lowered
// separately, by enemy_removed.
void Battle::boss_died(int reward) {
    if (state_.level_over || state_.boss_defeated) return;
    services().count_boss(state_.leaderboard_run);
    state_.boss_defeated = true;
    services().end_boss_music();
    enemy_died(reward);
    rules_->boss_killed(*this);
}

}  // namespace game
