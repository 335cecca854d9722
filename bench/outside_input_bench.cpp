// Readers of outside input against hostile sizes: each should grow in a straight line
// with its input (the fitted complexity is printed as "BigO").
#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "engine/core/node.h"
#include "engine/io/zip_archive.h"
#include "engine/ui/rich_text_markup.h"

namespace {

std::string repeat(std::string_view piece, std::int64_t times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (std::int64_t i = 0; i < times; ++i) out += piece;
    return out;
}

// One node given n distinct groups, as a scene file may.
void BM_NodeAddManyGroups(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < n; ++i) names.push_back("group_" + std::to_string(i));
    for (auto _ : state) {
        engine::Node node("many");
        for (const auto& g : names) node.add_to_group(g);
        benchmark::DoNotOptimize(node.is_in_group(names.back()));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_NodeAddManyGroups)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Mark-up that makes a look-ahead parser search from every bracket: "[/" ... "]".
void BM_RichTextOpenBrackets(benchmark::State& state) {
    const std::string text = repeat("[/", state.range(0)) + "]";
    for (auto _ : state) benchmark::DoNotOptimize(engine::parse_rich_text(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RichTextOpenBrackets)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Many open tags, then as many closers that close nothing.
void BM_RichTextUnmatchedClosers(benchmark::State& state) {
    const std::string text = repeat("[b]", state.range(0)) + "x" + repeat("[/i]", state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(engine::parse_rich_text(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RichTextUnmatchedClosers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A friendly text of the same kind the game shows, for scale.
void BM_RichTextTooltip(benchmark::State& state) {
    const std::string text =
        repeat("[b]Frost Tower[/b] slows every foe it strikes. [color=gold]Upgrade[/color] it at the forge.\n",
               state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(engine::parse_rich_text(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RichTextTooltip)->RangeMultiplier(4)->Range(1 << 6, 1 << 12)->Complexity()->Unit(benchmark::kMillisecond);

// One stored entry of n bytes read whole from a pack: read once, in pieces, CRC checked.
void BM_ZipReadEntry(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "gloamride_bench_pack.zip";
    const std::string data(static_cast<std::size_t>(state.range(0)), 'x');
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    zip_source_t* src = z ? zip_source_buffer(z, data.data(), data.size(), 0) : nullptr;
    const zip_int64_t index = src ? zip_file_add(z, "assets/audio/theme.ogg", src, 0) : -1;
    if (index < 0 || zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0 ||
        zip_close(z) != 0) {
        state.SkipWithError("the pack could not be written");
        return;
    }
    auto pack = engine::ZipArchive::open(file);
    for (auto _ : state) benchmark::DoNotOptimize(pack->read_bytes("assets/audio/theme.ogg"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ZipReadEntry)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
