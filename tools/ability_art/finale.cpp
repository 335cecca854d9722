/*
 * Synthesises one stereo sound from sine sweeps and filtered noise and writes it as a WAV. Each
 * layer is built as its own buffer, shaped, and added to a single mix at a start frame and a
 * level: the whistle at frame 0, the rest at the impact or later. Reverb, trimming and levelling
 * then work on the finished mix. One generator with a fixed seed feeds the noise and the scatter,
 * so an added or moved draw alters the layers built after it.
 */
#include "finale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "synth.h"

namespace ability_art {

using namespace audio_gen;

namespace {

// The whistle lasts exactly this long, and the rumble fills what is left: 8.0 - 1.65 = 6.35 s.
constexpr double IMPACT_SEC = 1.65;

// WAV numbers are little-endian, so the low byte goes out first whatever the machine's own order.
void put_u32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put_u16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>((v >> 8) & 0xff));
}

bool write_wav(const std::string& path, const Stereo& s) {
    std::ofstream out(path, std::ios::binary);
    const auto frames = static_cast<std::uint32_t>(s.frames());
    const std::uint32_t data_bytes = frames * 4;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header follow them, then the
    // samples.
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 2);
    put_u32(out, RATE);
    put_u32(out, RATE * 4);
    put_u16(out, 4);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        for (double v : {s.l[i], s.r[i]}) {
            // Without the clamp, a value beyond full scale would not fit the 16-bit cast below.
            const double c = std::clamp(v, -1.0, 1.0);
            put_u16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0))));
        }
    }
    return static_cast<bool>(out);
}

}  // namespace

bool write_finale(const std::string& path) {
    Rng rng(0x6e75636cULL);
    const auto total = static_cast<std::size_t>(FINALE_SECONDS * RATE);
    Stereo mix(total);
    const auto impact = static_cast<std::int64_t>(IMPACT_SEC * RATE);

    // The warhead's whistle, falling in pitch as it drops.
    std::vector<double> whistle = sine_sweep(1800.0, 420.0, IMPACT_SEC, 10.0);
    // A straight ramp from silence, so the whistle is loudest just as the blast takes over.
    for (std::size_t i = 0; i < whistle.size(); ++i)
        whistle[i] *= static_cast<double>(i) / static_cast<double>(whistle.size());
    mix.add(whistle, 0, 0.12, 0.0);

    // The blast: a wall of noise whose brightness closes down over two seconds.
    const auto blast_frames = static_cast<std::size_t>(3.2 * RATE);
    std::vector<double> blast = noise(blast_frames, rng);
    std::vector<double> cutoff(blast_frames);
    // The cutoff starts at 5320 Hz and sinks toward 120 Hz; after 0.45 s it is near 2030 Hz.
    for (std::size_t i = 0; i < blast_frames; ++i)
        cutoff[i] = 120.0 + 5200.0 * std::exp(-static_cast<double>(i) / (0.45 * RATE));
    svf_sweep(blast, cutoff, 0.9, 0);
    apply_decay(blast, 0.004, 1.1);
    saturate(blast, 2.2);
    mix.add(blast, impact, 0.8, -0.15);
    // Fresh noise, so this second layer is not a copy of the first.
    std::vector<double> blast_r = noise(blast_frames, rng);
    svf_sweep(blast_r, cutoff, 0.9, 0);
    apply_decay(blast_r, 0.006, 1.1);
    saturate(blast_r, 2.2);
    mix.add(blast_r, impact, 0.8, 0.15);

    // The thump underneath it.
    std::vector<double> thump = sine_sweep(90.0, 28.0, 2.6, 1.0);
    saturate(thump, 1.6);
    mix.add(thump, impact, 0.9, 0.0);

    // Crackle: short bright pops scattered through the first seconds after the blast.
    for (int i = 0; i < 70; ++i) {
        // The power crowds the pops toward the blast: a draw of 0.5 becomes 0.33 and lands at
        // about 2.61 s, not 3.05 s.
        const double at = IMPACT_SEC + 0.1 + 2.6 * std::pow(rng.uniform(), 1.6);
        std::vector<double> pop = noise(static_cast<std::size_t>(0.02 * RATE), rng);
        highpass1(pop, 1500.0);
        apply_decay(pop, 0.0005, 0.008);
        mix.add(pop, static_cast<std::int64_t>(at * RATE), 0.25 * (1.0 - (at - IMPACT_SEC) / 3.0), rng.bipolar() * 0.8);
    }

    // The long rumble rolling on to the end, swelling and fading.
    const auto rumble_frames = total - static_cast<std::size_t>(impact);
    std::vector<double> rumble = noise(rumble_frames, rng);
    lowpass1(rumble, 140.0);
    lowpass1(rumble, 140.0);
    for (std::size_t i = 0; i < rumble_frames; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double swell = std::min(1.0, t / 0.6) * std::exp(-t / 2.8) * (0.8 + 0.2 * std::sin(2.0 * PI * 0.7 * t));
        // Full level until 5.55 s into the rumble, then a straight fall to zero at 6.35 s, where
        // the file ends.
        const double tail = std::max(0.0, 1.0 - std::max(0.0, t - (FINALE_SECONDS - IMPACT_SEC - 0.8)) / 0.8);
        rumble[i] *= swell * tail;
    }
    mix.add(rumble, impact, 3.0, 0.0);

    reverb(mix, 0.85, 0.4, 0.3, false);
    mix.resize(total);
    normalize(mix, -1.0);
    soft_limit(mix, 0.95);
    return write_wav(path, mix);
}

}  // namespace ability_art
