/*
 * Turns a track name into finished stereo audio. A name leads either to an entry in a static table
 * of styles, rendered as a seamless loop, or to one of two boss parts, which play once. In both
 * cases a Composer is set over a buffer already sized in whole bars, phrases are drawn, sections
 * are written layer by layer, and master sets the final level. The Composer's one random generator
 * feeds both the choice of notes and the noise inside the voices. The order of calls is therefore
 * part of the result: an extra draw early on changes what follows it.
 */
#include "music.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace audio_gen {

namespace {

// Modes as semitone steps from the tonic.
const std::vector<int> IONIAN = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> DORIAN = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> PHRYGIAN = {0, 1, 3, 5, 7, 8, 10};
const std::vector<int> LYDIAN = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> MIXOLYDIAN = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> AEOLIAN = {0, 2, 3, 5, 7, 8, 10};
// Differs from AEOLIAN only in its last step, 11 instead of 10. That gives the chord on degree 4 a
// major third: degree 4 is 7 semitones, degree 6 is 11, a distance of 4.
const std::vector<int> HARMONIC_MINOR = {0, 2, 3, 5, 7, 8, 11};

// One drum line: the instrument and a step pattern, four steps a beat ('X' loud, 'x' normal, 'o' soft).
struct DrumLine {
    // The drum also decides whether the line takes part in a fill; see drums_bar.
    Drum drum;
    std::string steps;
    double gain;
};

// How one section sounds: which layers play in it.
enum Layer : unsigned { PAD = 1, BASS = 2, ARP = 4, LEAD = 8, DRUMS = 16, COUNTER = 32, BELLS = 64 };

// Filled by position in the table below, up to and including seed, with the later fields left at
// their defaults. A new field without a default must go before min_sec, and then every entry needs
// a value in that place.
struct Style {
    double bpm;
    int beats;  // per bar
    int root;   // MIDI note of the tonic
    std::vector<int> mode;
    // Degrees count from 0, the tonic. Both lists need eight entries, because the bar number
    // modulo 8 is used as an index without a size check.
    std::vector<int> chords_a;  // scale degree of each bar's chord, eight bars
    std::vector<int> chords_b;
    Voice lead, counter, arp, pad, bass;
    std::vector<DrumLine> drums;
    // Must rise, since the gap to the next entry gives a note its length, and the last note runs
    // to the end of the bar.
    std::vector<double> bass_beats;  // beats in the bar where the bass strikes
    int arp_steps;                   // arpeggio notes per beat
    double room, wet;
    std::uint64_t seed;
    // A lower bound: render_loop rounds up to whole eight-bar sections, so tracks come out longer
    // than this.
    double min_sec = 92.0;
    // Layers for intro, A, A again, B and the closing bars.
    unsigned intro = PAD | BASS, a1 = PAD | BASS | ARP | LEAD, a2 = PAD | BASS | ARP | LEAD | DRUMS,
             b = PAD | BASS | ARP | COUNTER | DRUMS, outro = PAD | ARP;
    double lead_gain = 0.5, arp_gain = 0.22, pad_gain = 0.22, bass_gain = 0.45, counter_gain = 0.35;
    // Semitones added to the chord note, so 12 is one octave up and 24 is two.
    int lead_octave = 12, arp_octave = 12;
};

const std::map<std::string, Style>& styles() {
    // Built once, on the first call, and kept until the program ends. The references handed out,
    // including the one a Composer stores, therefore stay valid.
    static const std::map<std::string, Style> table = [] {
        std::map<std::string, Style> t;
        // Sixteen steps over four beats make each step a quarter beat: the frame drum strikes on
        // beats 0, 2 and 2.5, counting from 0, and the shaker halfway between the beats.
        const std::vector<DrumLine> soft_frame = {{Drum::Frame, "x.......o.x.....", 0.5},
                                                  {Drum::Shaker, "..o...o...o...o.", 0.25}};
        // The values follow the field order of Style: tempo, beats, root, mode, the two chord
        // lists, the voices for lead, counter, arpeggio, pad and bass, then drums, bass beats,
        // arpeggio steps, room, wet and seed.
        t["Virivov Azod"] = {84,
                             4,
                             50,
                             IONIAN,
                             {0, 4, 5, 3, 0, 3, 4, 4},
                             {5, 3, 0, 4, 5, 3, 1, 4},
                             Voice::Horn,
                             Voice::Recorder,
                             Voice::Harp,
                             Voice::Strings,
                             Voice::Bass,
                             {{Drum::Taiko, "x.......x.......", 0.45}, {Drum::Frame, "....o.......o.o.", 0.35}},
                             {0, 2},
                             2,
                             0.8,
                             0.35,
                             11};
        // The shopkeeper's tent: a jaunty market reel on marimba and plucked strings.
        t["Fortunes Grit"] = {112,
                              4,
                              57,
                              MIXOLYDIAN,
                              {0, 3, 6, 0, 0, 3, 4, 4},
                              {3, 3, 0, 6, 3, 4, 6, 4},
                              Voice::Marimba,
                              Voice::Pluck,
                              Voice::Pluck,
                              Voice::Strings,
                              Voice::Bass,
                              {{Drum::Frame, "x...o.x.x...o...", 0.45}, {Drum::Shaker, "o.o.o.o.o.o.o.o.", 0.2}},
                              {0, 1.5, 2, 3.5},
                              2,
                              0.5,
                              0.25,
                              777};
        t["grimwood_frontier"] = {96,
                                  4,
                                  62,
                                  DORIAN,
                                  {0, 6, 3, 0, 0, 6, 4, 4},
                                  {3, 0, 6, 4, 3, 2, 6, 4},
                                  Voice::Recorder,
                                  Voice::Harp,
                                  Voice::Harp,
                                  Voice::Pad,
                                  Voice::Bass,
                                  soft_frame,
                                  {0, 2.5},
                                  2,
                                  0.6,
                                  0.3,
                                  101};
        t["blackfen"] = {74,
                         4,
                         52,
                         PHRYGIAN,
                         {0, 0, 1, 0, 5, 5, 1, 6},
                         {3, 2, 1, 0, 5, 6, 1, 0},
                         Voice::Pluck,
                         Voice::Strings,
                         Voice::Pluck,
                         Voice::Pad,
                         Voice::Bass,
                         {{Drum::Tom, "x.........o.....", 0.4}, {Drum::Shaker, "......o.......o.", 0.2}},
                         {0},
                         2,
                         0.85,
                         0.45,
                         102};
        t["ironspine"] = {82,
                          4,
                          48,
                          AEOLIAN,
                          {0, 5, 2, 6, 0, 5, 6, 6},
                          {5, 2, 6, 3, 5, 3, 4, 6},
                          Voice::Horn,
                          Voice::Horn,
                          Voice::Bell,
                          Voice::Choir,
                          Voice::Bass,
                          {{Drum::Taiko, "x.......x...o...", 0.55}, {Drum::Tom, "......o.......o.", 0.3}},
                          {0, 2},
                          1,
                          0.9,
                          0.45,
                          103};
        t["ashen_marches"] = {100,
                              4,
                              53,
                              MIXOLYDIAN,
                              {0, 6, 3, 0, 0, 6, 4, 0},
                              {3, 6, 0, 4, 3, 6, 2, 4},
                              Voice::Strings,
                              Voice::Horn,
                              Voice::Pluck,
                              Voice::Pad,
                              Voice::Bass,
                              {{Drum::Frame, "x.....x...x.....", 0.5},
                               {Drum::Snare, "....o.......o...", 0.25},
                               {Drum::Shaker, "o.o.o.o.o.o.o.o.", 0.15}},
                              {0, 1.5, 2.5},
                              2,
                              0.6,
                              0.3,
                              104};
        t["blightlands"] = {90,
                            4,
                            55,
                            HARMONIC_MINOR,
                            {0, 5, 3, 4, 0, 5, 1, 4},
                            {5, 3, 0, 4, 5, 6, 1, 4},
                            Voice::Organ,
                            Voice::Marimba,
                            Voice::Marimba,
                            Voice::Pad,
                            Voice::Bass,
                            {{Drum::Frame, "x.........x.....", 0.45},
                             {Drum::Shaker, "..o...o...o...o.", 0.3},
                             {Drum::Clap, "....x.......x...", 0.2}},
                            {0, 2.5, 3.5},
                            2,
                            0.55,
                            0.3,
                            105};
        // Three beats to the bar, so the drum patterns have twelve steps. drums_bar stretches a
        // pattern over the bar whatever its length, and sixteen steps here would no longer fall on
        // quarter beats.
        t["dead_kingdom"] = {72,
                             3,
                             50,
                             HARMONIC_MINOR,
                             {0, 5, 3, 4, 0, 5, 4, 4},
                             {5, 1, 4, 0, 3, 6, 4, 4},
                             Voice::Choir,
                             Voice::Organ,
                             Voice::Bell,
                             Voice::Choir,
                             Voice::Bass,
                             {{Drum::Tom, "x...........", 0.4}, {Drum::Hat, "....o...o...", 0.15}},
                             {0},
                             1,
                             0.95,
                             0.5,
                             106};
        t["blood_coast"] = {
            112,
            3,
            52,
            DORIAN,
            {0, 6, 3, 4, 0, 6, 4, 4},
            {3, 4, 0, 6, 3, 4, 5, 4},
            Voice::Strings,
            Voice::Horn,
            Voice::Pluck,
            Voice::Strings,
            Voice::Bass,
            {{Drum::Taiko, "x.......o...", 0.5}, {Drum::Snare, "....x.......", 0.2}, {Drum::Hat, "o.o.o.o.o.o.", 0.1}},
            {0, 2},
            2,
            0.7,
            0.3,
            107};
        // A named local lets the fields after seed be set one by one, without listing all the
        // defaults in between.
        Style hell = {132,
                      4,
                      40,
                      PHRYGIAN,
                      {0, 0, 1, 0, 0, 0, 6, 5},
                      {5, 5, 1, 1, 3, 3, 1, 0},
                      Voice::Horn,
                      Voice::Strings,
                      Voice::Pluck,
                      Voice::Pad,
                      Voice::DistBass,
                      {{Drum::Kick, "x..x..x.x..x..x.", 0.8},
                       {Drum::Taiko, "....X.......X...", 0.6},
                       {Drum::Hat, "x.x.x.x.x.x.x.x.", 0.18}},
                      {0, 0.75, 1.5, 2, 2.75, 3.5},
                      4,
                      0.5,
                      0.25,
                      108};
        hell.intro = PAD | BASS | DRUMS;
        // Below the default 0.45, as in the other styles that use DistBass: that voice is
        // saturated and stays close to full level while a note is held.
        hell.bass_gain = 0.35;
        // The root is low, so the lead goes up two octaves: its tonic is 40 + 24 = 64.
        hell.lead_octave = 24;
        t["hellscar"] = hell;
        t["abyss"] = {80,
                      4,
                      45,
                      LYDIAN,
                      {0, 1, 0, 5, 0, 1, 3, 4},
                      {5, 1, 3, 0, 5, 4, 1, 0},
                      Voice::Bell,
                      Voice::Strings,
                      Voice::Marimba,
                      Voice::Pad,
                      Voice::Bass,
                      {{Drum::Tom, "x.......x.......", 0.3}, {Drum::Shaker, "....o.......o...", 0.2}},
                      {0, 3},
                      2,
                      0.95,
                      0.5,
                      109};
        Style end = {88,
                     4,
                     53,
                     LYDIAN,
                     {0, 1, 5, 4, 0, 1, 3, 4},
                     {3, 4, 5, 1, 3, 4, 1, 4},
                     Voice::Bell,
                     Voice::Choir,
                     Voice::Bell,
                     Voice::Pad,
                     Voice::Bass,
                     {{Drum::Taiko, "x...............", 0.4}, {Drum::Shaker, "..o...o...o...o.", 0.2}},
                     {0},
                     2,
                     0.95,
                     0.5,
                     110};
        end.lead_octave = 24;
        end.arp_octave = 24;
        t["end_of_the_world"] = end;
        Style descent = {70,
                         4,
                         47,
                         AEOLIAN,
                         {0, 0, 5, 5, 3, 3, 4, 4},
                         {5, 5, 1, 1, 3, 3, 6, 6},
                         Voice::Bell,
                         Voice::Choir,
                         Voice::Marimba,
                         Voice::Pad,
                         Voice::Bass,
                         {{Drum::Tom, "x.......o.......", 0.35}, {Drum::Shaker, "....o.......o...", 0.2}},
                         {0},
                         1,
                         0.95,
                         0.5,
                         201};
        t["maelstrom_descent"] = descent;
        Style deep = {96,
                      4,
                      45,
                      PHRYGIAN,
                      {0, 1, 0, 6, 0, 1, 5, 6},
                      {5, 6, 1, 0, 3, 1, 6, 0},
                      Voice::Strings,
                      Voice::Bell,
                      Voice::Pluck,
                      Voice::Pad,
                      Voice::DistBass,
                      {{Drum::Kick, "x.......x.x.....", 0.6},
                       {Drum::Snare, "....o.......o...", 0.3},
                       {Drum::Hat, "..o...o...o...o.", 0.15}},
                      {0, 1.5, 2, 3.5},
                      2,
                      0.8,
                      0.35,
                      202};
        deep.bass_gain = 0.3;
        t["maelstrom_deep"] = deep;
        Style eye = {124,
                     4,
                     43,
                     HARMONIC_MINOR,
                     {0, 5, 1, 4, 0, 5, 3, 4},
                     {5, 3, 1, 4, 5, 6, 1, 4},
                     Voice::Horn,
                     Voice::Choir,
                     Voice::Pluck,
                     Voice::Strings,
                     Voice::DistBass,
                     {{Drum::Kick, "x...x...x...x...", 0.7},
                      {Drum::Taiko, "....X.......X..x", 0.5},
                      {Drum::Hat, "x.x.x.x.x.x.x.x.", 0.15}},
                     {0, 0.5, 1.5, 2, 2.5, 3.5},
                     4,
                     0.7,
                     0.3,
                     203};
        eye.bass_gain = 0.3;
        eye.intro = PAD | BASS | DRUMS;
        t["maelstrom_eye"] = eye;
        return t;
    }();
    return table;
}

// Which of the seven degrees the scale-step index lands on, and the semitones above the tonic.
int degree_semitones(const std::vector<int>& mode, int step) {
    const int n = static_cast<int>(mode.size());
    // Integer division rounds toward zero, so negative steps are rounded down by hand. With seven
    // degrees, step -1 gives octave -1 and index 6, the last degree an octave lower; plain
    // division would give index -1.
    const int octave = step >= 0 ? step / n : -((-step + n - 1) / n);
    return mode[static_cast<std::size_t>(step - octave * n)] + 12 * octave;
}

// Holds no pitch of its own. The pitch appears when melody adds the step to the chord of the bar,
// so the same note sounds different over another chord but stays in the mode.
struct Note {
    double beat;  // from the start of the phrase
    double len;   // in beats
    int step;     // scale steps above the bar's chord root
    double vel;
};

// A two-bar motif: a rhythm from the bank and a contour that favours chord tones on strong beats.
std::vector<Note> make_motif(int beats, Rng& rng, bool answer) {
    // Each row adds up to four beats, and in the bank below to three. The beat restarts at each
    // bar, so a longer row would run into the next bar and a shorter one would leave a gap.
    static const std::vector<std::vector<double>> rhythms4 = {
        {1, 0.5, 0.5, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {1, 1, 0.5, 0.5, 1}, {2, 1, 1}, {0.75, 0.25, 1, 1, 1}};
    static const std::vector<std::vector<double>> rhythms3 = {{1, 0.5, 0.5, 1}, {2, 1}, {1, 1, 1}, {1.5, 0.5, 1}};
    const auto& bank = beats == 3 ? rhythms3 : rhythms4;
    std::vector<Note> out;
    // Where the walk starts, not the first note, because a move is applied before a note is
    // stored. An answer starts from step 4, the chord's fifth; otherwise it is the root, third or
    // fifth.
    int step = answer ? 4 : static_cast<int>(rng.pick(3)) * 2;
    for (int bar = 0; bar < 2; ++bar) {
        const auto& rhythm = bank[static_cast<std::size_t>(rng.pick(static_cast<int>(bank.size())))];
        double beat = bar * beats;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            // Whole, even beats counted from the start of the motif, so 0, 2, 4 and 6 in four-beat
            // bars. The rhythm values are multiples of a quarter and add up exactly in a double.
            const bool strong = std::fmod(beat, 1.0) < 1e-6 && (static_cast<int>(beat) % 2 == 0);
            int move = rng.pick(5) - 2;
            // Half of the standstills become a step up, which makes repeated notes rarer and gives
            // the line a slight upward pull.
            if (move == 0 && rng.uniform() < 0.5) move = 1;
            step = std::clamp(step + move, -2, 9);
            // Even steps stack thirds on the chord root: 0, 2 and 4 are root, third and fifth.
            // This comes after the clamp, so a 9 can end as 10 and the real range is -2 to 10.
            if (strong && step % 2 != 0) step += (rng.uniform() < 0.5 ? 1 : -1);
            const bool last = bar == 1 && i + 1 == rhythm.size();
            double len = rhythm[i];
            if (last) len = std::max(len, 1.0);
            // The sounding length is cut to 95 percent while the beat moves on by the full value,
            // so one note is let go just before the next begins.
            out.push_back({beat, len * 0.95, step, strong ? 0.95 : 0.75});
            beat += rhythm[i];
        }
    }
    return out;
}

struct Phrase {
    std::vector<Note> notes;  // eight bars
};

// An eight-bar phrase: motif, motif again over the next chords, an answer, and a cadence on the tonic.
Phrase make_phrase(int beats, Rng& rng) {
    const std::vector<Note> m = make_motif(beats, rng, false);
    const std::vector<Note> ans = make_motif(beats, rng, true);
    Phrase p;
    auto put = [&](const std::vector<Note>& src, int bar_offset, int shift) {
        // The notes are copied by value, so the motif stays unchanged and can be placed again.
        for (Note n : src) {
            n.beat += bar_offset * beats;
            n.step += shift;
            p.notes.push_back(n);
        }
    };
    put(m, 0, 0);
    // A shift of 1 lifts the repeat by one scale step; how many semitones that is depends on the
    // mode and the chord.
    put(m, 2, rng.uniform() < 0.5 ? 0 : 1);
    put(ans, 4, 0);
    std::vector<Note> cadence = m;
    // Step 0 is the root of the chord under the last bar, which is the key's tonic only if that
    // chord is degree 0. A motif has notes in both bars, so back() is valid.
    cadence.back().step = 0;
    // A full bar long, counted from where the note starts. In four-beat bars a last note on beat
    // 31 is held to beat 35, three beats into whatever follows.
    cadence.back().len = beats * 1.0;
    put(cadence, 6, 0);
    return p;
}

// Rounds from the absolute beat and not from the previous note, so rounding errors don't add up
// over a track.
std::int64_t frame_at(double beat, double beat_frames) {
    return static_cast<std::int64_t>(std::llround(beat * beat_frames));
}

// Turns bars, degrees and steps into notes and mixes them into the buffer. It keeps references to
// the style and the buffer, so both must outlive it, and the buffer must have its final size
// before the first note.
class Composer {
public:
    // The beat is derived from a bar of whole frames and may itself be fractional. Bar starts then
    // land exactly on multiples of bar_frames.
    Composer(const Style& s, Stereo& out, std::int64_t bar_frames, bool wrap)
        : s_(s), out_(out), beat_frames_(static_cast<double>(bar_frames) / s.beats), wrap_(wrap), rng_(s.seed) {}

