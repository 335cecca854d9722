/*
 * Builds a battle on a field made wholly in memory and moves it on frame by frame. The constructor
 * lays the road, fills the blank settings, lets `before` prepare the battle, then has
 * `lay_small_field` add spots and timers and start it. From then on time passes through `run`,
 * which the waiting helpers also use. The nodes belong to the scene and the battle only gets
 * pointers to them, which sets the order of the teardown.
 */
#include "game/battle/small_field.h"

#include "engine/core/timer.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"

namespace battle_test {

game::SceneMaker small_field_scene(const std::string& path) {
    if (path == "plot") return [] { return std::make_unique<game::TowerPlot>(); };
    if (path == "enemy") return [] { return std::make_unique<game::BasicEnemy>(); };
    if (path.starts_with("scenes/enemies/bosses/")) return [] { return std::make_unique<game::ZoneBoss>(); };
    // The path is captured by value, since the maker is called after this function has returned.
    if (path.starts_with("scenes/towers/"))
        return [path] {
            auto tower = std::make_unique<game::BasicTower>();
            // What follows the folder becomes the id: "scenes/towers/basic_tower" gives
            // "basic_tower".
            tower->tower_id = path.substr(std::string("scenes/towers/").size());
            return tower;
        };
    // An unknown path gives an empty maker, not a default scene.
    return {};
}

void lay_small_field(game::Battle& battle, engine::Node2D& root, engine::Path2D* road, RecordingServices& services,
                     int spot_count) {
    auto& spots = root.add_child<engine::Node2D>("PlacementSpots");
    // Three spots lie at x 300, 600 and 900.
    for (int i = 0; i < spot_count; ++i) spots.add_child<engine::Node2D>().set_position({300.0 + 300.0 * i, 300.0});
    auto& spawn_timer = root.add_child<engine::Timer>(1.0, false);
    auto& auto_timer = root.add_child<engine::Timer>(20.0, true);
    // Only blanks are filled, so a caller's own scenes and opener are kept.
    if (battle.settings().enemy_scene.empty()) battle.edit_settings().enemy_scene = "enemy";
    if (battle.settings().tower_plot_scene.empty()) battle.edit_settings().tower_plot_scene = "plot";
    if (!battle.scene_opener) battle.scene_opener = small_field_scene;
    std::vector<engine::Path2D*> roads;
    if (road) roads.push_back(road);
    battle.begin({.root = &root,
                  .roads = std::move(roads),
                  .spots = &spots,
                  .spawn_timer = &spawn_timer,
                  .auto_timer = &auto_timer},
                 services);
    battle.carry_favour();
    battle.open();
}

SmallField::SmallField(game::StageSettings settings,
                       const std::function<void(game::Battle&, RecordingServices&)>& before) {
    auto scene = std::make_unique<engine::Node2D>("Field");
    // Read before the scene is moved into the tree, which owns it afterwards.
    root = scene.get();
    road = &scene->add_child<engine::Path2D>("Road");
    engine::Curve2D& curve = road->ensure_curve();
    curve.add_point({0.0, 400.0});
    curve.add_point({ROAD_LENGTH, 400.0});
    tree.set_current_scene(std::move(scene));

    // Filled before the battle is made, so `before` already sees complete settings.
    if (settings.enemy_scene.empty()) settings.enemy_scene = "enemy";
    if (settings.tower_plot_scene.empty()) settings.tower_plot_scene = "plot";
    battle = std::make_unique<game::Battle>(std::move(settings));
    battle->scene_opener = small_field_scene;
    if (before) before(*battle, services);
    lay_small_field(*battle, *root, road, services);
    spots = battle->field().spots;
    spawn_timer = battle->field().spawn_timer;
    auto_timer = battle->field().auto_timer;
}

SmallField::~SmallField() {
    // The battle goes before its field.
    battle.reset();
    // The field's nodes are dropped here, while `services` still exists: it is declared after
    // `tree` and would otherwise be destroyed before it.
    tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
    tree.step(0.0);
}

void SmallField::run(double dt_sec, int frames) {
    for (int i = 0; i < frames; ++i) {
        tree.step(dt_sec);
        // The battle gets game time: 0.1 s at 2x arrives as 0.2. The pause is read after the
        // tree's step, so one set during that step already holds the battle back.
        if (!tree.paused()) battle->frame(dt_sec * tree.time_scale());
    }
}

bool SmallField::run_until(const std::function<bool()>& done, double max_sec) {
    // The condition is tested before each frame, so one that already holds costs no time. The
    // limit counts unscaled seconds, whatever the battle's speed.
    for (double t = 0.0; t < max_sec; t += 1.0 / 60.0) {
        if (done()) return true;
        run(1.0 / 60.0);
    }
    return done();
}

void SmallField::kill_all() {
    for (engine::Node2D* enemy : battle->enemies()) static_cast<game::BasicEnemy*>(enemy)->take_damage(1e12);
}

void SmallField::clear_wave() {
    battle->start_wave_now();
    run_until([this] {
        // Killing inside the condition catches each enemy in the frame after it appears. The end
        // of the level stops the wait too.
        kill_all();
        return !battle->state().wave_in_progress || battle->state().level_over;
    });
}

game::TowerPlot* SmallField::plot(int index) const {
    const auto& plots = battle->plot_nodes();
    // An index past the last plot gives null, and `build` passes that on to the battle.
    return index < static_cast<int>(plots.size()) ? plots[static_cast<std::size_t>(index)].get() : nullptr;
}

game::BuildResult SmallField::build(int plot_index, int slot) { return battle->build_tower(plot(plot_index), slot); }

std::vector<std::string> SmallField::calls(std::size_t from) const { return calls_in(log, from); }

}  // namespace battle_test
