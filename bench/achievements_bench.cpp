// Cost of a kill in a campaign battle on the stats store: on a store without a writer,
// add_stat with its unlock check and its atomic write of the whole achievements file, 10,000
// kills reported per kill; and a battle frame of 1,000 kills as the game runs it, saved once
// at the frame's end by the background writer. The saving runs are timed on the wall clock: the wait for the disk is
// what a frame feels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/io/background_writer.h"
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

// One frame of 1,000 campaign kills (both stats each) on a store that saves in the background:
// the frame thread's whole cost, the frame-end snapshot included. The disk is waited for
// between frames, untimed, so each frame starts with an idle writer.
void BM_FrameOfThousandKillsSavedInTheBackground(benchmark::State& state) {
    constexpr int FRAME_KILLS = 1'000;
    BenchDir tmp;
    engine::UserDir dir(tmp.path);
    engine::BackgroundWriter writer(dir);
    engine::SceneTree tree;
    auto& profiles = tree.root().add_child<game::ProfileManager>(dir);
    auto& honours = tree.root().add_child<game::AchievementManager>(profiles, dir);
    honours.set_writer(&writer);
    honours.load_game();
    for (auto _ : state) {
        for (int i = 0; i < FRAME_KILLS; ++i) {
            honours.add_stat("enemies_killed");
            honours.add_stat("gold_earned", 7);
        }
        tree.step(1.0 / 60.0);
        state.PauseTiming();
        writer.flush();
        state.ResumeTiming();
    }
    per_kill(state, FRAME_KILLS);
}
BENCHMARK(BM_FrameOfThousandKillsSavedInTheBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same kills without the file: the unlock check alone, as a kill pays it during the frame.
void BM_UnlockCheckOnly(benchmark::State& state) {
    BenchDir tmp;
    engine::UserDir dir(tmp.path);
    engine::BackgroundWriter writer(dir);
    engine::SceneTree tree;
    auto& profiles = tree.root().add_child<game::ProfileManager>(dir);
    auto& honours = tree.root().add_child<game::AchievementManager>(profiles, dir);
    honours.set_writer(&writer);
    for (auto _ : state) {
        for (int i = 0; i < KILLS; ++i) honours.add_stat("enemies_killed");
        state.PauseTiming();
        tree.step(1.0 / 60.0);
        writer.flush();
        state.ResumeTiming();
    }
    per_kill(state, KILLS);
}
BENCHMARK(BM_UnlockCheckOnly)->Unit(benchmark::kMillisecond);

}  // namespace
