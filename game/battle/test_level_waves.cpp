// The wave loop of the stage driver: the break countdown, starting a wave, spawning, kills,
// escapes, wave completion and the zone boss's wave.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/geom/path_follower.h"
#include "engine/ui/button.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/enemy_entrance_arrow.h"
#include "game/battle/test_level.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"

namespace game {

// ---- the break countdown -------------------------------------------------------------------

void TestLevel::arm_next_wave(double countdown_sec) {
    state.wave_break_countdown = countdown_sec;
    // The first wave never starts on the short grace: wave_index is still 0 before it, so the
    // player gets the full countdown and the plate even with auto start on.
    const bool auto_runs = battle_services().auto_start_waves() && state.wave_index > 0;
    const double wait = auto_runs ? std::min(countdown_sec, AUTO_WAVE_GRACE) : countdown_sec;
    if (auto_timer_) {
        // The break runs in real time, so a faster battle speed does not shorten it.
        auto_timer_->set_ignore_time_scale(true);
        auto_timer_->set_wait_time(wait);
        auto_timer_->start(wait);
    }
    show_start_wave_plate(!auto_runs);
    if (start_face_) start_face_->update_countdown(state.wave_index + 1, state.total_waves, wait, wait);
}

void TestLevel::show_start_wave_plate(bool shown) {
    // Recorded before any animation, because the callback at the end of a hide reads it to learn
    // whether the plate has been asked for again.
    start_plate_shown_ = shown;
    if (auto_toggle_) auto_toggle_->set_compact(!shown);
    engine::Button* button = start_wave_button_.get();
    if (!button) return;
    if (!battle_services().motion_effects_enabled() || !button->is_inside_tree()) {
        // Scale and colour are reset as well as visibility, since an earlier animated hide can
        // have left the button at 0.55 scale and fully transparent.
        button->set_scale({1.0, 1.0});
        button->set_modulate(engine::Color(1.0, 1.0, 1.0, 1.0));
        button->set_visible(shown);
        return;
    }
    // Scaling works around the pivot, so centring it makes the plate shrink and grow in place
    // instead of towards a corner.
    button->set_pivot_offset(button->size() * 0.5);
    if (!shown) {
        if (!button->visible()) return;
        engine::Tween& tween = button->create_tween();
        tween.set_parallel(true);
        tween
            .tween_property<engine::Vec2>(
                button, [button] { return button->scale(); }, [button](engine::Vec2 s) { button->set_scale(s); },
                {0.55, 0.55}, 0.18)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::In);
        tween.tween_property<engine::Color>(
            button, [button] { return button->modulate(); }, [button](engine::Color c) { button->set_modulate(c); },
            engine::Color(1.0, 1.0, 1.0, 0.0), 0.18);
        // Back to sequential, so the callback waits for both the shrink and the fade rather than
        // running beside them.
        tween.set_parallel(false);
        tween.tween_callback(
            [this, button] {
                // If the plate was shown again within the 0.18 seconds of the hide, the flag is
                // true and the button stays.
                if (!start_plate_shown_) button->hide();
            },
            button);
        return;
    }
    const bool was_visible = button->visible();
    button->set_modulate(engine::Color(1.0, 1.0, 1.0, 1.0));
    button->show();
    // Only a plate that was hidden starts small. One already on screen keeps its present scale, so
    // a repeated call does not make it jump.
    if (!was_visible) button->set_scale({0.55, 0.55});
    engine::Tween& tween = button->create_tween();
    tween
        .tween_property<engine::Vec2>(
            button, [button] { return button->scale(); }, [button](engine::Vec2 s) { button->set_scale(s); },
            {1.0, 1.0}, 0.2)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
}

// The new value is not needed, because arm_next_wave reads the setting from the services.
// Re-arming changes the wait and the plate at once, but only while a break is counting down.
void TestLevel::on_auto_wave_changed(bool) {
    if (state.level_over || state.wave_in_progress || state.nuclear_pending) return;
    if (auto_timer_ && !auto_timer_->is_stopped()) arm_next_wave(state.wave_break_countdown);
}

