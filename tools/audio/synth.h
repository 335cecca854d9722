// A small synthesiser for the game's generated sound: oscillators, noise, envelopes,
// filters, plucked strings, FM bells, drums and a reverb, all rendering into stereo buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace audio_gen {

inline constexpr int RATE = 48000;
inline constexpr double PI = 3.14159265358979323846;

// Deterministic noise and choices (xorshift64*), so every build makes the same files.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x2545F4914F6CDD1DULL) {}
    std::uint64_t next();
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return uniform() * 2.0 - 1.0; }
    int pick(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t s_;
};

// Interleaved-free stereo buffer: two channels of doubles.
struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(std::size_t frames = 0) : l(frames, 0.0), r(frames, 0.0) {}
    std::size_t frames() const { return l.size(); }
    void resize(std::size_t frames) {
        l.resize(frames, 0.0);
        r.resize(frames, 0.0);
    }
    // Adds a mono signal at a start frame with a gain and a pan (-1 left .. 1 right).
    void add(const std::vector<double>& mono, std::int64_t at, double gain, double pan);
    void add_wrapped(const std::vector<double>& mono, std::int64_t at, double gain, double pan);
};

double midi_hz(double note);

// Attack/decay/sustain/release envelope sampled at frame i of a note held for `hold` frames.
struct Adsr {
    double a = 0.01, d = 0.1, s = 0.7, r = 0.2;  // seconds, level, seconds
    double at(std::int64_t i, std::int64_t hold) const;
    std::int64_t total(std::int64_t hold) const { return hold + static_cast<std::int64_t>(r * RATE) + 1; }
};

// One-pole and state-variable filters, run in place.
void lowpass1(std::vector<double>& x, double cutoff_hz);
void highpass1(std::vector<double>& x, double cutoff_hz);
// Resonant state-variable filter; `mode` 0 low-pass, 1 band-pass, 2 high-pass.
void svf(std::vector<double>& x, double cutoff_hz, double q, int mode);
// The same with the cutoff following a curve (Hz per frame, same length as x).
void svf_sweep(std::vector<double>& x, const std::vector<double>& cutoff_hz, double q, int mode);
void saturate(std::vector<double>& x, double drive);

// Instruments: each returns a mono note of `dur` seconds (plus its release) at `hz`.
enum class Voice { Recorder, Harp, Pluck, Horn, Choir, Pad, Bell, Bass, DistBass, Organ, Strings, Marimba };
std::vector<double> play_note(Voice v, double hz, double dur, double velocity, Rng& rng);

// Drums.
enum class Drum { Kick, Snare, Hat, OpenHat, Tom, Frame, Taiko, Shaker, Clap, Cymbal };
std::vector<double> play_drum(Drum d, double velocity, Rng& rng);

// Building blocks shared with the interface cues.
std::vector<double> noise(std::size_t frames, Rng& rng);
std::vector<double> sine_sweep(double from_hz, double to_hz, double sec, double decay_sec);
// Inharmonic partials (ratio, gain, decay seconds) on a base frequency: bells, metal, glass.
struct Partial {
    double ratio, gain, decay;
};
std::vector<double> partials(double hz, const std::vector<Partial>& ps, double sec, double attack_sec = 0.001);
std::vector<double> karplus(double hz, double sec, double damping, double brightness, Rng& rng);
void apply_decay(std::vector<double>& x, double attack_sec, double decay_sec);
void mix_into(std::vector<double>& dst, const std::vector<double>& src, std::size_t at, double gain);

// Schroeder-style stereo reverb. With `wrap`, the tail folds back to the start so a loop stays seamless.
void reverb(Stereo& s, double room, double damp, double wet, bool wrap);
// Scales to a peak level (dBFS) and returns the gain used.
double normalize(Stereo& s, double peak_db);
// Soft-limits anything above the ceiling.
void soft_limit(Stereo& s, double ceiling);

}  // namespace audio_gen
