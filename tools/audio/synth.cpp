/*
 * Makes notes and drum hits as mono vectors of samples and mixes them into stereo. play_note and
 * play_drum pick a recipe for the instrument: a generator such as an oscillator, a plucked string,
 * a sum of partials or noise gives the raw signal, filters and envelopes shape it in place, and
 * the velocity scales the result. Stereo::add and add_wrapped then pan such a vector into the mix,
 * and reverb, normalize and soft_limit work on the whole buffer. Randomness comes from the
 * caller's Rng, so each noisy sound moves that sequence on.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio_gen {

// A xorshift generator with a multiplied output; the multiplication does not feed back into the
// state. A state of zero would stay zero for ever, because shifts and xors of zero give zero.
std::uint64_t Rng::next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1DULL;
}

// Note 69 is 440 Hz and twelve notes double the frequency, so 57 gives 220 Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {

std::int64_t frames_of(double sec) { return static_cast<std::int64_t>(sec * RATE); }

void pan_gains(double pan, double gain, double& gl, double& gr) {
    const double p = std::clamp(pan, -1.0, 1.0);
    // Maps the pan to a quarter circle, so the power of both sides together stays constant. The
    // factor of root two brings the centre back to the plain gain; a sound fully to one side gets
    // 1.414 times the gain there.
    const double angle = (p + 1.0) * PI / 4.0;
    gl = std::cos(angle) * gain * 1.41421356;
    gr = std::sin(angle) * gain * 1.41421356;
}

}  // namespace

// Adds to what is already in the buffer. Frames before the start are skipped and those after the
// end are dropped, so a note may begin at a negative position.
void Stereo::add(const std::vector<double>& mono, std::int64_t at, double gain, double pan) {
    double gl = 0, gr = 0;
    pan_gains(pan, gain, gl, gr);
    const auto n = static_cast<std::int64_t>(frames());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const std::int64_t k = at + static_cast<std::int64_t>(i);
        if (k < 0) continue;
        if (k >= n) break;
        l[static_cast<std::size_t>(k)] += mono[i] * gl;
        r[static_cast<std::size_t>(k)] += mono[i] * gr;
    }
}

void Stereo::add_wrapped(const std::vector<double>& mono, std::int64_t at, double gain, double pan) {
    double gl = 0, gr = 0;
    pan_gains(pan, gain, gl, gr);
    const auto n = static_cast<std::int64_t>(frames());
    // Without this an empty buffer would lead to a modulo by zero.
    if (n == 0) return;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // The remainder keeps the sign of a negative position, hence the correction below. In a
        // buffer of 1000 frames, sample 20 of a note placed at 990 lands on frame 10.
        std::int64_t k = (at + static_cast<std::int64_t>(i)) % n;
        if (k < 0) k += n;
        l[static_cast<std::size_t>(k)] += mono[i] * gl;
        r[static_cast<std::size_t>(k)] += mono[i] * gr;
    }
}

double Adsr::at(std::int64_t i, std::int64_t hold) const {
    const double t = static_cast<double>(i) / RATE;
    const double held = static_cast<double>(hold) / RATE;
    auto level_held = [&](double tt) {
        if (tt < a) return a > 0 ? tt / a : 1.0;
        // Reached only if d is above zero, because otherwise no time lies between a and a + d. The
        // division is therefore defined.
        if (tt < a + d) return 1.0 - (1.0 - s) * (tt - a) / d;
        return s;
    };
    if (t < held) return level_held(t);
    // The release starts from the level reached when the note is let go, not from s. A note held
    // for half its attack fades from 0.5 and so has no jump.
    const double from = level_held(held);
    const double rt = t - held;
    return rt >= r ? 0.0 : from * (1.0 - rt / r);
}

void lowpass1(std::vector<double>& x, double cutoff_hz) {
    // The exponential keeps k between 0 and 1 for any positive cutoff, so the filter can't run
    // away. At 3000 Hz and 48 kHz, k is about 0.325.
    const double k = 1.0 - std::exp(-2.0 * PI * cutoff_hz / RATE);
    double y = 0;
    for (double& v : x) v = (y += k * (v - y));
}

void highpass1(std::vector<double>& x, double cutoff_hz) {
    const double k = 1.0 - std::exp(-2.0 * PI * cutoff_hz / RATE);
    double y = 0;
    for (double& v : x) {
        // The running low-pass must take in the original sample before it is subtracted from it;
        // what remains is the high part.
        y += k * (v - y);
        v -= y;
    }
}

// Repeats the cutoff for each sample and uses the sweeping version, so the filter itself exists
// only once.
void svf(std::vector<double>& x, double cutoff_hz, double q, int mode) {
    std::vector<double> c(x.size(), cutoff_hz);
    svf_sweep(x, c, q, mode);
}

void svf_sweep(std::vector<double>& x, const std::vector<double>& cutoff_hz, double q, int mode) {
    double low = 0, band = 0;
    // A q below 0.5 is treated as 0.5, which caps the damping at 2.
    const double damp = 1.0 / std::max(0.5, q);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // A cutoff list shorter than the signal holds its last value, but it must have at least
        // one. The upper limit keeps f below 1, at about 0.93, as this form of filter becomes
        // unstable at high cutoffs.
        const double fc = std::clamp(cutoff_hz[std::min(i, cutoff_hz.size() - 1)], 20.0, RATE / 6.5);
        const double f = 2.0 * std::sin(PI * fc / RATE);
        // Each output feeds the next within the same sample: the new low goes into high, and the
        // new high into band. Reordering the three lines would change the filter.
        low += f * band;
        const double high = x[i] - low - damp * band;
        band += f * high;
        x[i] = mode == 0 ? low : mode == 1 ? band : high;
    }
}

void saturate(std::vector<double>& x, double drive) {
    // Dividing by this maps an input of 1 back to 1. Quiet parts gain the most, about 3.5 times at
    // a drive of 3.5. The drive must not be zero.
    const double norm = std::tanh(drive);
    for (double& v : x) v = std::tanh(v * drive) / norm;
}

std::vector<double> noise(std::size_t frames, Rng& rng) {
    std::vector<double> out(frames);
    for (double& v : out) v = rng.bipolar();
    return out;
}

std::vector<double> sine_sweep(double from_hz, double to_hz, double sec, double decay_sec) {
    const auto n = static_cast<std::size_t>(frames_of(sec));
    std::vector<double> out(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Glides toward to_hz with a time constant of a quarter of the length, so about 2 percent
        // of the distance is left at the end.
        const double hz = to_hz + (from_hz - to_hz) * std::exp(-t / std::max(1e-4, sec * 0.25));
        // The phase is summed step by step, so a changing pitch bends the wave without a jump in
        // it.
        phase += 2.0 * PI * hz / RATE;
        out[i] = std::sin(phase) * std::exp(-t / decay_sec);
    }
    return out;
}

std::vector<double> partials(double hz, const std::vector<Partial>& ps, double sec, double attack_sec) {
    const auto n = static_cast<std::size_t>(frames_of(sec));
    std::vector<double> out(n, 0.0);
    for (const Partial& p : ps) {
        // Partials close to or above half the sample rate would fold back as false tones, so they
        // are left out.
        if (hz * p.ratio > RATE * 0.45) continue;
        // A rotating phasor with a per-frame decay: no sin or exp per sample.
        const double w = 2.0 * PI * hz * p.ratio / RATE;
        const double c = std::cos(w), sn = std::sin(w), fall = std::exp(-1.0 / (p.decay * RATE));
        double x = 1.0, y = 0.0, amp = p.gain;
        // Stops early once the partial has faded to 1e-5, which saves work on the short, high
        // ones.
        for (std::size_t i = 0; i < n && amp > 1e-5; ++i) {
            out[i] += amp * y;
            // Both new coordinates need the old x, so it is overwritten last.
            const double nx = x * c - y * sn;
            y = x * sn + y * c;
            x = nx;
            amp *= fall;
        }
    }
    // The huge decay time leaves the level alone; only the attack ramp has an effect, as the
    // partials fade by themselves.
    apply_decay(out, attack_sec, 1e9);
    return out;
}

std::vector<double> karplus(double hz, double sec, double damping, double brightness, Rng& rng) {
    const auto n = static_cast<std::size_t>(frames_of(sec));
    // The delay line holds one cycle of the tone, 109 samples for 440 Hz at 48 kHz. Whole samples
    // make high notes slightly less exact in pitch, and the minimum of 2 keeps the line from being
    // empty.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(RATE / hz));
    std::vector<double> line(period);
    for (double& v : line) v = rng.bipolar();
    // Soften the excitation for darker strings.
    for (int pass = 0; pass < static_cast<int>((1.0 - brightness) * 6); ++pass)
        for (std::size_t i = 1; i < period; ++i) line[i] = 0.5 * (line[i] + line[i - 1]);
    std::vector<double> out(n);
    std::size_t idx = 0;
    double prev = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double cur = line[idx];
        out[i] = cur;
        // Averaging neighbouring samples on each trip round the line dulls the high overtones
        // first, as in a real string. A damping above 1 would let low tones grow instead of fade.
        line[idx] = damping * 0.5 * (cur + prev);
        prev = cur;
        idx = (idx + 1) % period;
    }
    return out;
}

void apply_decay(std::vector<double>& x, double attack_sec, double decay_sec) {
    // At least one frame, which avoids a division by zero when there is no attack. The first
    // sample still comes out as zero.
    const double an = std::max(1.0, attack_sec * RATE);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double a = std::min(1.0, static_cast<double>(i) / an);
        x[i] *= a * std::exp(-t / decay_sec);
    }
}

void mix_into(std::vector<double>& dst, const std::vector<double>& src, std::size_t at, double gain) {
    // Grows the target if the layer reaches past its end, so no layer is cut short.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0);
    for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

namespace {

// PolyBLEP correction for the jumps of a saw or square, with t the phase in 0..1.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

std::vector<double> oscillator_note(double hz, double dur, const Adsr& env, double vibrato_hz, double vibrato_depth,
                                    int shape, double detune_cents, int unison) {
    const std::int64_t hold = frames_of(dur);
    const auto n = static_cast<std::size_t>(env.total(hold));
    std::vector<double> out(n, 0.0);
    for (int u = 0; u < unison; ++u) {
        // Spreads the voices evenly from -1 to 1, so three voices sit at -1, 0 and 1 times the
        // detuning. A single voice is handled apart, as unison - 1 would be zero.
        const double spread = unison > 1 ? (static_cast<double>(u) / (unison - 1) - 0.5) * 2.0 : 0.0;
        const double f = hz * std::pow(2.0, spread * detune_cents / 1200.0);
        // Different starting phases keep the voices from beginning in step as one louder wave.
        double t = std::fmod(u * 0.37, 1.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double sec = static_cast<double>(i) / RATE;
            // The vibrato fades in over the first 0.3 s, so a note starts steady.
            const double vib = 1.0 + vibrato_depth * std::sin(2.0 * PI * vibrato_hz * sec) * std::min(1.0, sec / 0.3);
            const double dt = f * vib / RATE;
            t += dt;
            if (t >= 1.0) t -= 1.0;
            const double ph = 2.0 * PI * t;
            double v = 0;
            switch (shape) {
                case 0:
                    v = std::sin(ph);
                    break;
                case 1:
                    // The saw falls from 1 to -1 at the wrap, so the correction is subtracted.
                    v = (2.0 * t - 1.0 - blep(t, dt)) * 0.5;
                    break;
                case 2: {
                    double sq = t < 0.5 ? 1.0 : -1.0;
                    sq += blep(t, dt);
                    // The square also falls half a cycle later, which needs a second correction
                    // with the opposite sign.
                    sq -= blep(std::fmod(t + 0.5, 1.0), dt);
                    v = sq * 0.4;
                    break;
                }
                default:
                    v = std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.3 * std::sin(3 * ph) + 0.2 * std::sin(4 * ph);
            }
            out[i] += v / unison;
        }
    }
    // One envelope over the sum of the voices, applied before any filter or saturation that the
    // caller adds.
    for (std::size_t i = 0; i < n; ++i) out[i] *= env.at(static_cast<std::int64_t>(i), hold);
    return out;
}

}  // namespace

// The result can be longer than dur: Harp adds 1.2 s and Bell 2 s to ring, so successive notes
// overlap in the mix. Velocity is a plain gain at the end, except that Horn also uses it for
// brightness.
std::vector<double> play_note(Voice v, double hz, double dur, double velocity, Rng& rng) {
    std::vector<double> out;
    switch (v) {
        case Voice::Recorder: {
            out = oscillator_note(hz, dur, {0.04, 0.1, 0.8, 0.08}, 5.0, 0.004, 0, 0, 1);
            std::vector<double> breath = noise(out.size(), rng);
            svf(breath, hz * 2.0, 3.0, 1);
            // The middle term equals 2x times the root of 1 - x squared, which adds odd overtones;
            // the clamp keeps asin within its range. The breath is scaled by the tone's own level,
            // so it fades with the note.
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = out[i] * 0.9 + 0.2 * std::sin(2 * std::asin(std::clamp(out[i], -1.0, 1.0))) +
                         breath[i] * 0.08 * std::abs(out[i]);
            break;
        }
        case Voice::Harp: {
            out = karplus(hz, dur + 1.2, 0.996, 0.55, rng);
            apply_decay(out, 0.002, 1.6);
            break;
        }
        case Voice::Pluck: {
            // Damping acts once per trip round the line, so small differences count. At 220 Hz, a
            // second leaves about 41 percent with the Harp's 0.996 but under 4 percent with 0.985,
            // before the other losses.
            out = karplus(hz, dur + 0.5, 0.985, 0.8, rng);
            apply_decay(out, 0.001, 0.5);
            break;
        }
        case Voice::Horn: {
            out = oscillator_note(hz, dur, {0.09, 0.2, 0.75, 0.25}, 4.5, 0.003, 1, 6, 2);
            std::vector<double> cut(out.size());
            // The cutoff opens over the first 0.15 s, from 1.5 times the pitch to 4 times at full
            // velocity. Softer notes open less and stay darker.
            for (std::size_t i = 0; i < cut.size(); ++i)
                cut[i] = hz * (1.5 + 2.5 * std::min(1.0, static_cast<double>(i) / (0.15 * RATE)) * velocity);
            svf_sweep(out, cut, 0.9, 0);
            break;
        }
        case Voice::Choir: {
            out = oscillator_note(hz, dur, {0.5, 0.3, 0.85, 0.9}, 5.5, 0.005, 1, 14, 3);
            // Two copies go through narrow bands at fixed frequencies, whatever the note. Such
            // fixed peaks are what makes a vowel; a little of the unfiltered tone is kept.
            std::vector<double> a = out, o = out;
            svf(a, 800, 4.0, 1);
            svf(o, 1150, 5.0, 1);
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] * 0.9 + o[i] * 0.6 + out[i] * 0.05;
            break;
        }
        case Voice::Pad: {
            out = oscillator_note(hz, dur, {0.9, 0.5, 0.8, 1.5}, 0.3, 0.002, 1, 12, 3);
            // Two passes make the slope twice as steep as one. The cutoff follows the pitch up to
            // 600 Hz and then stays at 2400.
            lowpass1(out, std::min(2400.0, hz * 4));
            lowpass1(out, std::min(2400.0, hz * 4));
            break;
        }
        case Voice::Bell: {
            // The upper ratios are not whole numbers, which gives the metallic sound, and the
            // higher partials die away sooner.
            out =
                partials(hz, {{1.0, 1.0, 1.8}, {2.0, 0.4, 1.0}, {2.76, 0.35, 0.7}, {5.4, 0.2, 0.35}, {8.93, 0.1, 0.2}},
                         dur + 2.0, 0.002);
            break;
        }
        case Voice::Bass: {
            out = oscillator_note(hz, dur, {0.01, 0.15, 0.7, 0.08}, 0, 0, 1, 0, 1);
            lowpass1(out, hz * 3.5);
            // A sine at the same pitch supports the bottom of the filtered saw. It has the same
            // duration and envelope, so both vectors are equally long for the loop below.
            std::vector<double> sub = oscillator_note(hz, dur, {0.01, 0.15, 0.7, 0.08}, 0, 0, 0, 0, 1);
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = out[i] * 0.6 + sub[i] * 0.7;
            break;
        }
        case Voice::DistBass: {
            out = oscillator_note(hz, dur, {0.005, 0.1, 0.8, 0.06}, 0, 0, 1, 10, 2);
            // Saturating before filtering lets the low-pass tame the overtones that the distortion
            // creates.
            saturate(out, 3.5);
            svf(out, 900, 1.2, 0);
            break;
        }
        case Voice::Organ: {
            out = oscillator_note(hz, dur, {0.03, 0.1, 0.9, 0.15}, 6.0, 0.002, 3, 0, 1);
            lowpass1(out, 3000);
            break;
        }
        case Voice::Strings: {
            out = oscillator_note(hz, dur, {0.25, 0.3, 0.85, 0.5}, 5.2, 0.004, 1, 9, 3);
            lowpass1(out, std::min(3500.0, hz * 5));
            break;
        }
        case Voice::Marimba: {
            out = partials(hz, {{1.0, 1.0, 0.45}, {3.93, 0.25, 0.08}, {9.2, 0.06, 0.03}}, dur + 0.6, 0.001);
            break;
        }
    }
    for (double& x : out) x *= velocity;
    return out;
}

// A hit has a fixed length set by the drum. Velocity is applied after any saturation, so a softer
// hit is quieter but has the same tone.
std::vector<double> play_drum(Drum d, double velocity, Rng& rng) {
    std::vector<double> out;
    switch (d) {
        case Drum::Kick: {
            out = sine_sweep(160, 45, 0.45, 0.18);
            // 240 frames are 5 ms at 48 kHz, just enough for the snap of the beater.
            std::vector<double> click = noise(240, rng);
            lowpass1(click, 3000);
            apply_decay(click, 0.0, 0.004);
            mix_into(out, click, 0, 0.25);
            break;
        }
        case Drum::Snare: {
            out = noise(static_cast<std::size_t>(0.25 * RATE), rng);
            svf(out, 2500, 0.8, 1);
            apply_decay(out, 0.001, 0.06);
            mix_into(out, sine_sweep(260, 180, 0.15, 0.05), 0, 0.6);
            break;
        }
        case Drum::Hat: {
            out = noise(static_cast<std::size_t>(0.08 * RATE), rng);
            highpass1(out, 7000);
            apply_decay(out, 0.0005, 0.018);
            for (double& x : out) x *= 1.6;
            break;
        }
        case Drum::OpenHat: {
            out = noise(static_cast<std::size_t>(0.35 * RATE), rng);
            highpass1(out, 6500);
            apply_decay(out, 0.001, 0.12);
            break;
        }
        case Drum::Tom: {
            out = sine_sweep(180, 110, 0.5, 0.2);
            break;
        }
        case Drum::Frame: {
            out = sine_sweep(140, 95, 0.35, 0.12);
            std::vector<double> skin = noise(static_cast<std::size_t>(0.12 * RATE), rng);
            svf(skin, 900, 1.5, 1);
            apply_decay(skin, 0.001, 0.03);
            mix_into(out, skin, 0, 0.5);
            break;
        }
        case Drum::Taiko: {
            out = sine_sweep(110, 55, 0.9, 0.35);
            std::vector<double> skin = noise(static_cast<std::size_t>(0.3 * RATE), rng);
            // A low-pass, where the frame drum has a band-pass, so the noise adds weight and less
            // slap.
            svf(skin, 400, 1.0, 0);
            apply_decay(skin, 0.001, 0.08);
            mix_into(out, skin, 0, 0.9);
            saturate(out, 1.8);
            break;
        }
        case Drum::Shaker: {
            out = noise(static_cast<std::size_t>(0.09 * RATE), rng);
            svf(out, 6000, 1.2, 1);
            apply_decay(out, 0.015, 0.025);
            break;
        }
        case Drum::Clap: {
            out.assign(static_cast<std::size_t>(0.25 * RATE), 0.0);
            for (int k = 0; k < 3; ++k) {
                std::vector<double> burst = noise(static_cast<std::size_t>(0.2 * RATE), rng);
                svf(burst, 1500, 1.0, 1);
                // Two short bursts and a longer third one, 11 ms apart, imitate several hands. The
                // last starts at frame 1056 and ends at 10656, inside the 12000 frames set aside.
                apply_decay(burst, 0.0005, k == 2 ? 0.06 : 0.008);
                mix_into(out, burst, static_cast<std::size_t>(k * 0.011 * RATE), 1.0);
            }
            break;
        }
        case Drum::Cymbal: {
            out = noise(static_cast<std::size_t>(2.0 * RATE), rng);
            highpass1(out, 4000);
            apply_decay(out, 0.002, 0.7);
            break;
        }
    }
    for (double& x : out) x *= velocity;
    return out;
}

void reverb(Stereo& s, double room, double damp, double wet, bool wrap) {
    const std::size_t n = s.frames();
    if (n == 0) return;
    static constexpr std::array<int, 4> COMB = {1557, 1617, 1491, 1422};
    static constexpr std::array<int, 2> ALLPASS = {556, 441};
    // Stays between 0.7 and 0.98. At 1 or more the echoes would not die away.
    const double feedback = 0.7 + 0.28 * std::clamp(room, 0.0, 1.0);
    // A tail long enough to decay below hearing, folded back to the start when wrapping.
    const std::size_t tail = wrap ? std::min<std::size_t>(n, static_cast<std::size_t>(RATE * 4)) : 0;
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<double>& x = ch == 0 ? s.l : s.r;
        // The right channel's delays are 23 frames longer, so the two sides differ and the room
        // sounds wide.
        const int spread = ch == 0 ? 0 : 23;
        // The silence added at the end lets the echoes ring on after the music, to be folded onto
        // the start below.
        std::vector<double> in(n + tail, 0.0);
        std::copy(x.begin(), x.end(), in.begin());
        std::vector<double> acc(n + tail, 0.0);
        for (int c : COMB) {
            std::vector<double> buf(static_cast<std::size_t>(c + spread), 0.0);
            std::size_t idx = 0;
            double store = 0;
            for (std::size_t i = 0; i < in.size(); ++i) {
                const double out = buf[idx];
                // A low-pass inside the loop: each round trip loses more of the highs, and a
                // larger damp makes the tail darker.
                store = out * (1.0 - damp) + store * damp;
                buf[idx] = in[i] + store * feedback;
                acc[i] += out;
                idx = (idx + 1) % buf.size();
            }
        }
        for (int a : ALLPASS) {
            std::vector<double> buf(static_cast<std::size_t>(a + spread), 0.0);
            std::size_t idx = 0;
            for (double& v : acc) {
                const double b = buf[idx];
                buf[idx] = v + b * 0.5;
                v = b - v;
                idx = (idx + 1) % buf.size();
            }
        }
        // The dry signal stays at full level and the echoes are added to it; 0.25 averages the
        // four combs.
        for (std::size_t i = 0; i < n; ++i) x[i] += acc[i] * wet * 0.25;
        for (std::size_t i = 0; i < tail; ++i) x[i] += acc[n + i] * wet * 0.25;
    }
}

double normalize(Stereo& s, double peak_db) {
    // The tiny starting value keeps silence from dividing by zero. Both channels share one peak
    // and one gain, so the balance between them is kept.
    double peak = 1e-9;
    for (std::size_t i = 0; i < s.frames(); ++i) peak = std::max({peak, std::abs(s.l[i]), std::abs(s.r[i])});
    const double gain = std::pow(10.0, peak_db / 20.0) / peak;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        s.l[i] *= gain;
        s.r[i] *= gain;
    }
    return gain;
}

// Leaves samples up to 80 percent of the ceiling untouched and bends the rest toward it without
// passing it. With a ceiling of 0.89 the bend starts at 0.712, and a sample of 1.0 comes out at
// about 0.877. The curve starts with slope 1, so there is no corner.
void soft_limit(Stereo& s, double ceiling) {
    auto lim = [ceiling](double v) {
        const double a = std::abs(v);
        if (a <= ceiling * 0.8) return v;
        const double knee = ceiling * 0.8;
        const double over = (a - knee) / (ceiling - knee);
        const double shaped = knee + (ceiling - knee) * std::tanh(over);
        return v < 0 ? -shaped : shaped;
    };
    for (std::size_t i = 0; i < s.frames(); ++i) {
        s.l[i] = lim(s.l[i]);
        s.r[i] = lim(s.r[i]);
    }
}

}  // namespace audio_gen
