/*
 * Renders three sounds by name from noise, sine sweeps and partials, and writes a stereo buffer as
 * a 16-bit WAV. render_cave_sound hands a newly seeded generator to one builder, which layers
 * short pieces into a buffer at chosen times and ends with reverb; the result is then levelled the
 * same way for each sound. A builder's draws come from one sequence, so adding or moving one
 * changes the random parts after it.
 */
#include "cave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace audio_gen {

namespace {

std::size_t frames_for(double sec) { return static_cast<std::size_t>(sec * RATE); }

// Filtered noise with a fast attack and an exponential fall: grit, dust, scraping.
std::vector<double> burst(Rng& rng, double sec, double decay_sec, double cutoff_hz, bool high) {
    std::vector<double> x = noise(frames_for(sec), rng);
    if (high)
        highpass1(x, cutoff_hz);
    else
        lowpass1(x, cutoff_hz);
    apply_decay(x, 0.002, decay_sec);
    return x;
}

// The iron on stone: a bright metallic ring over a dull knock.
Stereo strike(Rng& rng) {
    Stereo s(frames_for(0.9));
    s.add(partials(1840, {{1.0, 1.0, 0.35}, {2.76, 0.5, 0.22}, {5.4, 0.25, 0.12}}, 0.9), 0, 0.35, 0.1);
    s.add(sine_sweep(180, 60, 0.25, 0.12), 0, 0.9, 0.0);
    s.add(burst(rng, 0.4, 0.08, 2600, true), 0, 0.5, -0.2);
    // The dull part starts 10 ms after the bright one, just behind the blow.
    s.add(burst(rng, 0.6, 0.2, 900, false), frames_for(0.01), 0.7, 0.25);
    // Grit trickling down after the blow.
    for (int i = 0; i < 10; ++i)
        s.add(burst(rng, 0.05, 0.015, 3200, true), static_cast<std::int64_t>(frames_for(rng.range(0.08, 0.6))),
              rng.range(0.08, 0.2), rng.bipolar() * 0.6);
    reverb(s, 0.55, 0.5, 0.25, false);
    return s;
}

// Lifting the pickaxe: iron scraping off the floor, a light clink, cloth.
Stereo pickup(Rng& rng) {
    Stereo s(frames_for(0.7));
    std::vector<double> scrape = noise(frames_for(0.35), rng);
    std::vector<double> sweep(scrape.size());
    // Climbs evenly from 1200 Hz toward 3600 Hz, passing 2400 Hz halfway, so the scrape brightens
    // as the iron lifts.
    for (std::size_t i = 0; i < sweep.size(); ++i) sweep[i] = 1200 + 2400 * static_cast<double>(i) / sweep.size();
    svf_sweep(scrape, sweep, 3.0, 2);
    apply_decay(scrape, 0.05, 0.2);
    s.add(scrape, 0, 0.4, -0.2);
    // Starts at 0.28 s, before the 0.35 s scrape has run out, so the clink overlaps its end.
    s.add(partials(2400, {{1.0, 1.0, 0.2}, {2.1, 0.4, 0.12}}, 0.5), static_cast<std::int64_t>(frames_for(0.28)), 0.25,
          0.2);
    s.add(burst(rng, 0.3, 0.1, 700, false), static_cast<std::int64_t>(frames_for(0.3)), 0.3, 0.0);
    reverb(s, 0.5, 0.5, 0.2, false);
    return s;
}

// The wall gives way: a deep crack, stone tumbling for a while, and a rush of air.
Stereo breakthrough(Rng& rng) {
    Stereo s(frames_for(2.6));
    s.add(sine_sweep(120, 32, 1.2, 0.6), 0, 1.0, 0.0);
    s.add(burst(rng, 0.5, 0.12, 2200, true), 0, 0.6, 0.0);
    s.add(burst(rng, 2.0, 0.9, 500, false), static_cast<std::int64_t>(frames_for(0.02)), 0.9, 0.0);
    for (int i = 0; i < 40; ++i) {
        // Shared by the thud and its grit, so both parts of a stone land together. The last can
        // start at 1.8 s and its 0.15 s thud still ends within the 2.6 s buffer.
        const double at = rng.range(0.05, 1.8);
        s.add(sine_sweep(rng.range(140, 320), rng.range(50, 90), 0.15, 0.05), static_cast<std::int64_t>(frames_for(at)),
              rng.range(0.15, 0.4), rng.bipolar() * 0.8);
        s.add(burst(rng, 0.08, 0.03, 1800, true), static_cast<std::int64_t>(frames_for(at)), rng.range(0.1, 0.25),
              rng.bipolar() * 0.8);
    }
    std::vector<double> air = noise(frames_for(2.4), rng);
    lowpass1(air, 1400);
    for (std::size_t i = 0; i < air.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Rises over 0.6 s, and max holds the exponent at zero until then. After that it falls
        // away, to about a quarter one second later.
        air[i] *= std::min(1.0, t / 0.6) * std::exp(-std::max(0.0, t - 0.6) * 1.4);
    }
    s.add(air, static_cast<std::int64_t>(frames_for(0.1)), 0.35, 0.0);
    reverb(s, 0.8, 0.4, 0.35, false);
    return s;
}

// Low byte first, as WAV requires. Masking a negative sample gives its two's complement bytes: -2
// is written as fe ff.
void put16(std::ofstream& out, std::int16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff)};
    out.write(reinterpret_cast<const char*>(b), 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff),
                                static_cast<unsigned char>((v >> 16) & 0xff),
                                static_cast<unsigned char>((v >> 24) & 0xff)};
    out.write(reinterpret_cast<const char*>(b), 4);
}

}  // namespace

std::vector<std::string> cave_sound_names() { return {"pickup", "strike", "breakthrough"}; }

std::optional<Stereo> render_cave_sound(const std::string& name) {
    // Seeded anew on each call, so a sound does not depend on which others were rendered before
    // it.
    Rng rng(0xCA7E);
    std::optional<Stereo> s;
    if (name == "pickup") s = pickup(rng);
    if (name == "strike") s = strike(rng);
    if (name == "breakthrough") s = breakthrough(rng);
    // An unknown name matched no builder and leaves s empty, so this must come before s is
    // dereferenced below.
    if (!s) return std::nullopt;
    normalize(*s, -3.0);
    soft_limit(*s, 0.97);
    return s;
}

bool write_wav(const std::string& path, const Stereo& audio) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto frames = static_cast<std::uint32_t>(audio.frames());
    // Two channels of two bytes make 4 bytes a frame: 1000 frames give 4000 bytes of samples and a
    // RIFF size of 4036.
    const std::uint32_t data_bytes = frames * 4;
    out.write("RIFF", 4);
    put32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    // A 16-byte format block: plain PCM, two channels, the sample rate, bytes per second, bytes
    // per frame and bits per sample. The 4s here and above must change together with the sample
    // format.
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, RATE);
    put32(out, RATE * 4);
    put16(out, 4);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data_bytes);
    // Clamping comes before the cast, as a louder value would not fit 16 bits. 0.5 becomes 16384.
    auto sample = [](double v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); };
    for (std::uint32_t i = 0; i < frames; ++i) {
        put16(out, sample(audio.l[i]));
        put16(out, sample(audio.r[i]));
    }
    // A failed write leaves the stream in a failed state, so one check after the loop covers the
    // writes before it.
    return static_cast<bool>(out);
}

}  // namespace audio_gen
