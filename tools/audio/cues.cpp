/*
 * Builds every cue from code: a table maps each name to a recipe, and a recipe layers small
 * generators (noise bursts, struck partials, sweeps, notes) into one mono buffer. The generators
 * that start from an empty buffer count on mix_into to lengthen it as layers arrive at later
 * offsets. render_cue looks the recipe up, seeds a generator from the name and take, runs the
 * recipe, then trims, fades and levels the result into stereo. The random draws all come from that
 * one generator in sequence, so adding or reordering a draw in a recipe changes what follows it in
 * the same cue.
 */
#include "cues.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace audio_gen {

namespace {

using Mono = std::vector<double>;

// Rounds down to whole samples, so a time shorter than one sample gives 0.
std::size_t frames(double sec) { return static_cast<std::size_t>(sec * RATE); }

// Filtered noise with a fast attack and an exponential fall: paper, cloth, dirt, puffs.
Mono burst(Rng& rng, double sec, double hz, double q, int mode, double attack, double decay) {
    Mono x = noise(frames(sec), rng);
    svf(x, hz, q, mode);
    apply_decay(x, attack, decay);
    return x;
}

// The jitter scales the whole offset from the start, not the gap, so later pings wander more. At a
// spacing of 0.035 the third ping lands between 59.5 and 80.5 ms, while the first is fixed at 0.
// That is why a count of 1 works with a spacing of 0.
Mono clinks(Rng& rng, int count, double base_hz, double spacing, double decay) {
    Mono out;
    for (int i = 0; i < count; ++i) {
        const double hz = base_hz * rng.range(0.92, 1.1);
        // The upper ratios are not whole multiples of the base, which gives a metallic ring
        // instead of a clear note. Higher partials also get shorter decays, so the ring dulls as
        // it fades.
        Mono ping = partials(
            hz, {{1.0, 0.8, decay}, {2.41, 0.5, decay * 0.6}, {3.86, 0.3, decay * 0.4}, {5.3, 0.15, decay * 0.3}},
            decay * 4 + 0.02);
        mix_into(out, ping, frames(i * spacing * rng.range(0.85, 1.15)), 0.6);
    }
    return out;
}

// The second and third partials are true harmonics, so unlike clinks this has a definite pitch and
// can carry a melody.
Mono chime(double hz, double decay) {
    return partials(hz, {{1.0, 1.0, decay}, {2.0, 0.3, decay * 0.6}, {3.0, 0.15, decay * 0.4}, {4.2, 0.1, decay * 0.3}},
                    decay * 3);
}

// Notes are MIDI numbers and may be fractional. The spacing is independent of the decay, so notes
// ring over each other: with 0.08 and 0.3, four bells start at 0, 0.08, 0.16 and 0.24 s and each
// lasts 0.9 s. Bell goes to chime and draws nothing from rng; other voices hand rng to play_note.
Mono arpeggio(const std::vector<double>& notes, double spacing, double decay, Voice v, Rng& rng) {
    Mono out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Mono n = v == Voice::Bell ? chime(midi_hz(notes[i]), decay) : play_note(v, midi_hz(notes[i]), decay, 0.8, rng);
        mix_into(out, n, frames(static_cast<double>(i) * spacing), 0.5);
    }
    return out;
}

// A short ringing body plus a 10 ms noise tick for the moment of contact. The tick is filtered at
// three times the body's pitch, so a 1900 Hz knock gets its tick at 5700 Hz and both move
// together.
Mono knock(Rng& rng, double hz, double decay) {
    Mono body =
        partials(hz, {{1.0, 1.0, decay}, {1.58, 0.5, decay * 0.7}, {2.7, 0.25, decay * 0.4}}, decay * 5, 0.0005);
    mix_into(body, burst(rng, 0.01, hz * 3, 1.0, 1, 0.0002, 0.002), 0, 0.6);
    return body;
}

// A sine gliding from one pitch to the other gives the weight, and noise half as long gives the
// impact. The noise stays at 500 Hz whatever the glide, so a take's pitch factor moves only the
// sine.
Mono thud(Rng& rng, double from, double to, double decay) {
    Mono x = sine_sweep(from, to, decay * 4, decay);
    mix_into(x, burst(rng, decay * 2, 500, 0.8, 0, 0.0005, decay * 0.5), 0, 0.6);
    return x;
}