    // All sound enters the buffer here. With wrap_ a tail that passes the end is added to the
    // start, which hides the seam of a loop; without it the rest is dropped.
    void place(const std::vector<double>& note, double beat, double gain, double pan) {
        const std::int64_t at = frame_at(beat, beat_frames_);
        if (wrap_)
            out_.add_wrapped(note, at, gain, pan);
        else
            out_.add(note, at, gain, pan);
    }

    int chord_root_note(int degree) const { return s_.root + degree_semitones(s_.mode, degree); }
    // The step is added to the degree before the scale lookup, so thirds come out major or minor
    // as the mode has them. In AEOLIAN, degree 5 is 8 semitones and step 2 above it is 12, a major
    // third.
    int note_in_chord(int degree, int step) const { return s_.root + degree_semitones(s_.mode, degree + step); }

    void pad_bar(int bar, int degree, double gain) {
        const double sec = s_.beats * beat_frames_ / RATE;
        // Steps 0, 2 and 4 make the triad, spread from left to right at -0.4, 0 and 0.4. Notes are
        // held 2 percent longer than the bar so that neighbouring chords overlap.
        for (int k = 0; k < 3; ++k) {
            const int midi = note_in_chord(degree, k * 2) + 12;
            place(play_note(s_.pad, midi_hz(midi), sec * 1.02, 0.8, rng_), bar * s_.beats, gain, -0.4 + 0.4 * k);
        }
    }

