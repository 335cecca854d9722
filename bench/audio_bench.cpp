// Mixing cost of one second of audio with 64 voices spread over four buses, half of them
// resampled from 44.1 kHz and at varied pitch, as a busy battle sounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_server.h"
#include "game/app/runtime_setup.h"

namespace {

engine::AudioStream tone(int rate, double freq) {
    std::vector<float> s(static_cast<std::size_t>(rate) * 4);
    for (std::size_t i = 0; i < s.size() / 2; ++i)
        s[2 * i] = s[2 * i + 1] =
            static_cast<float>(0.05 * std::sin(6.283185307179586 * freq * static_cast<double>(i) / rate));
    auto stream = engine::AudioStream::from_pcm(std::move(s), rate, "tone");
    stream.set_loop(true);
    return stream;
}

void BM_MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    engine::AudioServer server{game::bus_layout()};
    server.add_bus("Voices", "SFX");
    const char* buses[] = {"Music", "SFX", "MusicDuck", "Voices"};
    const engine::AudioStream native = tone(48000, 440.0);
    const engine::AudioStream resampled = tone(44100, 660.0);
    for (int i = 0; i < voices; ++i) {
        engine::VoiceParams p;
        p.pitch_scale = 0.9 + 0.2 * (i % 7) / 6.0;
        p.pan = -1.0 + 2.0 * (i % 5) / 4.0;
        p.volume_db = -6.0;
        server.start_voice(i % 2 ? resampled : native, buses[i % 4], 0.0, p);
    }
    // The device asks for 512 frames at a time.
    std::vector<float> block(512 * 2);
    const int blocks_per_second = engine::AudioServer::MIX_RATE / 512;
    for (auto _ : state) {
        for (int b = 0; b < blocks_per_second; ++b) {
            server.render(block);
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["voices"] = static_cast<double>(server.active_voice_count());
    state.counters["audio_sec_per_sec"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
