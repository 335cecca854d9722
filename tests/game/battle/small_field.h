// A small field for the battle model's tests: a tree whose scene holds one straight road,
// three placement spots and the two timers, and a `Battle` on it whose scenes are made in
// memory (bare plots, towers, enemies and zone bosses), with the services' recording fake.
// No packaged stage and no interface: the tests drive the battle's commands and read its
// state and events. Time moves only through run().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/battle.h"
#include "game/stage/stage_fixture.h"

namespace engine {
class Path2D;
class Timer;
}  // namespace engine

namespace battle_test {

// The scenes a small field makes in memory: "plot", "enemy", zone bosses and towers.
game::SceneMaker small_field_scene(const std::string& path);

class SmallField {
public:
    static constexpr double ROAD_LENGTH = 1200.0;
    static constexpr int SPOTS = 3;

    // Stage 1 of the campaign curve (3 waves, 150 gold, 10 lives) unless `settings` says more;
    // `before` runs on the battle and the fake before the battle begins.
    explicit SmallField(game::StageSettings settings = {},
                        const std::function<void(game::Battle&, RecordingServices&)>& before = {});
    ~SmallField();

    std::vector<std::string> log;
    engine::SceneTree tree;
    RecordingServices services{log};
    engine::Node2D* root = nullptr;
    engine::Path2D* road = nullptr;
    engine::Node2D* spots = nullptr;
    engine::Timer* spawn_timer = nullptr;
    engine::Timer* auto_timer = nullptr;
    std::unique_ptr<game::Battle> battle;

    // Steps n frames of dt seconds: the tree, then the battle's frame, as its screen does.
    void run(double dt_sec, int frames = 1);
    // Steps 1/60 s frames until done() or max_sec; true when done() held.
    bool run_until(const std::function<bool()>& done, double max_sec = 600.0);
    void kill_all();
    // Starts the next wave and kills each enemy as it comes until the wave is over.
    void clear_wave();
    // Builds option `slot` on plot `plot`.
    game::BuildResult build(int plot, int slot = 0);
    game::TowerPlot* plot(int index) const;
    // The log lines that are not questions, from index `from` on.
    std::vector<std::string> calls(std::size_t from = 0) const;
};

// Begins `battle` on a field under `root` whose one road is `road` (none when null): adds `spots` placement
// spots and the two timers, then begins, carries the favour and opens, as SmallField does.
// The interface's tests lay a battle under their own screen with it.
void lay_small_field(game::Battle& battle, engine::Node2D& root, engine::Path2D* road, RecordingServices& services,
                     int spots = SmallField::SPOTS);

}  // namespace battle_test
