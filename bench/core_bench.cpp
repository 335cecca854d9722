// One frame of a busy tree: 10,000 processing nodes and 1,000 running tweens.
#include <benchmark/benchmark.h>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"

namespace {

// Builds groups of movers and hangs looping rotation tweens on some of them before the timed loop,
// so an iteration measures only the tree's step of a sixtieth of a second.
class Mover : public engine::Node2D {
public:
    using Node2D::Node2D;

protected:
    // Writes the position on every step, 0.5 units at a sixtieth of a second, so no mover is idle.
    void process(double dt) override { set_position(position() + engine::Vec2{30.0 * dt, 0.0}); }
};

void BM_FrameWithNodesAndTweens(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int tweens = static_cast<int>(state.range(1));
    engine::SceneTree tree;
    auto& scene = tree.set_current_scene(std::make_unique<engine::Node>("Scene"));
    std::vector<Mover*> movers;
    // A few levels deep, as a battle is: layers, groups, units.
    for (int g = 0; g < nodes / 100; ++g) {
        auto& group = scene.add_child<engine::Node2D>("Group" + std::to_string(g));
        for (int i = 0; i < 100; ++i) movers.push_back(&group.add_child<Mover>("Mover"));
    }
    auto make_tween = [&](Mover& m) {
        auto& tw = m.create_tween();
        tw.set_loops(0);
        // The lambdas outlive this call, but they refer to the mover itself, which the tree keeps.
        tw.tween_property<double>(
            &m, [&m] { return m.rotation(); }, [&m](double r) { m.set_rotation(r); }, 6.28, 1.0);
        tw.tween_property<double>(
            &m, [&m] { return m.rotation(); }, [&m](double r) { m.set_rotation(r); }, 0.0, 1.0);
    };
    // Tween i goes to mover i % size: 1,000 tweens reach groups 0 to 9. Fewer than 100 nodes would
    // make no group and a modulo by zero.
    for (int i = 0; i < tweens; ++i) make_tween(*movers[static_cast<std::size_t>(i) % movers.size()]);
    for (auto _ : state) tree.step(1.0 / 60.0);
    state.counters["nodes"] = static_cast<double>(nodes);
    // Counted after the run, so it shows tweens still active, not those requested.
    state.counters["tweens"] = static_cast<double>(tree.active_tween_count());
}

}  // namespace

BENCHMARK(BM_FrameWithNodesAndTweens)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);