Mono crack(Rng& rng, double hz, double decay) { return burst(rng, decay * 5, hz, 0.9, 2, 0.0002, decay); }

// Two motions make the growl: the filter closes from 1400 Hz towards 400 Hz over the note, and the
// level flutters 28 times a second between 0.6 and 1.4.
Mono growl(Rng& rng, double hz, double sec) {
    Mono x = play_note(Voice::DistBass, hz, sec * 0.7, 0.8, rng);
    // Sized from the note that came back, not from sec, because svf_sweep takes one cutoff per
    // sample and play_note settles the length.
    std::vector<double> cut(x.size());
    for (std::size_t i = 0; i < cut.size(); ++i)
        cut[i] = 1400.0 - 1000.0 * static_cast<double>(i) / static_cast<double>(cut.size());
    svf_sweep(x, cut, 3.0, 0);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] *= 1.0 + 0.4 * std::sin(2 * PI * 28.0 * static_cast<double>(i) / RATE);
    return x;
}

Mono squelch(Rng& rng, double sec) {
    Mono x = noise(frames(sec), rng);
    std::vector<double> cut(x.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Taking the absolute value folds the 9 Hz sine into 18 swells a second, and the
        // exponential makes each one weaker. The first peaks near 28 ms at about 1100 Hz; the
        // cutoff never drops below 300 Hz.
        cut[i] = 300 + 900 * std::abs(std::sin(2 * PI * 9 * t)) * std::exp(-t / sec);
    }
    svf_sweep(x, cut, 6.0, 1);
    apply_decay(x, 0.005, sec * 0.4);
    return x;
}

// Looser timing than clinks: at a spacing of 0.03 the second knock falls between 18 and 42 ms and
// the third between 36 and 84 ms, so neighbours can even swap places.
Mono rattle(Rng& rng, int count, double hz, double spacing) {
    Mono out;
    for (int i = 0; i < count; ++i)
        mix_into(out, knock(rng, hz * rng.range(0.8, 1.3), 0.012), frames(i * spacing * rng.range(0.6, 1.4)), 0.6);
    return out;
}

// Eight chimes a whole tone apart, each up to 0.3 of a semitone off. Rising runs go from base to
// base + 14, falling ones from base + 16 to base + 2. The starts are spread over sec but every
// chime lasts 0.36 s, so with sec at 0.3 the sound runs on to about 0.62 s.
Mono shimmer(Rng& rng, double base, double sec, bool up) {
    Mono out;
    const int count = 8;
    for (int i = 0; i < count; ++i) {
        const double note = base + (up ? i * 2.0 : (count - i) * 2.0) + rng.range(-0.3, 0.3);
        mix_into(out, chime(midi_hz(note), 0.12), frames(i * sec / count), 0.35);
    }
    return out;
}

Mono whoosh(Rng& rng, double sec, double from_hz, double to_hz) {
    Mono x = noise(frames(sec), rng);
    std::vector<double> cut(x.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const double k = static_cast<double>(i) / static_cast<double>(cut.size());
        cut[i] = from_hz + (to_hz - from_hz) * k;
    }
    svf_sweep(x, cut, 1.5, 1);
    // Half a sine wave as the envelope: silent at the start, loudest in the middle and almost
    // silent at the end, so there is no click at either edge. A layer meant to meet the loudest
    // moment belongs near half of sec.
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] *= std::sin(PI * static_cast<double>(i) / static_cast<double>(x.size()));
    return x;
}

// Takes no pitch factor, so recipes made from this alone differ between takes only in their noise.
Mono boom(Rng& rng, double sec) {
    Mono x = sine_sweep(90, 30, sec, sec * 0.35);
    Mono rumble = burst(rng, sec, 180, 0.7, 0, 0.002, sec * 0.3);
    mix_into(x, rumble, 0, 1.2);
    // Saturating after the mix lets the sine and the rumble distort each other; doing it to each
    // layer first would keep them apart.
    saturate(x, 2.0);
    return x;
}

// Notes before the last are held for 0.9 of their slot, leaving a small gap, and the last for two
// slots. With each at 0.16, four notes start at 0, 0.16, 0.32 and 0.48 s, and the last is asked to
// hold for 0.32 s.
Mono horn_call(Rng& rng, const std::vector<double>& notes, double each) {
    Mono out;
    for (std::size_t i = 0; i < notes.size(); ++i)
        mix_into(out, play_note(Voice::Horn, midi_hz(notes[i]), each * (i + 1 == notes.size() ? 2.0 : 0.9), 0.9, rng),
                 frames(static_cast<double>(i) * each), 0.5);
    return out;
}