    void bass_bar(int bar, int degree, double gain) {
        for (std::size_t i = 0; i < s_.bass_beats.size(); ++i) {
            const double b = s_.bass_beats[i];
            const double next = i + 1 < s_.bass_beats.size() ? s_.bass_beats[i + 1] : s_.beats;
            // The third strike of each group of three plays the chord's fifth. With strikes at 0,
            // 1.5, 2 and 3.5, that is the one on beat 2.
            const int step = (i % 3 == 2) ? 4 : 0;
            const int midi = note_in_chord(degree, step) - 12;
            const double len = (next - b) * beat_frames_ / RATE * 0.9;
            place(play_note(s_.bass, midi_hz(midi), len, i == 0 ? 1.0 : 0.8, rng_), bar * s_.beats + b, gain, 0.0);
        }
    }

    void arp_bar(int bar, int degree, double gain) {
        // Scale steps above the chord root: up the triad to the octave at 7, then back down.
        static const int shape[] = {0, 2, 4, 7, 4, 2};
        const int count = s_.beats * s_.arp_steps;
        const double step_len = 1.0 / s_.arp_steps;
        for (int i = 0; i < count; ++i) {
            // Adding the bar number starts the shape one place later in each bar, so a repeated
            // chord doesn't repeat the same figure. Without the modulo the index would leave the
            // table.
            const int midi = note_in_chord(degree, shape[(i + bar) % 6]) + s_.arp_octave;
            const double len = step_len * beat_frames_ / RATE;
            // The first note of each beat is accented, and the notes alternate between left and
            // right.
            const double vel = i % s_.arp_steps == 0 ? 0.9 : 0.6;
            place(play_note(s_.arp, midi_hz(midi), len, vel, rng_), bar * s_.beats + i * step_len, gain,
                  (i % 2 ? 0.35 : -0.35));
        }
    }