// ---- starting a wave -----------------------------------------------------------------------

void TestLevel::on_start_wave_button_pressed() { begin_wave_now(); }

// Refuses while a wave runs, after the end, during the bomb and while the tree is paused. Starting
// early drops the rest of the break.
void TestLevel::begin_wave_now() {
    if (state.wave_in_progress || state.level_over || state.nuclear_pending) return;
    if (tree() && tree()->paused()) return;
    if (auto_timer_) auto_timer_->stop();
    show_start_wave_plate(false);
    start_wave();
}

void TestLevel::start_wave() {
    // Raised before anything else, so the index is 1 for the first wave and the plan, the label
    // and is_boss_wave all see the wave now starting.
    ++state.wave_index;
    for (auto& arrow : arrows_)
        if (arrow) arrow->fade_out();
    state.current_plan = plan_for_wave(state.wave_index);
    // Both counters must be set before the timer starts: spawn_tick compares them to know when to
    // stop, and check_wave_complete to know whether spawns are still due.
    state.enemies_spawned_this_wave = 0;
    state.enemies_to_spawn_this_wave = state.current_plan.count;
    state.wave_in_progress = true;
    update_lives_label();
    spdlog::info("Level {} [{}] wave {}/{}: {}", settings.level_number, difficulty_label(), state.wave_index,
                 state.total_waves, balance::describe(state.current_plan));
    if (spawn_timer_) {
        spawn_timer_->set_one_shot(false);
        spawn_timer_->set_wait_time(state.current_plan.spawn_interval);
        spawn_timer_->start(state.current_plan.spawn_interval);
    }
}

// The wave plan and the boss's speed and health all go through this hook, so a driver that
// overrides it changes them together.
const balance::Preset& TestLevel::difficulty_preset() { return battle_services().preset(); }

std::string TestLevel::difficulty_label() { return battle_services().difficulty(); }

balance::WavePlan TestLevel::plan_for_wave(int wave) {
    if (!settings.use_balance_curve) {
        balance::WavePlan stock;
        stock.count = settings.enemies_per_wave;
        // Values of -1 mean "keep what the enemy scene has": apply_plan_to_enemy copies only
        // numbers above zero.
        stock.hp = -1.0;
        stock.speed = -1.0;
        stock.reward = -1;
        stock.spawn_interval = 1.0;
        stock.archetype = "stock";
        return stock;
    }
    const int plot_count = spots_ ? static_cast<int>(spots_->child_count()) : 0;
    const double start_towers = static_cast<double>(settings.starting_gold) / balance::BASIC_TOWER_COST;
    const engine::Curve2D* curve = path_ ? path_->curve() : nullptr;
    // A missing or empty curve falls back to the reference length, so the balance formula never
    // gets a path of zero length.
    const double path_px = curve && curve->baked_length() > 0.0 ? curve->baked_length() : balance::PATH_PX_REF;
    return balance::wave_plan(settings.level_number, wave, state.total_waves, plot_count, start_towers,
                              difficulty_preset(), path_px, settings.wave_pressure);
}

// ---- spawning ------------------------------------------------------------------------------

void TestLevel::spawn_tick() {
    // The timer can still fire after the battle has been decided, so this is tested again on each
    // tick.
    if (state.level_over || state.nuclear_pending) return;
    spawn_enemy();
    ++state.enemies_spawned_this_wave;
    // Tested after the count goes up, so the cue compares the spawns that are really still to
    // come.
    if (is_boss_wave()) test_boss_cue();
    if (state.enemies_spawned_this_wave >= state.enemies_to_spawn_this_wave && spawn_timer_) spawn_timer_->stop();
}

engine::PathFollower& TestLevel::new_follower(double progress_px) {
    auto& follower = path_->add_child<engine::PathFollower>();
    follower.set_loop(false);
    follower.set_rotates(false);
    follower.set_progress_px(progress_px);
    return follower;
}

