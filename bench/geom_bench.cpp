// One battle frame of the overlap world: walkers crossing a 1920 x 1080 field,
// reach circles noticing them, and circle queries (targeting, splash, clicks).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/geom/area_2d.h"
#include "engine/geom/overlap_world.h"

using namespace engine;

namespace {

constexpr Vec2 FIELD{1920.0, 1080.0};

// A walker that bounces around the field at a steady speed.
class Walker : public Area2D {
public:
    Walker(Vec2 at, Vec2 velocity) : velocity_(velocity) {
        set_position(at);
        add_circle(14.0);
        // Walkers sit on layer bit 0b10, the same bit that the reaches' mask and the queries' mask
        // name. The three must change together, or the reaches and queries look for a layer with
        // no walkers on it.
        set_collision_layer(0b10);
        set_monitoring(false);
    }

protected:
    void process(double dt_sec) override {
        Vec2 p = position() + velocity_ * dt_sec;
        // The velocity flips but the position is not clamped, so a walker may stand just outside
        // for a frame: at 60 px/s, x = 1919.5 goes to 1920.5, and the next step of 1/60 s brings
        // it back to 1919.5.
        if (p.x < 0.0 || p.x > FIELD.x) velocity_.x = -velocity_.x;
        if (p.y < 0.0 || p.y > FIELD.y) velocity_.y = -velocity_.y;
        set_position(p);
    }

private:
    Vec2 velocity_;
};

struct Battle {
    SceneTree tree;
    OverlapWorld* world = nullptr;
    std::vector<Vec2> probes;
    long long entered = 0;

    Battle(int walkers, int reaches, int queries) {
        // The fixed seed makes every run build the same field. An extra draw anywhere below shifts
        // all the values drawn after it.
        Random rng(7);
        auto& scene = tree.root().add_child<Node2D>("Battle");
        world = &scene.add_child<OverlapWorld>(128.0);
        for (int i = 0; i < walkers; ++i) {
            const Vec2 at{rng.range_real(0.0, FIELD.x), rng.range_real(0.0, FIELD.y)};
            const Vec2 v = Vec2::from_angle(rng.range_real(0.0, TAU)) * rng.range_real(40.0, 120.0);
            scene.add_child<Walker>(at, v);
        }
        for (int i = 0; i < reaches; ++i) {
            auto& reach = scene.add_child<Area2D>("Reach");
            reach.set_position({rng.range_real(0.0, FIELD.x), rng.range_real(0.0, FIELD.y)});
            reach.add_circle(rng.range_real(120.0, 260.0));
            // On no layer and masking only 0b10, reaches notice walkers but not one another.
            reach.set_collision_layer(0);
            reach.set_collision_mask(0b10);
            // The handler holds this, so a Battle must stay where it was built while its tree
            // runs.
            reach.area_entered.connect([this](Area2D&) { ++entered; });
        }
        for (int i = 0; i < queries; ++i)
            probes.push_back({rng.range_real(0.0, FIELD.x), rng.range_real(0.0, FIELD.y)});
        tree.step(1.0 / 60.0);
    }

    std::size_t frame() {
        tree.step(1.0 / 60.0);  // walkers move, then the world sends enter/exit
        std::size_t found = 0;
        OverlapWorld::Query q;
        q.mask = 0b10;
        for (const Vec2& p : probes) found += world->intersect_circle(p, 90.0, q).size();
        return found;
    }
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), 60, 400);
    for (auto _ : state) benchmark::DoNotOptimize(battle.frame());
    state.SetComplexityN(state.range(0));
    // The constructor's own step also feeds entered, hence the + 1: 99 iterations are divided by
    // 100 frames.
    state.counters["enters_per_frame"] =
        benchmark::Counter(static_cast<double>(battle.entered) / static_cast<double>(state.iterations() + 1));
}
BENCHMARK(BM_BattleFrame)->Arg(600)->Unit(benchmark::kMicrosecond);
// Only the walkers grow here, as reaches and queries stay at 60 and 400. The sizes are both ends
// and the powers of two between them: 150, 256, 512, 1024, 2048 and 2400.
BENCHMARK(BM_BattleFrame)
    ->RangeMultiplier(2)
    ->Range(150, 2400)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
