// Laying out one paragraph of 1k to 8k characters: wrapped in a 600 px box, in a box wide
// enough for the whole paragraph, and as one line cut with an ellipsis. The time should
// grow with the length (the reported complexity is O(N)). Needs no display.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/text_layout.h"

namespace {

using namespace engine;

std::string paragraph(std::size_t chars) {
    static const std::string words =
        "The tide rises over the old causeway, and the towers along it wake one by one while the lanterns "
        "gutter in the salt wind. ";
    std::string text;
    while (text.size() < chars) text += words;
    text.resize(chars);
    return text;
}

enum class Box { Wrapped, Wide, Ellipsis };

void lay_out(benchmark::State& state, Box box) {
    const FontPtr font = Font::default_font(20);
    if (!font) {
        state.SkipWithError("Noto Sans is not installed");
        return;
    }
    const std::string text = paragraph(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TextLayout layout(font, text);
        layout.set_wrap(box != Box::Ellipsis);
        layout.set_ellipsis(box == Box::Ellipsis);
        layout.set_max_width(box == Box::Wide ? 1e6 : 600.0);
        benchmark::DoNotOptimize(layout.size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_TextLayoutWrapped(benchmark::State& state) { lay_out(state, Box::Wrapped); }
void BM_TextLayoutWideBox(benchmark::State& state) { lay_out(state, Box::Wide); }
void BM_TextLayoutEllipsis(benchmark::State& state) { lay_out(state, Box::Ellipsis); }

// 1k, 2k, 4k and 8k characters.
void lengths(benchmark::internal::Benchmark* b) {
    for (const int chars : {1000, 2000, 4000, 8000}) b->Arg(chars);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_TextLayoutWrapped)->Apply(lengths);
BENCHMARK(BM_TextLayoutWideBox)->Apply(lengths);
BENCHMARK(BM_TextLayoutEllipsis)->Apply(lengths);

}  // namespace