// Uses the time left, not the full duration, so a late arrival thaws together with the enemies
// that were frozen at the start.
void TestLevel::freeze_on_entry(BasicEnemy& enemy) {
    if (state.map_freeze_left > 0.0) enemy.apply_freeze(state.map_freeze_left);
}

// Shared by wave enemies, reinforcements and the boss, so all of them count in enemies_alive and
// hold the wave open. The boss flag leaves out the ordinary death and escape handlers, since
// spawn_boss connects its own and the kill would otherwise be booked twice.
void TestLevel::add_enemy(std::unique_ptr<engine::Node> node, engine::PathFollower& follower, bool boss) {
    auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
    if (!enemy) return;
    enemy->set_position(follower.global_position());
    // Leaving the tree is what lowers the count, for a kill and an escape alike. The died handler
    // only books the kill and its reward.
    enemy->tree_exited.connect([this] { on_enemy_removed(); }, this);
    if (!boss) {
        enemy->died.connect([this](int reward) { on_enemy_died(reward); }, this);
        enemy->reached_end.connect([this] { lose_life(); }, this);
    }
    ++state.enemies_alive;
    add_child_node(std::move(node));
    freeze_on_entry(*enemy);
}

void TestLevel::spawn_enemy() {
    SceneMaker make = scene_opener && !settings.enemy_scene.empty() ? scene_opener(settings.enemy_scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    // Checked before a follower is made, so a scene that fails to load leaves no stray follower on
    // the path.
    auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
    if (!enemy || !path_) {
        spdlog::warn("No enemy_scene assigned in the Inspector!");
        return;
    }
    engine::PathFollower& follower = new_follower();
    enemy->set_z_index(1);
    if (!skins_.empty()) {
        // Each wave begins one skin further along. With 4 skins, the fifth enemy of wave 3 gets (4
        // + 2) % 4 = 2, as the count still excludes the enemy being made.
        const std::size_t index =
            static_cast<std::size_t>(state.enemies_spawned_this_wave + std::max(0, state.wave_index - 1)) %
            skins_.size();
        enemy->apply_appearance(skins_[index]);
    }
    enemy->path_follow = engine::NodeRef<engine::PathFollower>(follower);
    apply_plan_to_enemy(*enemy);
    add_enemy(std::move(node), follower, false);
}

void TestLevel::apply_plan_to_enemy(BasicEnemy& enemy) {
    const balance::WavePlan& plan = state.current_plan;
    if (plan.hp > 0.0) {
        // Both values are set, so the enemy enters at full health.
        enemy.max_health = plan.hp;
        enemy.current_health = plan.hp;
    }
    if (plan.speed > 0.0) enemy.speed = plan.speed;
    if (plan.reward > 0) enemy.reward_currency = plan.reward;
}

// ---- kills and removals --------------------------------------------------------------------

void TestLevel::on_enemy_died(int reward) {
    if (state.level_over) return;
    BattleServices& svc = battle_services();
    ++kills_;
    svc.record_kill(state.leaderboard_run);
    add_gold(reward);
    svc.add_stat("enemies_killed");
    // The reward is always added to the purse, but counts towards the gold statistic only when the
    // battle does not use rift shards.
    if (!state.uses_rift_shards) svc.add_stat("gold_earned", reward);
}

void TestLevel::on_enemy_removed() {
    // When the whole stage leaves the tree its enemies leave too, and those exits must not
    // complete a wave.
    if (exiting_) return;
    state.enemies_alive = std::max(0, state.enemies_alive - 1);
    check_wave_complete();
}

// Called after each removal, and by spawn_boss when there is no boss to spawn. During the bomb it
// does nothing, or the deaths could complete the wave and arm the next one in the middle of the
// sequence.
void TestLevel::check_wave_complete() {
    if (state.level_over || state.nuclear_pending || !state.wave_in_progress) return;
    if (state.enemies_alive > 0 || state.enemies_spawned_this_wave < state.enemies_to_spawn_this_wave) return;
    if (is_boss_wave()) {
        // If the field is clear and the boss has not been cued, the cue is given here. The wave
        // then stays open until the boss is defeated.
        if (!state.boss_cued) {
            cue_boss_entrance();
            return;
        }
        if (!state.boss_defeated) return;
    }
    state.wave_in_progress = false;
    battle_services().add_stat("waves_completed");
    battle_services().checkpoint(state.leaderboard_run);
    if (state.wave_index >= state.total_waves)
        level_complete();
    else
        arm_next_wave(WAVE_BREAK_SECONDS);
}

// ---- the zone boss -------------------------------------------------------------------------

bool TestLevel::is_boss_wave() const {
    return state.wave_index >= state.total_waves && settings.zone_boss_enabled &&
           boss_catalog::for_stage(settings.level_number) != nullptr;
}

int TestLevel::boss_cue_tail(int count, double spawn_interval) {
    const double interval = std::max(spawn_interval > 0.0 ? spawn_interval : 1.0, 0.05);
    const int entry = std::min(std::clamp(static_cast<int>(std::ceil(BOSS_ENTRY_SECONDS / interval)),
                                          BOSS_ENTRY_TAIL_MIN, BOSS_ENTRY_TAIL_MAX),
                               std::max(1, balance::nearest_int(count * 0.5)));
    return std::min(entry + static_cast<int>(std::ceil(BOSS_MUSIC_LEAD_SECONDS / interval)),
                    std::max(1, balance::nearest_int(count * 0.75)));
}

void TestLevel::test_boss_cue() {
    if (state.boss_cued) return;
    const int to_come = state.enemies_to_spawn_this_wave - state.enemies_spawned_this_wave;
    if (to_come <= boss_cue_tail(state.enemies_to_spawn_this_wave, state.current_plan.spawn_interval))
        cue_boss_entrance();
}

void TestLevel::cue_boss_entrance() {
    if (state.boss_cued || state.boss_spawned || state.level_over || !tree()) return;
    // Set before the music and the timer, so later spawn ticks and wave checks cannot cue a second
    // arrival.
    state.boss_cued = true;
    cue_boss_music();
    // Real time that runs on through the pause: the music's drop lands as the boss arrives.
    engine::SceneTreeTimer& arrival = tree()->create_timer(BOSS_MUSIC_LEAD_SECONDS, true, true);
    // The timer belongs to the tree and can outlast this stage, so the callback holds a weak
    // reference and does nothing once the stage is gone.
    engine::NodeRef<TestLevel> self(*this);
    arrival.timeout.connect([self] {
        if (self) self->boss_arrives();
    });
}

// The battle can end or the stage can leave during the lead time, so the conditions are tested
// again here.
void TestLevel::boss_arrives() {
    if (state.boss_spawned || state.level_over || state.nuclear_pending || exiting_ || !is_inside_tree()) return;
    state.boss_spawned = true;
    spawn_boss();
}

void TestLevel::cue_boss_music() { battle_services().start_boss_music(BOSS_MUSIC_LEAD_SECONDS); }

void TestLevel::spawn_boss() {
    if (state.level_over || state.nuclear_pending) return;
    const boss_catalog::Boss* row = boss_catalog::for_stage(settings.level_number);
    if (!row || !path_) return;
    const std::string scene = "scenes/enemies/bosses/" + std::string(row->id);
    SceneMaker make = scene_opener ? scene_opener(scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    auto* boss = dynamic_cast<ZoneBoss*>(node.get());
    if (!boss) {
        spdlog::warn("Missing zone boss scene: {}", row->id);
        // Counting the missing boss as defeated lets the stage still be won. If enemies remain,
        // the last one's removal completes the wave instead.
        state.boss_defeated = true;
        check_wave_complete();
        return;
    }
    active_boss_ = engine::NodeRef<ZoneBoss>(*boss);
    engine::PathFollower& follower = new_follower();
    boss->path_follow = engine::NodeRef<engine::PathFollower>(follower);
    const balance::Preset& preset = difficulty_preset();
    boss->speed = balance::boss_speed(settings.level_number, preset);
    const int plot_count = spots_ ? static_cast<int>(spots_->child_count()) : 0;
    const double start_towers = static_cast<double>(settings.starting_gold) / balance::BASIC_TOWER_COST;
    // Health follows from the damage the towers can be expected to deal at this boss's speed, so
    // the speed must be set first. It never falls below 50.
    boss->max_health =
        std::max(50.0, balance::exposure_cap(settings.level_number, state.total_waves, state.total_waves, plot_count,
                                             start_towers, boss->speed) *
                           balance::tower_damage_scale(settings.level_number) * settings.boss_health_multiplier *
                           balance::boss_health_scale(settings.level_number, preset));
    boss->current_health = boss->max_health;
    // Stage 3, for example, pays 50 + 15 = 65.
    boss->reward_currency = 50 + 5 * settings.level_number;
    boss->set_z_index(1);
    boss->died.connect([this](int reward) { on_boss_died(reward); }, this);
    boss->reached_end.connect([this] { on_boss_reached_end(); }, this);
    boss->reinforcements_requested.connect(
        [this](std::string skin, int count, double progress) { spawn_boss_reinforcements(skin, count, progress); },
        this);
    add_enemy(std::move(node), follower, true);
    if (boss_hud_) boss_hud_->track(*boss);
    cue_boss_music();
    update_lives_label();
    spdlog::info("BOSS: {} | HP {:.0f}", row->name, boss->max_health);
}

// Reinforcements are not counted as wave spawns, but they raise enemies_alive, so they must also
// be gone before the wave can end.
void TestLevel::spawn_boss_reinforcements(const std::string& skin, int count, double progress_px) {
    if (state.level_over || state.nuclear_pending || !path_) return;
    SceneMaker make = scene_opener && !settings.enemy_scene.empty() ? scene_opener(settings.enemy_scene) : SceneMaker{};
    if (!make) return;
    const FramesPtr frames = frame_sets ? frame_sets("assets/characters/mob_pack/" + skin) : nullptr;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<engine::Node> node = make();
        auto* enemy = dynamic_cast<BasicEnemy*>(node.get());
        if (!enemy) return;
        // They line up behind the given progress, 36 px apart, and never before the start of the
        // path: from 100 px, three of them stand at 64, 28 and 0.
        engine::PathFollower& follower = new_follower(std::max(0.0, progress_px - REINFORCEMENT_SPACING_PX * (i + 1)));
        enemy->set_z_index(1);
        enemy->path_follow = engine::NodeRef<engine::PathFollower>(follower);
        apply_plan_to_enemy(*enemy);
        // Scaled after the plan is applied, so this is 40 percent of the wave's health, or of the
        // scene's own when the plan sets none.
        enemy->max_health *= 0.4;
        enemy->current_health = enemy->max_health;
        enemy->reward_currency = 0;
        if (frames) enemy->apply_appearance(frames);
        add_enemy(std::move(node), follower, false);
    }
}

// Marks the defeat but does not complete the wave. That follows when the boss leaves the tree, by
// which time boss_defeated must be true.
void TestLevel::on_boss_died(int reward) {
    if (state.level_over || state.boss_defeated) return;
    battle_services().count_boss(state.leaderboard_run);
    state.boss_defeated = true;
    battle_services().end_boss_music();
    on_enemy_died(reward);
}

void TestLevel::on_boss_reached_end() {
    if (state.level_over) return;
    battle_services().end_boss_music();
    // An escaped boss takes every life left: with 7 lives, 7 are added to the losses and to the
    // statistic. The floor at 0 keeps a negative count from lowering them.
    const int left = std::max(state.lives, 0);
    state.lives_lost_this_run += left;
    battle_services().add_stat("lives_lost", left);
    state.lives = 0;
    update_lives_label();
    game_over();
}

void TestLevel::cue_level_music() { battle_services().play_stage_music(settings.level_number); }

}  // namespace game