// Each recipe gets the take's generator and a small pitch factor (1 for take 1).
using Recipe = std::function<Mono(Rng&, double)>;

// Built on the first call and shared afterwards. Where a recipe uses the pitch factor p, it
// multiplies frequencies in Hz, but MIDI notes need it as 12 * log2(p) semitones: 1.06 adds about
// 1.01 and 0.94 takes off about 1.07. Multiplying a note number by p would shift it by far more.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> r = {
        // Interface materials.
        {"parchment",
         [](Rng& g, double p) {
             Mono x = burst(g, 0.09, 3200 * p, 0.7, 1, 0.004, 0.02);
             mix_into(x, burst(g, 0.05, 5200 * p, 1.0, 1, 0.002, 0.012), frames(0.025), 0.6);
             return x;
         }},
        {"stone_light", [](Rng& g, double p) { return knock(g, 1900 * p, 0.018); }},
        {"stone_heavy",
         [](Rng& g, double p) {
             Mono x = knock(g, 700 * p, 0.03);
             mix_into(x, thud(g, 160 * p, 80, 0.04), 0, 0.7);
             return x;
         }},
        {"iron",
         [](Rng&, double p) {
             return partials(520 * p, {{1.0, 0.7, 0.09}, {2.76, 0.5, 0.06}, {4.07, 0.4, 0.05}, {6.3, 0.2, 0.03}}, 0.28,
                             0.0005);
         }},
        {"wood", [](Rng& g, double p) { return knock(g, 820 * p, 0.03); }},
        {"crystal",
         [](Rng&, double p) {
             return partials(2200 * p, {{1.0, 0.8, 0.12}, {2.32, 0.4, 0.08}, {4.1, 0.2, 0.05}}, 0.3);
         }},
        {"cloth", [](Rng& g, double p) { return burst(g, 0.14, 1400 * p, 0.6, 0, 0.03, 0.035); }},
        {"coin", [](Rng& g, double p) { return clinks(g, 2, 3100 * p, 0.045, 0.04); }},
        {"earth",
         [](Rng& g, double p) {
             Mono x = thud(g, 140 * p, 60, 0.035);
             mix_into(x, burst(g, 0.08, 900, 0.6, 0, 0.002, 0.02), 0, 0.5);
             return x;
         }},
        // Shop goods.
        {"shop_potion",
         [](Rng& g, double p) {
             Mono x;
             // Three overlapping bubbles 50 ms apart, each gliding upwards and starting higher
             // than the one before. For p = 1 the last runs from 480 to 1260 Hz.
             for (int i = 0; i < 3; ++i)
                 mix_into(x, sine_sweep(300 * p * (1 + i * 0.3), 900 * p * (1 + i * 0.2), 0.08, 0.03), frames(i * 0.05),
                          0.5);
             mix_into(x, burst(g, 0.05, 2500, 1, 1, 0.001, 0.01), 0, 0.2);
             return x;
         }},
        {"shop_crystal",
         [](Rng&, double p) {
             Mono x = chime(midi_hz(88) * p, 0.08);
             mix_into(x, chime(midi_hz(95) * p, 0.07), frames(0.04), 0.6);
             return x;
         }},
        {"shop_bomb",
         [](Rng& g, double p) {
             Mono x = burst(g, 0.12, 5000, 0.8, 2, 0.005, 0.05);
             mix_into(x, thud(g, 120 * p, 50, 0.05), frames(0.06), 1.0);
             return x;
         }},
        {"shop_nuke",
         [](Rng& g, double p) {
             Mono x = boom(g, 0.3);
             for (double& v : x) v *= 0.9;
             (void)p;
             return x;
         }},
        {"shop_coins", [](Rng& g, double p) { return clinks(g, 5, 2900 * p, 0.035, 0.035); }},
        {"shop_globe",
         [](Rng& g, double p) {
             Mono x = whoosh(g, 0.18, 2000, 6000);
             mix_into(x, chime(1760 * p, 0.06), frames(0.08), 0.6);
             return x;
         }},
        // Tower shots: a bowstring, a frost chime, a cannon and a heavy crossbow, each short and dry.
        {"arrow_pew",
         [](Rng& g, double p) {
             Mono x = karplus(196 * p, 0.18, 0.985, 0.8, g);
             // Cuts the ringing string down to a short pluck before the whoosh is added, so the
             // whoosh keeps its own envelope.
             apply_decay(x, 0.0005, 0.05);
             mix_into(x, whoosh(g, 0.09, 5500 * p, 1800 * p), frames(0.005), 0.7);
             return x;
         }},
        {"frost_bring",
         [](Rng& g, double p) {
             Mono x =
                 partials(1975 * p, {{1.0, 0.8, 0.1}, {2.76, 0.45, 0.07}, {4.3, 0.3, 0.05}, {6.1, 0.15, 0.03}}, 0.3);
             mix_into(x, chime(2960 * p, 0.06), frames(0.03), 0.5);
             mix_into(x, crack(g, 7000 * p, 0.008), 0, 0.4);
             return x;
         }},
        {"cannon_boom",
         [](Rng& g, double p) {
             Mono x = boom(g, 0.32);
             mix_into(x, sine_sweep(140 * p, 40, 0.25, 0.09), 0, 1.0);
             mix_into(x, crack(g, 1600 * p, 0.01), 0, 0.8);
             // boom has already saturated its own layers; this second, milder pass binds the added
             // sweep and crack to them.
             saturate(x, 1.5);
             return x;
         }},
        {"sniper_kapow",
         [](Rng& g, double p) {
             Mono x = crack(g, 3200 * p, 0.006);
             mix_into(x, sine_sweep(1400 * p, 180 * p, 0.16, 0.05), frames(0.004), 0.8);
             mix_into(x, karplus(98 * p, 0.14, 0.97, 0.6, g), 0, 0.6);
             mix_into(x, burst(g, 0.12, 900 * p, 0.7, 0, 0.001, 0.03), frames(0.01), 0.5);
             return x;
         }},
        // Hits.
        {"hit_arrow",
         [](Rng& g, double p) {
             Mono x = knock(g, 600 * p, 0.015);
             mix_into(x, burst(g, 0.05, 3000, 0.8, 1, 0.0005, 0.01), 0, 0.5);
             return x;
         }},
        {"hit_cannon", [](Rng& g, double p) { return thud(g, 180 * p, 45, 0.06); }},
        {"hit_frost",
         [](Rng& g, double p) {
             Mono x = crack(g, 4500 * p, 0.015);
             mix_into(x, chime(2600 * p, 0.05), 0, 0.5);
             return x;
         }},
        {"hit_sniper",
         [](Rng& g, double p) {
             Mono x = crack(g, 2500 * p, 0.012);
             mix_into(x, knock(g, 1300 * p, 0.01), 0, 0.5);
             return x;
         }},
        // Deaths.
        {"death_fall",
         [](Rng& g, double p) {
             Mono x = thud(g, 200 * p, 70, 0.05);
             mix_into(x, burst(g, 0.1, 700, 0.6, 0, 0.01, 0.03), frames(0.05), 0.4);
             return x;
         }},
        {"death_heavy", [](Rng& g, double p) { return thud(g, 110 * p, 35, 0.1); }},
        {"death_bone", [](Rng& g, double p) { return rattle(g, 5, 1500 * p, 0.03); }},
        {"death_beast", [](Rng& g, double p) { return growl(g, 70 * p, 0.3); }},
        {"death_slime",
         [](Rng& g, double p) {
             (void)p;
             return squelch(g, 0.25);
         }},
        {"death_spore", [](Rng& g, double p) { return burst(g, 0.25, 1800 * p, 0.6, 1, 0.02, 0.06); }},
        {"death_spirit",
         [](Rng&, double p) {
             Mono x = sine_sweep(900 * p, 300 * p, 0.4, 0.12);
             // A slow 11 Hz wobble between 0.4 and 1.0 of full level, a little over four swings in
             // the 0.4 s sweep.
             for (std::size_t i = 0; i < x.size(); ++i)
                 x[i] *= 0.7 + 0.3 * std::sin(2 * PI * 11 * static_cast<double>(i) / RATE);
             return x;
         }},
        {"death_stone",
         [](Rng& g, double p) {
             Mono x = rattle(g, 6, 500 * p, 0.025);
             mix_into(x, thud(g, 130 * p, 60, 0.04), 0, 0.6);
             return x;
         }},
        {"death_ice",
         [](Rng& g, double p) {
             Mono x = crack(g, 5000 * p, 0.02);
             mix_into(x, clinks(g, 4, 3600 * p, 0.02, 0.03), frames(0.01), 0.7);
             return x;
         }},
        {"death_ember",
         [](Rng& g, double p) {
             Mono x;
             // Start times are drawn at random over the first 180 ms instead of being stepped by
             // i, so the crackle has no beat.
             for (int i = 0; i < 7; ++i) mix_into(x, crack(g, 3000 * p, 0.004), frames(g.range(0, 0.18)), 0.6);
             mix_into(x, burst(g, 0.25, 1200, 0.6, 0, 0.02, 0.06), 0, 0.3);
             return x;
         }},
        // Events.
        {"wave_start",
         [](Rng& g, double p) {
             return horn_call(g, {57 + 12 * std::log2(p), 64 + 12 * std::log2(p)}, 0.18);
         }},
        {"wave_cleared",
         [](Rng& g, double p) {
             return arpeggio({72 + 12 * std::log2(p), 76, 79, 84}, 0.08, 0.3, Voice::Bell, g);
         }},
        {"boss_spawn",
         [](Rng& g, double) {
             // Two horn notes a semitone apart, with the drum landing on the first.
             Mono x = horn_call(g, {45, 46}, 0.35);
             mix_into(x, play_drum(Drum::Taiko, 1.0, g), 0, 0.8);
             return x;
         }},
        {"boss_death",
         [](Rng& g, double) {
             Mono x = boom(g, 0.8);
             // The bells wait 0.3 s, until the blast has passed its loudest part, but still start
             // inside its 0.8 s.
             mix_into(x, arpeggio({64, 67, 71, 76}, 0.1, 0.4, Voice::Bell, g), frames(0.3), 0.6);
             return x;
         }},
        {"life_lost",
         [](Rng& g, double p) {
             Mono x = thud(g, 150 * p, 60, 0.08);
             mix_into(x, play_note(Voice::Horn, midi_hz(51) * p, 0.2, 0.7, g), frames(0.02), 0.4);
             return x;
         }},
        {"base_destroyed",
         [](Rng& g, double) {
             Mono x = boom(g, 0.9);
             mix_into(x, rattle(g, 10, 600, 0.05), frames(0.1), 0.6);
             return x;
         }},
        {"tower_built",
         [](Rng& g, double p) {
             Mono x = knock(g, 700 * p, 0.03);
             // Two knocks and then a thud, at 0, 0.11 and 0.2 s, like blows setting something
             // down.
             mix_into(x, knock(g, 760 * p, 0.03), frames(0.11), 0.9);
             mix_into(x, thud(g, 150, 70, 0.04), frames(0.2), 0.6);
             return x;
         }},
        {"tower_upgraded",
         [](Rng& g, double p) {
             Mono x = shimmer(g, 76 + 12 * std::log2(p), 0.3, true);
             mix_into(x, knock(g, 900 * p, 0.02), 0, 0.5);
             return x;
         }},
        {"tower_sold",
         [](Rng& g, double p) {
             Mono x = knock(g, 650 * p, 0.025);
             mix_into(x, clinks(g, 3, 2800 * p, 0.05, 0.04), frames(0.06), 0.8);
             return x;
         }},
        {"gold_gain", [](Rng& g, double p) { return clinks(g, 1, 3400 * p, 0.0, 0.03); }},
        {"purchase_ok",
         [](Rng& g, double p) {
             Mono x = clinks(g, 3, 3000 * p, 0.04, 0.035);
             mix_into(x, chime(1318 * p, 0.15), frames(0.09), 0.6);
             return x;
         }},
        {"purchase_fail",
         [](Rng& g, double) {
             Mono x = play_note(Voice::Organ, midi_hz(50), 0.1, 0.6, g);
             // The second note is four semitones lower and starts 30 ms after the first one's 0.1
             // s is up, so the two read as separate falling tones.
             mix_into(x, play_note(Voice::Organ, midi_hz(46), 0.15, 0.6, g), frames(0.13), 1.0);
             return x;
         }},
        {"denied",
         [](Rng& g, double p) {
             Mono x = knock(g, 300 * p, 0.03);
             mix_into(x, knock(g, 260 * p, 0.03), frames(0.09), 0.9);
             return x;
         }},
        {"achievement_unlock",
         [](Rng& g, double) {
             return arpeggio({72, 76, 79, 84, 88}, 0.07, 0.5, Voice::Bell, g);
         }},
        {"milestone_claim",
         [](Rng& g, double) {
             Mono x = arpeggio({79, 84, 88}, 0.06, 0.35, Voice::Bell, g);
             mix_into(x, clinks(g, 3, 3200, 0.04, 0.035), 0, 0.5);
             return x;
         }},
        {"stage_unlock",
         [](Rng& g, double) {
             Mono x = whoosh(g, 0.35, 500, 3000);
             mix_into(x, arpeggio({74, 81, 86}, 0.08, 0.4, Voice::Bell, g), frames(0.2), 0.7);
             return x;
         }},
        {"level_won",
         [](Rng& g, double) {
             return horn_call(g, {60, 64, 67, 72}, 0.16);
         }},
        {"level_lost",
         [](Rng& g, double) {
             return horn_call(g, {60, 58, 55, 51}, 0.22);
         }},
        {"boon_applied", [](Rng& g, double p) { return shimmer(g, 80 + 12 * std::log2(p), 0.35, true); }},
        {"mutation",
         [](Rng& g, double) {
             Mono x = play_note(Voice::Organ, midi_hz(43), 0.4, 0.6, g);
             // The 7 Hz wobble is applied before the shimmer goes in, so only the organ pulses,
             // between 0.2 and 1.0 of its level.
             for (std::size_t i = 0; i < x.size(); ++i)
                 x[i] *= 0.6 + 0.4 * std::sin(2 * PI * 7 * static_cast<double>(i) / RATE);
             mix_into(x, shimmer(g, 70, 0.4, false), 0, 0.5);
             return x;
         }},
        // The interface's opening sound, played for any cue that has none of its own.
        {"ui_open",
         [](Rng& g, double) {
             Mono x = whoosh(g, 0.16, 700, 2500);
             mix_into(x, chime(1568, 0.06), frames(0.06), 0.4);
             return x;
         }},
    };
    return r;
}

}  // namespace

