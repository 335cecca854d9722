// Cost of a kill in a campaign battle on the stats store: add_stat with its unlock check and
// its atomic write of the whole achievements file, 10,000 kills reported per kill. The saving
// runs are timed on the wall clock: the wait for the disk is what a frame feels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/services/achievement_manager.h"
#include "game/services/profile_manager.h"

namespace {

constexpr int KILLS = 10'000;

// A throw-away user folder under the system's temporary folder.
struct BenchDir {
    BenchDir() {
        path = std::filesystem::temp_directory_path() / ("gloamride_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void per_kill(benchmark::State& state, int kills) {
    state.SetItemsProcessed(state.iterations() * kills);
    state.counters["per_kill"] = benchmark::Counter(
        static_cast<double>(kills), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One stat per kill: enemies_killed, each with its save.
void BM_KillsWithSaves(benchmark::State& state) {
    BenchDir tmp;
    engine::UserDir dir(tmp.path);
    game::ProfileManager profiles(dir);
    game::AchievementManager honours(profiles, dir);
    for (auto _ : state) {
        honours.load_game();
        honours.reset_stats();
        for (int i = 0; i < KILLS; ++i) honours.add_stat("enemies_killed");
    }
    per_kill(state, KILLS);
}
BENCHMARK(BM_KillsWithSaves)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A campaign kill as the stage driver reports it: enemies_killed, then the gold reward.
void BM_CampaignKillsWithBothStats(benchmark::State& state) {
    BenchDir tmp;
    engine::UserDir dir(tmp.path);
    game::ProfileManager profiles(dir);
    game::AchievementManager honours(profiles, dir);
    for (auto _ : state) {
        honours.load_game();
        for (int i = 0; i < KILLS; ++i) {
            honours.add_stat("enemies_killed");
            honours.add_stat("gold_earned", 7);
        }
    }
    per_kill(state, KILLS);
}
BENCHMARK(BM_CampaignKillsWithBothStats)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same kills without the write, to show what the file costs.
void BM_UnlockCheckOnly(benchmark::State& state) {
    BenchDir tmp;
    engine::UserDir dir(tmp.path);
    game::ProfileManager profiles(dir);
    game::AchievementManager honours(profiles, dir);
    for (auto _ : state) {
        for (int i = 0; i < KILLS; ++i) {
            ++honours.stats[0];
            honours.check_unlocks();
        }
    }
    per_kill(state, KILLS);
}
BENCHMARK(BM_UnlockCheckOnly)->Unit(benchmark::kMillisecond);

}  // namespace