    void melody(const Phrase& p, int first_bar, const std::vector<int>& chords, Voice v, int octave, double gain,
                double pan) {
        for (const Note& n : p.notes) {
            // A note takes its chord from the bar in which it starts, even if it is held into the
            // next one. Phrases reach bar 7, so chords needs eight entries here.
            const int bar = static_cast<int>(n.beat / s_.beats);
            const int degree = chords[static_cast<std::size_t>(bar % 8)];
            const int midi = note_in_chord(degree, n.step) + octave;
            const double sec = n.len * beat_frames_ / RATE;
            place(play_note(v, midi_hz(midi), sec, n.vel, rng_), first_bar * s_.beats + n.beat, gain, pan);
        }
    }

    void drums_bar(int bar, double intensity, bool fill) {
        for (const DrumLine& line : s_.drums) {
            // The step length follows from the pattern's own length, so patterns of different
            // resolution can share a bar.
            const int steps = static_cast<int>(line.steps.size());
            for (int i = 0; i < steps; ++i) {
                char c = line.steps[static_cast<std::size_t>(i)];
                // A fill replaces the last quarter of the pattern, steps 12 to 15 of sixteen or 9
                // to 11 of twelve, with hits on each step. Only snare, tom and frame drum do this;
                // a style without them plays on unchanged. The change is made to a copy of the
                // character, so the style's pattern survives.
                if (fill && i >= steps * 3 / 4 &&
                    (line.drum == Drum::Snare || line.drum == Drum::Tom || line.drum == Drum::Frame))
                    c = 'x';
                if (c == '.') continue;
                // Any character other than 'X', 'x' and '.' counts as a soft hit.
                const double vel = c == 'X' ? 1.0 : c == 'x' ? 0.8 : 0.5;
                const double beat = bar * s_.beats + static_cast<double>(i) * s_.beats / steps;
                place(play_drum(line.drum, vel * intensity, rng_), beat, line.gain, 0.0);
            }
        }
    }

