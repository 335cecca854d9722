// The battle's wave schedule: the break countdown, starting a wave, the spawn cadence, kills,
// escapes, wave completion and the zone boss's wave.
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

// ---- the break countdown -------------------------------------------------------------------

void Battle::arm_next_wave(double countdown_sec) {
    // The full countdown is stored even when the timer gets a shorter wait, because rearm_break
    // passes it back in here once the auto-start setting may have changed.
    state_.wave_break_countdown = countdown_sec;
    // Before the first wave wave_index is 0, so the opening break runs its whole length even with
    // auto-start on.
    const bool auto_runs = services().auto_start_waves() && state_.wave_index > 0;
    const double wait = auto_runs ? std::min(countdown_sec, AUTO_WAVE_GRACE) : countdown_sec;
    if (engine::Timer* timer = field_.auto_timer) {
        // The break counts real seconds, so raising the battle speed doesn't shorten it.
        timer->set_ignore_time_scale(true);
        timer->set_wait_time(wait);
        timer->start(wait);
    }
    break_started.emit(wait, !auto_runs);
}

// Starts a running break over from its full stored length, not from the time left. A stopped timer
// means no break is running, and nothing is armed.
void Battle::rearm_break() {
    if (state_.level_over || state_.wave_in_progress || state_.nuclear_pending) return;
    if (field_.auto_timer && !field_.auto_timer->is_stopped()) arm_next_wave(state_.wave_break_countdown);
}

void Battle::hold_break(bool held) {
    if (engine::Timer* timer = field_.auto_timer) timer->set_paused(held);
}

bool Battle::break_held() const { return field_.auto_timer && field_.auto_timer->paused(); }

// ---- starting a wave -----------------------------------------------------------------------

bool Battle::start_wave_now() {
    if (state_.wave_in_progress || state_.level_over || state_.nuclear_pending) return false;
    if (field_.root && field_.root->tree() && field_.root->tree()->paused()) return false;
    // start_wave has no guards of its own, so the break is ended here; left running, it could time
    // out in the middle of this wave.
    if (field_.auto_timer) field_.auto_timer->stop();
    start_wave();
    return true;
}

void Battle::start_wave() {
    // Raised first, so the plan, the signal and the log line all see the new wave's number,
    // counted from 1.
    ++state_.wave_index;
    state_.current_plan = rules_->plan_for_wave(*this, state_.wave_index);
    state_.enemies_spawned_this_wave = 0;
    state_.enemies_to_spawn_this_wave = state_.current_plan.count;
    state_.wave_in_progress = true;
    wave_started.emit(state_.wave_index);
    spdlog::info("Battle: level {} [{}] wave {}/{}: {}", settings_.level_number, rules_->difficulty_label(*this),
                 state_.wave_index, state_.total_waves, balance::describe(state_.current_plan));
    if (engine::Timer* timer = field_.spawn_timer) {
        // Repeats until spawn_tick stops it; the first creature comes one interval after the wave
        // starts.
        timer->set_one_shot(false);
        timer->set_wait_time(state_.current_plan.spawn_interval);
        timer->start(state_.current_plan.spawn_interval);
    }
}

// ---- spawning ------------------------------------------------------------------------------

void Battle::spawn_tick() {
    if (state_.level_over || state_.nuclear_pending) return;
    spawn_enemy();
    // Raised after the spawn, since spawn_enemy reads it as a zero-based index, and before the cue
    // test and the stop test, which need this creature counted. A tick that could make no creature
    // counts too, so the timer still stops after the planned number.
    ++state_.enemies_spawned_this_wave;
    if (rules_->is_boss_wave(*this)) test_boss_cue();
    if (state_.enemies_spawned_this_wave >= state_.enemies_to_spawn_this_wave && field_.spawn_timer)
        field_.spawn_timer->stop();
}

engine::Path2D* Battle::spawn_road() const {
    // Leaving here on an empty list also keeps the clamp below valid, as its upper bound would be
    // -1. With three roads, an index of 5 becomes 2 and -1 becomes 0.
    if (field_.roads.empty()) return nullptr;
    const int index = rules_->spawn_road(*this);
    return field_.roads[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(field_.roads.size()) - 1))];
}

// The road owns the follower, while the creature itself goes under the field root and only keeps a
// reference to it.
engine::PathFollower& Battle::new_follower(engine::Path2D& road, double progress_px) {
    auto& follower = road.add_child<engine::PathFollower>();
    follower.set_loop(false);
    follower.set_rotates(false);
    follower.set_progress_px(progress_px);
    return follower;
}

