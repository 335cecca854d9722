// Cost of the wave planners: every wave of the 50 campaign stages, and the first 200 Maelstrom
// waves, reported as time per plan.
#include <benchmark/benchmark.h>

#include "game/data/balance_rift.h"

namespace {

using namespace game::balance;

// A typical battlefield: 12 plots, 150 gold (or 300 shards), a road a little longer than the reference.
constexpr int PLOTS = 12;
constexpr double CAMPAIGN_START_TOWERS = 3.0;
constexpr double RIFT_START_TOWERS = 6.0;
constexpr double ROAD_PX = 2257.0;
constexpr int RIFT_WAVES = 200;

void per_plan(benchmark::State& state, int plans) {
    state.SetItemsProcessed(state.iterations() * plans);
    // The rate flag multiplies the plans by the iterations and divides by the time; the invert
    // flag turns that into seconds per plan. With 200 plans and 1 ms an iteration it gives 5
    // microseconds.
    state.counters["per_plan"] = benchmark::Counter(
        static_cast<double>(plans), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CampaignAllStages(benchmark::State& state) {
    const Preset& from = preset_of(DEFAULT_DIFFICULTY);
    int plans = 0;
    for (auto _ : state) {
        // Starts again on each pass, so the count left after the loop is one iteration's: per_plan
        // multiplies by the iterations itself, and a running total would make a plan look cheaper
        // than it is.
        plans = 0;
        for (int level = 1; level <= MAX_LEVEL; ++level) {
            const int waves = waves_in_level(level);
            for (int w = 1; w <= waves; ++w) {
                WavePlan plan = wave_plan(level, w, waves, PLOTS, CAMPAIGN_START_TOWERS, from, ROAD_PX, 1.0);
                // Nothing reads the plan, so this keeps the compiler from dropping the work being
                // timed.
                benchmark::DoNotOptimize(plan);
                ++plans;
            }
        }
    }
    per_plan(state, plans);
}
BENCHMARK(BM_CampaignAllStages);

void BM_RiftFirst200Waves(benchmark::State& state) {
    for (auto _ : state) {
        for (int w = 1; w <= RIFT_WAVES; ++w) {
            WavePlan plan = rift_wave_plan(w, PLOTS, RIFT_START_TOWERS, ROAD_PX);
            benchmark::DoNotOptimize(plan);
        }
    }
    per_plan(state, RIFT_WAVES);
}
BENCHMARK(BM_RiftFirst200Waves);

void BM_DescribeOnePlan(benchmark::State& state) {
    // Built once, ahead of the timed loop, so only the text is timed: level 25, wave 3 of 7.
    const WavePlan plan =
        wave_plan(25, 3, 7, PLOTS, CAMPAIGN_START_TOWERS, preset_of(DEFAULT_DIFFICULTY), ROAD_PX, 1.0);
    for (auto _ : state) {
        std::string line = describe(plan);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_DescribeOnePlan);

}  // namespace