    // Returned by reference so that phrases and direct drum hits continue the same sequence.
    // Working on a copy would hand out the same values twice.
    Rng& rng() { return rng_; }

private:
    const Style& s_;
    Stereo& out_;
    double beat_frames_;
    bool wrap_;
    Rng rng_;
};

void render_section(Composer& c, const Style& s, unsigned layers, int first_bar, int bars,
                    const std::vector<int>& chords, const Phrase& lead, const Phrase& counter, bool last_fill) {
    for (int i = 0; i < bars; ++i) {
        const int bar = first_bar + i;
        // The chord follows the position in the section, while the bar number gives the place in
        // the track. Each section so begins with the first chord of its list.
        const int degree = chords[static_cast<std::size_t>(i % 8)];
        if (layers & PAD) c.pad_bar(bar, degree, s.pad_gain);
        if (layers & BASS) c.bass_bar(bar, degree, s.bass_gain);
        if (layers & ARP) c.arp_bar(bar, degree, s.arp_gain);
        if (layers & DRUMS) c.drums_bar(bar, 1.0, last_fill && i == bars - 1);
    }
    // Called once per section, since a phrase covers eight bars by itself. It does not look at
    // bars, so a four-bar section with a melody layer would play on into the next one.
    if (layers & LEAD) c.melody(lead, first_bar, chords, s.lead, s.lead_octave, s.lead_gain, 0.1);
    if (layers & COUNTER) c.melody(counter, first_bar, chords, s.counter, s.lead_octave, s.counter_gain, -0.15);
}

// The order matters. Rumble goes first so that it doesn't count toward the loudness, the reverb is
// added before measuring because it carries energy, and the limiter comes last because the gain
// can push peaks over the ceiling.
void master(Stereo& a, const Style& s, bool wrap) {
    highpass1(a.l, 30);
    highpass1(a.r, 30);
    reverb(a, s.room, 0.35, s.wet, wrap);
    // About -15 dBFS RMS with the peaks held under -1 dBFS.
    double sum = 0;
    for (std::size_t i = 0; i < a.frames(); ++i) sum += a.l[i] * a.l[i] + a.r[i] * a.r[i];
    const double rms = std::sqrt(sum / std::max<double>(1.0, 2.0 * static_cast<double>(a.frames())));
    // The target is 10 to the power -0.75, about 0.178, so a mix at 0.05 RMS is raised about 3.56
    // times. The floor of 1e-9 keeps a silent buffer from dividing by zero.
    const double gain = std::pow(10.0, -15.0 / 20.0) / std::max(rms, 1e-9);
    for (std::size_t i = 0; i < a.frames(); ++i) {
        a.l[i] *= gain;
        a.r[i] *= gain;
    }
    soft_limit(a, 0.89);
}

RenderedTrack render_loop(const Style& s) {
    // Rounded to whole frames so that the loop is an exact number of bars. At 84 bpm and 48 kHz,
    // 137142.86 becomes 137143.
    const auto bar_frames = static_cast<std::int64_t>(std::llround(s.beats * 60.0 / s.bpm * RATE));
    const double bar_sec = static_cast<double>(bar_frames) / RATE;
    // Counts the eight-bar sections beyond the four opening and four closing bars. At 84 bpm a bar
    // lasts 2.857 s, 92 s are 32.2 bars, and (32.2 - 8) / 8 = 3.02 rounds up to 4: forty bars,
    // about 114 s.
    int body = static_cast<int>(std::ceil((s.min_sec / bar_sec - 8.0) / 8.0));
    // Three sections are the least that still reach the B part, which is the third.
    body = std::max(body, 3);
    const int bars = 8 + body * 8;
    RenderedTrack t;
    t.audio.resize(static_cast<std::size_t>(bars * bar_frames));
    Composer c(s, t.audio, bar_frames, true);
    const Phrase a = make_phrase(s.beats, c.rng());
    const Phrase b = make_phrase(s.beats, c.rng());
    const Phrase a_counter = make_phrase(s.beats, c.rng());
    const std::vector<int> intro_chords(s.chords_a.begin(), s.chords_a.end());
    // The melody arguments matter only if the mask has LEAD or COUNTER, so the first phrase simply
    // stands in for both.
    render_section(c, s, s.intro, 0, 4, intro_chords, a, a, false);
    // Body: A, A with drums, B, then A again as long as the track runs.
    for (int k = 0; k < body; ++k) {
        const int first = 4 + k * 8;
        // The cycle is a1, a2, B, then a2 with the counter melody. All but the first end in a
        // fill, which is heard if the drums are playing.
        const int kind = k % 4;
        if (kind == 2)
            render_section(c, s, s.b | LEAD, first, 8, s.chords_b, b, a_counter, true);
        else
            render_section(c, s, kind == 0 ? s.a1 : s.a2 | (kind == 3 ? COUNTER : 0u), first, 8, s.chords_a, a,
                           a_counter, kind != 0);
    }
    // The last four bars thin out and lead back into the opening.
    const std::vector<int> closing(s.chords_a.begin() + 4, s.chords_a.end());
    render_section(c, s, s.outro, 4 + body * 8, 4, closing, a, a, false);
    master(t.audio, s, true);
    return t;
}

// The boss music: the first part builds for twelve bars and drops at 23.2 s; the second
// stays at full strength. Neither loops: the game plays them in turn.
RenderedTrack render_boss(int part) {
    // The tempo that fits a bar of 92800 frames, 1.9333 s at 48 kHz. The notes are timed from
    // bar_frames below, so changing bpm alone would not change the speed.
    Style s = {240.0 / 1.9333333333,
               4,
               45,
               HARMONIC_MINOR,
               {0, 0, 5, 4, 0, 0, 1, 4},
               {5, 3, 1, 4, 5, 6, 1, 4},
               Voice::Horn,
               Voice::Strings,
               Voice::Pluck,
               Voice::Strings,
               Voice::DistBass,
               {{Drum::Kick, "x..x..x.x.x...x.", 0.75},
                {Drum::Taiko, "....X.......X...", 0.6},
                {Drum::Hat, "x.x.x.x.x.x.x.x.", 0.16},
                {Drum::Snare, "....x.......x.xx", 0.3}},
               {0, 0.5, 1.5, 2, 2.5, 3, 3.5},
               4,
               0.7,
               0.28,
               part == 1 ? 301u : 302u};
    s.bass_gain = 0.3;
    s.lead_octave = 12;
    const std::int64_t bar_frames = 92800;  // 23.2 s over twelve bars at 48 kHz
    const int build = part == 1 ? 12 : 0;
    const int body = 24;
    const int bars = build + body;
    RenderedTrack t;
    t.loops = false;
    // Two extra seconds after the last bar, where the final cymbal and drum can ring out.
    const std::int64_t tail = 2 * RATE;
    t.audio.resize(static_cast<std::size_t>(bars * bar_frames + tail));
    Composer c(s, t.audio, bar_frames, false);
    const Phrase a = make_phrase(s.beats, c.rng());
    const Phrase b = make_phrase(s.beats, c.rng());
    if (build > 0) {
        // Strings and slow drums rising in weight, a snare roll and a swelling noise into the drop.
        for (int bar = 0; bar < build; ++bar) {
            const int degree = s.chords_a[static_cast<std::size_t>(bar % 8)];
            c.pad_bar(bar, degree, 0.16 + 0.012 * bar);
            // From the fifth bar the bass stays on degree 0 while the pad chords move above it.
            if (bar >= 4) c.bass_bar(bar, 0, 0.15);
            c.place(play_drum(Drum::Taiko, 0.5 + 0.04 * bar, c.rng()), bar * 4.0, 0.6, 0.0);
            if (bar >= 6) c.place(play_drum(Drum::Taiko, 0.5, c.rng()), bar * 4.0 + 2.0, 0.5, 0.0);
            if (bar >= 10) {
                // Eight hits in the eleventh bar and sixteen in the twelfth. In both the velocity
                // starts again at 0.3 and climbs, to 0.825 and about 0.86.
                const int per_beat = bar == 11 ? 4 : 2;
                for (int i = 0; i < 4 * per_beat; ++i)
                    c.place(play_drum(Drum::Snare, 0.3 + 0.6 * i / (4.0 * per_beat), c.rng()),
                            bar * 4.0 + static_cast<double>(i) / per_beat, 0.35, 0.0);
            }
        }
        const auto rise_frames = static_cast<std::size_t>(4 * bar_frames);
        std::vector<double> rise = noise(rise_frames, c.rng());
        std::vector<double> cut(rise_frames);
        for (std::size_t i = 0; i < rise_frames; ++i) {
            // Runs from 0 to just under 1, and its square drives both pitch and loudness, so most
            // of the rise comes late. Halfway through, the cutoff is 1800 Hz and the level a
            // quarter.
            const double x = static_cast<double>(i) / static_cast<double>(rise_frames);
            cut[i] = 300.0 + 6000.0 * x * x;
            rise[i] *= x * x;
        }
        svf_sweep(rise, cut, 2.0, 1);
        // Four bars of noise from bar 8 end exactly where bar 12, the drop, begins.
        c.place(rise, 8 * 4.0, 0.35, 0.0);
    }
    // The drop: a cymbal and a heavy hit on the first beat, then everything at once.
    c.place(play_drum(Drum::Cymbal, 1.0, c.rng()), build * 4.0, 0.5, 0.0);
    c.place(play_drum(Drum::Taiko, 1.0, c.rng()), build * 4.0, 0.9, 0.0);
    const unsigned full = PAD | BASS | ARP | LEAD | DRUMS;
    render_section(c, s, full, build, 8, s.chords_a, a, b, true);
    // The middle section swaps the phrases: b leads over the second chord list while a becomes the
    // counter melody.
    render_section(c, s, full | COUNTER, build + 8, 8, s.chords_b, b, a, true);
    render_section(c, s, full, build + 16, 8, s.chords_a, a, b, true);
    c.place(play_drum(Drum::Cymbal, 0.8, c.rng()), bars * 4.0, 0.4, 0.0);
    c.place(play_drum(Drum::Taiko, 1.0, c.rng()), bars * 4.0, 0.8, 0.0);
    master(t.audio, s, false);
    return t;
}

}  // namespace

std::vector<std::string> track_names() {
    // The map yields the table's names in sorted order, and the two boss names come last. Those
    // are not in the table, so they must match the strings tested in render_track.
    std::vector<std::string> names;
    for (const auto& [name, style] : styles()) names.push_back(name);
    names.emplace_back("boss_phase_1");
    names.emplace_back("boss_phase_2");
    return names;
}

std::optional<RenderedTrack> render_track(const std::string& name) {
    if (name == "boss_phase_1") return render_boss(1);
    if (name == "boss_phase_2") return render_boss(2);
    const auto it = styles().find(name);
    if (it == styles().end()) return std::nullopt;
    return render_loop(it->second);
}

}  // namespace audio_gen