// Takes ownership of the node; one that isn't a BasicEnemy is destroyed on return. Signals are
// connected and enemies_alive is raised before the node joins the field, so its removal finds both
// in place.
void Battle::add_enemy(std::unique_ptr<engine::Node> node, engine::PathFollower& follower, bool boss) {
    auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
    if (!enemy || !field_.root) return;
    enemy->set_position(follower.global_position());
    enemy->tree_exited.connect([this] { enemy_removed(); }, this);
    // spawn_boss connects the boss's own handlers. Connecting these as well would pay its reward
    // twice, since boss_died ends in enemy_died.
    if (!boss) {
        enemy->died.connect([this](int reward) { enemy_died(reward); }, this);
        enemy->reached_end.connect([this] { escape(); }, this);
    }
    ++state_.enemies_alive;
    field_.root->add_child_node(std::move(node));
    // A newcomer gets just the rest of a running map freeze, so it thaws with the others.
    if (state_.map_freeze_left > 0.0) enemy->apply_freeze(state_.map_freeze_left);
}

void Battle::spawn_enemy() {
    SceneMaker make =
        scene_opener && !settings_.enemy_scene.empty() ? scene_opener(settings_.enemy_scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
    engine::Path2D* road = spawn_road();
    if (!enemy || !road) {
        spdlog::warn("Battle: no enemy scene to spawn, or no road to walk");
        return;
    }
    // Made only once both creature and road are known to exist, so a failed spawn leaves no unused
    // follower on the road.
    engine::PathFollower& follower = new_follower(*road);
    enemy->set_z_index(1);
    if (!skins_.empty()) {
        // Each wave starts its rotation one skin further on. With 4 skins, wave 1 runs 0, 1, 2, 3
        // and wave 3 runs 2, 3, 0, 1.
        const std::size_t index =
            static_cast<std::size_t>(state_.enemies_spawned_this_wave + std::max(0, state_.wave_index - 1)) %
            skins_.size();
        enemy->apply_appearance(skins_[index]);
    }
    enemy->path_follow = engine::NodeRef<engine::PathFollower>(follower);
    rules_->set_up_creature(*this, *enemy);
    add_enemy(std::move(node), follower, false);
}

// ---- kills and removals --------------------------------------------------------------------

void Battle::enemy_died(int reward) {
    // Handles the kill and its pay only. The living count drops in enemy_removed, when the node
    // leaves the tree, so a kill and an escape both lower it once.
    if (state_.level_over) return;
    ++kills_;
    services().record_kill(state_.leaderboard_run);
    rules_->kill_paid(*this, reward);
}

void Battle::enemy_removed() {
    // Tearing the battle down also takes creatures out of the tree, and those exits must not
    // complete a wave.
    if (exiting_) return;
    state_.enemies_alive = std::max(0, state_.enemies_alive - 1);
    check_wave_complete();
}

void Battle::check_wave_complete() {
    if (state_.level_over || state_.nuclear_pending || !state_.wave_in_progress) return;
    if (state_.enemies_alive > 0 || state_.enemies_spawned_this_wave < state_.enemies_to_spawn_this_wave) return;
    if (rules_->is_boss_wave(*this)) {
        // The field can be empty before the boss was cued. The wave then stays open, and the
        // boss's own removal leads back here through enemy_removed.
        if (!state_.boss_cued) {
            cue_boss_entrance();
            return;
        }
        if (!state_.boss_defeated) return;
    }
    // Cleared before the signal and the rules call, because start_wave_now refuses while it is set
    // and a second check must not clear the same wave again.
    state_.wave_in_progress = false;
    wave_cleared.emit(state_.wave_index);
    rules_->wave_cleared(*this);
}

// ---- the zone boss -------------------------------------------------------------------------

int Battle::boss_cue_tail(int count, double spawn_interval) {
    // Turns seconds into a number of creatures still to spawn. An interval of zero or less counts
    // as 1 second, and a tiny one is raised to 0.05 to keep the divisions bounded. The entry part
    // is capped at half the wave and the total at three quarters: for 20 creatures that is 10 and
    // 15, so the cue can't come before the fifth spawn.
    const double interval = std::max(spawn_interval > 0.0 ? spawn_interval : 1.0, 0.05);
    const int entry = std::min(std::clamp(static_cast<int>(std::ceil(BOSS_ENTRY_SECONDS / interval)),
                                          BOSS_ENTRY_TAIL_MIN, BOSS_ENTRY_TAIL_MAX),
                               std::max(1, balance::nearest_int(count * 0.5)));
    return std::min(entry + static_cast<int>(std::ceil(BOSS_MUSIC_LEAD_SECONDS / interval)),
                    std::max(1, balance::nearest_int(count * 0.75)));
}

void Battle::test_boss_cue() {
    if (state_.boss_cued) return;
    const int to_come = state_.enemies_to_spawn_this_wave - state_.enemies_spawned_this_wave;
    if (to_come <= boss_cue_tail(state_.enemies_to_spawn_this_wave, state_.current_plan.spawn_interval))
        cue_boss_entrance();
}

void Battle::cue_boss_entrance() {
    engine::SceneTree* tree = field_.root ? field_.root->tree() : nullptr;
    if (state_.boss_cued || state_.boss_spawned || state_.level_over || !tree) return;
    // Set before the music and the signal, so a further call from spawn_tick or
    // check_wave_complete can't start a second arrival timer.
    state_.boss_cued = true;
    rules_->play_boss_music(*this);
    boss_cued.emit();
    // Real time that runs on through the pause: the music's drop lands as the boss arrives.
    engine::SceneTreeTimer& arrival = tree->create_timer(BOSS_MUSIC_LEAD_SECONDS, true, true);
    // The timer belongs to the tree and may outlast the battle, so the callback holds a weak
    // reference instead of this.
    engine::WeakRef<Battle> self(*this);
    arrival.timeout.connect([self] {
        if (self) self->boss_arrives();
    });
}

void Battle::boss_arrives() {
    // The state is tested again because the battle may have ended or begun closing during the
    // music's lead time.
    if (state_.boss_spawned || state_.level_over || state_.nuclear_pending || exiting_) return;
    if (!field_.root || !field_.root->is_inside_tree()) return;
    state_.boss_spawned = true;
    spawn_boss();
}

void Battle::spawn_boss() {
    if (state_.level_over || state_.nuclear_pending) return;
    const boss_catalog::Boss* row = boss_catalog::for_stage(settings_.level_number);
    engine::Path2D* road = spawn_road();
    if (!row || !road) return;
    const std::string scene = "scenes/enemies/bosses/" + std::string(row->id);
    SceneMaker make = scene_opener ? scene_opener(scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    auto* boss = dynamic_cast<ZoneBoss*>(node.get());
    if (!boss) {
        spdlog::warn("Battle: missing zone boss scene: {}", row->id);
        // Without a scene no boss can die, so it counts as defeated to let the wave finish. The
        // check runs at once in case the field is already empty; otherwise the last creature's
        // removal completes the wave.
        state_.boss_defeated = true;
        check_wave_complete();
        return;
    }
    active_boss_ = engine::NodeRef<ZoneBoss>(*boss);
    engine::PathFollower& follower = new_follower(*road);
    boss->path_follow = engine::NodeRef<engine::PathFollower>(follower);
    const balance::Preset& preset = rules_->difficulty_preset(*this);
    boss->speed = balance::boss_speed(settings_.level_number, preset);
    const double start_towers = static_cast<double>(settings_.starting_gold) / balance::BASIC_TOWER_COST;
    // The product has a floor of 50: a result of 30 gives a boss with 50 health. It needs
    // boss->speed, which is therefore set first.
    boss->max_health =
        std::max(50.0, balance::exposure_cap(settings_.level_number, state_.total_waves, state_.total_waves,
                                             plot_spot_count(), start_towers, boss->speed) *
                           balance::tower_damage_scale(settings_.level_number) * settings_.boss_health_multiplier *
                           balance::boss_health_scale(settings_.level_number, preset));
    boss->current_health = boss->max_health;
    // Stage 4 pays 50 + 20 = 70.
    boss->reward_currency = 50 + 5 * settings_.level_number;
    boss->set_z_index(1);
    boss->died.connect([this](int reward) { boss_died(reward); }, this);
    boss->reached_end.connect(
        [this] {
            if (!state_.level_over) rules_->breach(*this);
        },
        this);
    // Reinforcements follow their boss's road.
    engine::NodeRef<engine::Path2D> boss_road(*road);
    // The road is looked up when the request comes, and spawn_reinforcements ignores a null one.
    boss->reinforcements_requested.connect(
        [this, boss_road](std::string skin, int count, double progress) {
            spawn_reinforcements(skin, count, progress, boss_road.get());
        },
        this);
    add_enemy(std::move(node), follower, true);
    boss_arrived.emit(*boss);
    rules_->play_boss_music(*this);
    spdlog::info("Battle: boss {} | HP {:.0f}", row->name, boss->max_health);
}

// Reinforcements stay out of enemies_spawned_this_wave, so they don't use up the wave's planned
// count, but add_enemy counts them as alive and the wave waits for them.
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
        // The first stands one spacing behind the given progress, the second two, and so on; those
        // that would fall before the road's start are placed at 0.
        engine::PathFollower& follower =
            new_follower(*road, std::max(0.0, progress_px - REINFORCEMENT_SPACING_PX * (i + 1)));
        enemy->set_z_index(1);
        enemy->path_follow = engine::NodeRef<engine::PathFollower>(follower);
        rules_->set_up_creature(*this, *enemy);
        // Scales what set_up_creature has just set, so it must come after it: 100 health becomes
        // 40. Current health is then copied again to match.
        enemy->max_health *= 0.4;
        enemy->current_health = enemy->max_health;
        enemy->reward_currency = 0;
        if (frames) enemy->apply_appearance(frames);
        add_enemy(std::move(node), follower, false);
    }
}

void Battle::boss_died(int reward) {
    if (state_.level_over || state_.boss_defeated) return;
    services().count_boss(state_.leaderboard_run);
    // Set while the boss is dying, so that check_wave_complete finds it once the node leaves the
    // tree. It also makes a repeated death signal do nothing.
    state_.boss_defeated = true;
    services().end_boss_music();
    enemy_died(reward);
}

}  // namespace game
