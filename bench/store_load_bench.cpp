// Start-up cost of the stores whatever they hold: the leaderboard book loaded with 1,000 to
// 65,000 buckets (its time per bucket must stay flat: the load is linear), the same book
// through the shared reader alone, and a 64 MB store, which must be refused at once, not parsed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/json_store.h"
#include "game/services/leaderboard_book.h"

namespace {

// A throw-away user folder under the system's temporary folder.
struct BenchDir {
    BenchDir() {
        path = std::filesystem::temp_directory_path() / ("gloamride_store_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::string book_of(std::int64_t buckets) {
    std::string text = "{";
    for (std::int64_t i = 0; i < buckets; ++i)
        text += "\"release/" + std::to_string(i) + "/normal\":{\"scores\":{\"kills\":" + std::to_string(i) + "}},";
    text += "\"last_account\":\"local\"}";
    return text;
}

void per_bucket(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["per_bucket"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LeaderboardBookLoad(benchmark::State& state) {
    BenchDir tmp;
    engine::UserDir dir(tmp.path);
    dir.write_atomic(game::LeaderboardBook::SAVE_PATH, book_of(state.range(0)));
    game::LeaderboardBook book(dir);
    for (auto _ : state) {
        book.load();
        benchmark::DoNotOptimize(book.data().size());
    }
    per_bucket(state);
}
BENCHMARK(BM_LeaderboardBookLoad)->RangeMultiplier(4)->Range(1'000, 65'000)->Unit(benchmark::kMillisecond);

void BM_OrderedReaderAlone(benchmark::State& state) {
    const std::string text = book_of(state.range(0));
    for (auto _ : state) {
        auto parsed = engine::parse_ordered_json_within(text, engine::STORE_JSON_LIMITS);
        benchmark::DoNotOptimize(parsed.value);
    }
    per_bucket(state);
}
BENCHMARK(BM_OrderedReaderAlone)->RangeMultiplier(4)->Range(1'000, 65'000)->Unit(benchmark::kMillisecond);

// A 64 MB store is moved aside without being read; the file is made again for each round.
void BM_OversizedStoreRefused(benchmark::State& state) {
    BenchDir tmp;
    engine::UserDir dir(tmp.path);
    const std::string big(64u << 20, ' ');
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(tmp.path / "big.json", std::ios::binary) << big;
        state.ResumeTiming();
        auto file = engine::read_json_object(dir, "big.json", "Bench");
        benchmark::DoNotOptimize(file.state);
    }
}
BENCHMARK(BM_OversizedStoreRefused)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