// Names come out sorted, since std::map keeps its keys in order; the order of the table above has
// no effect.
std::vector<std::string> cue_names() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : recipes()) names.push_back(name);
    return names;
}

// Also gives nullopt for a take below 1, which would make the index into PITCH negative. Takes
// past 3 reuse the three pitches but get new noise: take 4 has take 1's pitch and a different
// seed.
std::optional<Stereo> render_cue(const std::string& name, int take) {
    const auto it = recipes().find(name);
    if (it == recipes().end() || take < 1) return std::nullopt;
    std::uint64_t seed = 1469598103934665603ULL;
    // Mixes each byte of the name into the seed, so renaming a cue changes its sound. The cast
    // keeps the result the same whether char is signed or not, and unsigned overflow simply wraps.
    // std::hash would not do here, as its values may differ between standard libraries.
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    Rng rng(seed + static_cast<std::uint64_t>(take) * 7919);
    static const double PITCH[] = {1.0, 1.06, 0.94};
    const double p = PITCH[(take - 1) % 3];
    Mono x = it->second(rng, p);
    // Trim the silent end so the cue stays dry, then fade the last few milliseconds.
    double peak = 1e-9;
    // Starting from 1e-9 instead of 0 keeps the later division by peak valid when the recipe
    // returns silence.
    for (double v : x) peak = std::max(peak, std::abs(v));
    // Cuts the tail below 0.3 % of the peak, about 50 dB down.
    std::size_t end = x.size();
    while (end > 1 && std::abs(x[end - 1]) < peak * 0.003) --end;
    // Short cues are padded with silence to 20 ms. This also covers an empty buffer, so the fade
    // below has samples to work on.
    x.resize(std::max<std::size_t>(end, frames(0.02)), 0.0);
    const std::size_t fade = std::min<std::size_t>(x.size(), frames(0.004));
    // Runs backwards from the end: the last sample is multiplied by 0 and earlier ones by steadily
    // more, so the cut tail does not click.
    for (std::size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    Stereo s(x.size());
    // The gain brings the peak to -3 dB, about 0.708 of full scale. A recipe peaking at 2.0 gets
    // 0.354, so levels inside a recipe matter only relative to each other.
    s.add(x, 0, std::pow(10.0, -3.0 / 20.0) / peak, 0.0);
    return s;
}

}  // namespace audio_gen
