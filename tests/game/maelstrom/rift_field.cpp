/*
 * Builds a small two-road battlefield in code, starts a battle with rift rules on it and gives
 * tests the means to drive it. The constructor lays out the scene first, because the battle is
 * handed pointers into it, and then begins and opens the battle. Time passes only through run(),
 * on which run_until() and clear_wave() are built.
 */
#include "game/maelstrom/rift_field.h"

#include "engine/core/timer.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/geom/path_follower.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/small_field.h"
#include "game/data/run_modifiers.h"

namespace rift_test {

RiftField::RiftField(const std::function<void(game::Battle&, battle_test::RecordingServices&)>& before) {
    auto scene = std::make_unique<engine::Node2D>("Rift");
    root = scene.get();
    arm_a = &scene->add_child<engine::Path2D>("Path2D");
    arm_a->ensure_curve().add_point({0.0, 400.0});
    arm_a->ensure_curve().add_point({1200.0, 400.0});
    arm_b = &scene->add_child<engine::Path2D>("PathB");
    arm_b->ensure_curve().add_point({1920.0, 600.0});
    arm_b->ensure_curve().add_point({920.0, 600.0});
    auto& spots = scene->add_child<engine::Node2D>("PlacementSpots");
    // Spots stand 140 apart at y 500, between the roads at 400 and 600: x is 100, 240, 380 and so
    // on.
    for (int i = 0; i < SPOTS; ++i) spots.add_child<engine::Node2D>().set_position({100.0 + 140.0 * i, 500.0});
    auto& spawn_timer = scene->add_child<engine::Timer>(1.0, false);
    auto_timer = &scene->add_child<engine::Timer>(15.0, true);
    tree.set_current_scene(std::move(scene));

    game::StageSettings settings;
    settings.level_number = 50;
    settings.starting_gold = 300;
    settings.starting_lives = 20;
    settings.enemy_scene = "enemy";
    settings.tower_plot_scene = "plot";
    // A fixed seed makes the rules' draws repeatable. The raw pointer is kept before ownership
    // moves to the battle.
    auto made = std::make_unique<game::RiftRules>([] { return SEED; });
    rules = made.get();
    battle = std::make_unique<game::Battle>(std::move(settings), std::move(made));
    battle->scene_opener = battle_test::small_field_scene;
    // The hook is optional and runs before begin(), so a test can change the battle or services
    // ahead of the start.
    if (before) before(*battle, services);
    battle->begin(
        {.root = root, .roads = {arm_a, arm_b}, .spots = &spots, .spawn_timer = &spawn_timer, .auto_timer = auto_timer},
        services);
    battle->carry_favour();
    battle->open();
}

RiftField::~RiftField() {
    // The battle goes first, since it was given pointers to nodes of the scene replaced next.
    battle.reset();
    tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
    tree.step(0.0);
}

void RiftField::apply(std::vector<game::EffectEntry> effects) {
    battle->run_mods()->apply_boon({"test_boon", std::move(effects)});
}

void RiftField::run(double dt_sec, int frames) {
    for (int i = 0; i < frames; ++i) {
        tree.step(dt_sec);
        // A paused tree still steps but the battle stands still; at time scale 2 a 1/60 step gives
        // it 1/30.
        if (!tree.paused()) battle->frame(dt_sec * tree.time_scale());
    }
}

bool RiftField::run_until(const std::function<bool()>& done, double max_sec) {
    // Checks before each step, so a condition already met costs no time, and once more after the
    // last.
    for (double t = 0.0; t < max_sec; t += 1.0 / 60.0) {
        if (done()) return true;
        run(1.0 / 60.0);
    }
    return done();
}

std::vector<game::BasicEnemy*> RiftField::enemies() const {
    std::vector<game::BasicEnemy*> out;
    for (engine::Node2D* node : battle->enemies()) out.push_back(static_cast<game::BasicEnemy*>(node));
    return out;
}

void RiftField::kill_all() {
    // Walks a copied list, so deaths can't disturb the loop.
    for (game::BasicEnemy* enemy : enemies()) enemy->take_damage(1e12);
}

void RiftField::clear_wave() {
    battle->start_wave_now();
    // Killing inside the condition also catches enemies that spawn on later frames.
    run_until([this] {
        kill_all();
        return !battle->state().wave_in_progress || battle->state().level_over;
    });
}

std::string arm_of(const RiftField& field, const game::BasicEnemy& enemy) {
    const engine::PathFollower* follower = enemy.path_follow.get();
    const engine::Node* road = follower ? follower->parent() : nullptr;
    if (road == field.arm_a) return "A";
    if (road == field.arm_b) return "B";
    // Covers an enemy without a follower as well as one on neither road.
    return "?";
}

}  // namespace rift_test
