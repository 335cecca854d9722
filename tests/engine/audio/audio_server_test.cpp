/*
 * Checks the mixer by rendering blocks by hand and measuring them; only the last test lets an SDL
 * device pull the sound. A voice starts on a named bus, passes through that bus and its sends to
 * Master, and is soft-clipped at the end. Each test builds its own server, so bus settings, meters
 * and voice slots do not carry over. Positions and durations advance only as frames are mixed,
 * which makes the hand-rendered tests independent of real time.
 */
#include "engine/audio/audio_server.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_fixtures.h"
#include "engine/core/log.h"

using namespace engine;
using test_support::channel_peak;
using test_support::sine_stereo;

namespace {

constexpr int RATE = AudioServer::MIX_RATE;

// The source rate is a parameter so that streams can differ from the mix rate. The frame count
// follows it, so the sound lasts the same number of seconds at any rate.
AudioStream sine(double amplitude, double seconds = 1.0, int rate = RATE, double freq = 440.0) {
    return AudioStream::from_pcm(sine_stereo(freq, amplitude, rate, static_cast<int>(seconds * rate)), rate, "sine");
}

// Counts sign changes on the left channel, two for each cycle of a sine. Zero counts as positive,
// so the run -0.1, 0, 0.1 is one crossing and not two. The frame range excludes `to`, which must
// not exceed the number of frames in the buffer.
int zero_crossings(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((stereo[2 * (i - 1)] < 0.0f) != (stereo[2 * i] < 0.0f)) ++n;
    return n;
}

}  // namespace

// Gains multiply along the sends: -6.02 dB is about 0.5, two such buses in a row give 0.25, and
// -20 dB gives 0.1. The master case also fixes an order: the volume applies before the soft clip.
// Clipping the full-scale sine first would bend it to about 0.95 and leave about 0.475 instead of
// 0.5.
TEST(AudioServerTest, BusVolumesScaleTheSignalOnItsWayToTheOutput) {
    struct Setting {
        const char* bus;
        double db;
        bool mute;
    };
    struct Case {
        const char* what;
        const char* play_on;
        std::vector<Setting> settings;
        double peak;
    };
    const Case cases[] = {
        {"-6.02 dB halves", "SFX", {{"SFX", -6.02, false}}, 0.5},
        {"master -6.02 dB halves", "SFX", {{"Master", -6.02, false}}, 0.5},
        {"music passes through the duck bus", "Music", {{"Music", -6.02, false}, {"MusicDuck", -6.02, false}}, 0.25},
        {"the duck bus alone lowers music", "Music", {{"MusicDuck", -6.02, false}}, 0.5},
        {"the duck bus leaves sound effects alone", "SFX", {{"MusicDuck", -20.0, false}, {"SFX", -6.02, false}}, 0.5},
        {"mute silences", "SFX", {{"SFX", 0.0, true}}, 0.0},
        {"a muted parent silences", "Music", {{"MusicDuck", 0.0, true}}, 0.0},
        {"-80 dB is silence", "SFX", {{"SFX", -80.0, false}}, 0.0},
        {"below -80 dB is silence", "SFX", {{"SFX", -200.0, false}}, 0.0},
        {"-20 dB", "SFX", {{"SFX", -20.0, false}}, 0.1},
    };
    const AudioStream tone = sine(1.0);  // a 0 dB sine
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioServer server{test_support::music_and_effects_layout()};
        for (const Setting& s : c.settings) {
            // Levels are set before the voice starts, since the peak covers the whole block and
            // would catch any louder moment before a change.
            ASSERT_TRUE(server.set_bus_volume_db(s.bus, s.db));
            ASSERT_TRUE(server.set_bus_mute(s.bus, s.mute));
        }
        ASSERT_TRUE(server.start_voice(tone, c.play_on, 0.0, {}).valid());
        const auto out = server.render_frames(RATE / 4);
        EXPECT_NEAR(channel_peak(out, 0), c.peak, 2e-3);
        EXPECT_NEAR(channel_peak(out, 1), c.peak, 2e-3);
    }
}

TEST(AudioServerTest, PeakMeterReadsTheBusLevelPerSideAndDecaysAfterwards) {
    AudioServer server{test_support::music_and_effects_layout()};
    VoiceParams left_only;
    // Full left leaves the right side with no signal, so one voice tests both sides of the meter.
    // The left keeps its full 0.5, which is -6.02 dB.
    left_only.pan = -1.0;
    const VoiceId v = server.start_voice(sine(0.5), "SFX", 0.0, left_only);
    server.render_frames(RATE / 10);
    const StereoPeak playing = server.bus_peak("SFX");
    EXPECT_NEAR(playing.left_db, -6.02, 0.05);
    EXPECT_DOUBLE_EQ(playing.right_db, SILENCE_DB);
    EXPECT_NEAR(server.bus_peak("Master").left_db, -6.02, 0.05);
    EXPECT_DOUBLE_EQ(server.bus_peak("Music").left_db, SILENCE_DB) << "nothing plays on Music";
    // The second argument is a threshold in decibels: a level of -6.02 passes -20 but not -3. An
    // unknown bus simply counts as not audible.
    EXPECT_TRUE(server.is_bus_audible("SFX", -20.0));
    EXPECT_FALSE(server.is_bus_audible("SFX", -3.0));
    EXPECT_FALSE(server.is_bus_audible("Music"));
    EXPECT_FALSE(server.is_bus_audible("NoSuchBus"));

    server.set_bus_volume_db("SFX", -12.0);
    // The meter falls gradually, so it needs these 0.2 s to come down from -6 dB to the new level
    // of about -18 dB.
    server.render_frames(RATE / 5);
    EXPECT_NEAR(server.bus_peak("SFX").left_db, -18.06, 0.1) << "the meter reads after the bus volume";

    server.stop_voice(v);
    server.render_frames(RATE / 4);
    // From about -18 dB, the bounds after a quarter second allow a steady fall of roughly 48 to
    // 168 dB a second. A further second must bring the meter to exactly SILENCE_DB, not just near
    // it.
    const double after_quarter = server.bus_peak("SFX").left_db;
    EXPECT_LT(after_quarter, -30.0);
    EXPECT_GT(after_quarter, -60.0) << "the meter falls gradually, not at once";
    server.render_frames(RATE);
    EXPECT_DOUBLE_EQ(server.bus_peak("SFX").left_db, SILENCE_DB);
    EXPECT_FALSE(server.is_bus_audible("SFX"));
}

// Follows a bus through its life while a voice plays on it. Its own meter shows -6.02 dB, the
// voice alone, because the SFX volume applies only further down the line. After removal the peak
// must stay at 0.25: a voice moved straight to Master would skip the SFX volume and rise to 0.5.
TEST(AudioServerTest, RuntimeBusFeedsItsTargetAndCanBeRemovedWhilePlaying) {
    AudioServer server{test_support::music_and_effects_layout()};
    ASSERT_TRUE(server.add_bus("TarnwickFarewell_7", "SFX"));
    EXPECT_FALSE(server.add_bus("TarnwickFarewell_7", "SFX")) << "names are unique";
    EXPECT_FALSE(server.add_bus("", "SFX"));
    EXPECT_EQ(server.bus_send("TarnwickFarewell_7"), "SFX");
    server.set_bus_volume_db("SFX", -6.02);
    const VoiceId v = server.start_voice(sine(0.5), "TarnwickFarewell_7", 0.0, {});
    auto out = server.render_frames(RATE / 10);
    EXPECT_NEAR(channel_peak(out, 0), 0.25, 2e-3) << "the effects volume governs the new bus";
    EXPECT_NEAR(server.bus_peak("TarnwickFarewell_7").max_db(), -6.02, 0.05) << "the bus carries that voice alone";

    ASSERT_TRUE(server.remove_bus("TarnwickFarewell_7"));
    EXPECT_FALSE(server.has_bus("TarnwickFarewell_7"));
    EXPECT_FALSE(server.remove_bus("TarnwickFarewell_7"));
    // Master is where the other buses end, so it cannot be removed.
    EXPECT_FALSE(server.remove_bus("Master"));
    EXPECT_EQ(server.bus_names(), (std::vector<std::string>{"Master", "Music", "MusicDuck", "SFX"}));
    out = server.render_frames(RATE / 10);
    EXPECT_TRUE(server.voice_active(v));
    EXPECT_NEAR(channel_peak(out, 0), 0.25, 2e-3) << "its voice goes on through SFX";

    // A bus made again in the freed slot starts with a clean meter.
    ASSERT_TRUE(server.add_bus("Other", "Master"));
    EXPECT_DOUBLE_EQ(server.bus_peak("Other").max_db(), SILENCE_DB);
}

// Music already sends to MusicDuck, so the reverse send would close a circle, and a bus sending to
// itself is the shortest circle. Master takes no send at all, and a target must exist. SFX may
// join MusicDuck because that path still ends at Master.
TEST(AudioServerTest, SendsThatWouldLoopAreRefused) {
    AudioServer server{test_support::music_and_effects_layout()};
    EXPECT_FALSE(server.set_bus_send("MusicDuck", "Music"));
    EXPECT_FALSE(server.set_bus_send("Music", "Music"));
    EXPECT_FALSE(server.set_bus_send("Master", "SFX"));
    EXPECT_FALSE(server.set_bus_send("SFX", "Nowhere"));
    EXPECT_TRUE(server.set_bus_send("SFX", "MusicDuck"));
    EXPECT_EQ(server.bus_send("SFX"), "MusicDuck");
    // The refused call at the top must have left this send as it was.
    EXPECT_EQ(server.bus_send("MusicDuck"), "Master");
}

TEST(AudioServerTest, LayoutFromTextResolvesSendsAndSkipsBadEntries) {
    // The capture has to exist before parsing, because warnings are counted over both parsing and
    // loading.
    log::Capture logs;
    const auto layout = BusLayout::parse(R"({"version": 1, "buses": [
        {"name": "Music", "send": "MusicDuck", "volume_db": -3},
        {"name": "MusicDuck"},
        {"name": "SFX", "mute": true},
        {"name": "Voices", "send": "Nowhere"},
        {"name": "Loop", "send": "Loop"},
        {"volume_db": 2},
        {"name": "Music", "send": "Master"},
        {"name": "Master", "volume_db": -1.5}
    ]})");
    ASSERT_TRUE(layout.has_value());
    AudioServer server;
    EXPECT_EQ(server.bus_names(), (std::vector<std::string>{"Master"})) << "the runtime names no bus of a game's";
    server.load_layout(*layout);
    // Master comes first though the text lists it last: its entry adjusts the bus that is already
    // there. The entry without a name adds nothing, and neither does the second Music, whose first
    // entry keeps its send and volume.
    EXPECT_EQ(server.bus_names(), (std::vector<std::string>{"Master", "Music", "MusicDuck", "SFX", "Voices", "Loop"}));
    EXPECT_EQ(server.bus_send("Music"), "MusicDuck") << "a send may name a bus listed later";
    EXPECT_DOUBLE_EQ(server.bus_volume_db("Music"), -3.0);
    EXPECT_DOUBLE_EQ(server.bus_volume_db("Master"), -1.5);
    EXPECT_TRUE(server.is_bus_mute("SFX"));
    EXPECT_EQ(server.bus_send("Voices"), "Master");
    EXPECT_EQ(server.bus_send("Loop"), "Master");
    // At least one warning for each of the four bad entries: the unknown send, the send to itself,
    // the missing name and the repeated name.
    EXPECT_GE(logs.warning_count(), 4u);

    EXPECT_FALSE(BusLayout::parse("{not json").has_value());
    EXPECT_FALSE(BusLayout::parse(R"({"buses": 3})").has_value());
}

// One second of source must last 1 / pitch seconds whatever its rate: at pitch 0.5 it fills two
// seconds and the 1 kHz tone is heard at 500 Hz, with 1000 crossings a second. Speed is measured
// by crossings, and the end by a loud stretch just before it and silence just after.
TEST(AudioServerTest, AnySourceRateAndPitchPlaysAtTheRightSpeed) {
    struct Case {
        int rate;
        double pitch;
    };
    const Case cases[] = {{48000, 1.0}, {44100, 1.0}, {22050, 1.0}, {96000, 1.0}, {48000, 2.0}, {44100, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz at pitch " << c.pitch);
        AudioServer server{test_support::music_and_effects_layout()};
        VoiceParams p;
        p.pitch_scale = c.pitch;
        const VoiceId v = server.start_voice(sine(0.5, 1.0, c.rate, 1000.0), "SFX", 0.0, p);
        const int expected_frames = static_cast<int>(RATE / c.pitch);
        // A tenth of a second more than the sound needs, so that its end falls inside the buffer.
        const auto out = server.render_frames(expected_frames + RATE / 10);
        // A 1 kHz sine crosses zero 2000 times a second of its own time.
        const int crossings = zero_crossings(out, 100, static_cast<std::size_t>(expected_frames - 100));
        // The counting window leaves out 100 frames at either end, so the time it is divided by is
        // 200 frames shorter too.
        const double seconds = (expected_frames - 200.0) / RATE;
        EXPECT_NEAR(crossings / seconds, 2000.0 * c.pitch, 12.0 * c.pitch);
        EXPECT_NEAR(channel_peak(out, 0, static_cast<std::size_t>(expected_frames) / 2), 0.5, 0.01);
        EXPECT_LT(channel_peak(out, 0, static_cast<std::size_t>(expected_frames) + 300), 1e-6) << "it ends on time";
        EXPECT_NEAR(channel_peak(out, 0, static_cast<std::size_t>(expected_frames) - 600), 0.5, 0.02) << "not early";
        EXPECT_FALSE(server.voice_active(v));
    }
}

// Positions are in seconds of the sound itself, here stored at 24000 Hz, and not in mixed frames.
// A start past the end of an unlooped sound yields an invalid id instead of a voice that ends at
// once.
TEST(AudioServerTest, PositionStartOffsetAndLooping) {
    AudioServer server{test_support::music_and_effects_layout()};
    AudioStream tone = sine(0.5, 1.0, 24000);
    VoiceId v = server.start_voice(tone, "SFX", 0.5, {});
    server.render_frames(RATE / 4);
    EXPECT_NEAR(server.voice_position_sec(v), 0.75, 0.01);
    server.render_frames(RATE / 2);
    EXPECT_FALSE(server.voice_active(v)) << "played from 0.5 s, a 1 s sound is over after 0.5 s";
    EXPECT_FALSE(server.start_voice(tone, "SFX", 2.0, {}).valid()) << "nothing left to play";

    tone.set_loop(true);
    // With a loop offset the sound plays whole once, then repeats only the part from 0.25 s to 1
    // s. After 1.25 s it is therefore at 0.25 + 0.25 = 0.5 s.
    tone.set_loop_offset_sec(0.25);
    v = server.start_voice(tone, "SFX", 0.0, {});
    server.render_frames(RATE * 5 / 4);  // 1 s to the end, then 0.25 s into the 0.75 s loop
    EXPECT_TRUE(server.voice_active(v));
    EXPECT_NEAR(server.voice_position_sec(v), 0.5, 0.01);
    const auto out = server.render_frames(RATE * 2);
    // Only the last half second is measured, well after the sound has passed its end again.
    EXPECT_NEAR(channel_peak(out, 0, RATE * 3 / 2), 0.5, 0.01) << "a loop goes on";
}

// Voices started before the same render run in phase, so three full-scale sines reach 3.0 before
// the clip. The lower bounds matter as much as the upper ones: 0.99 for the loud case shows that
// the excess is bent towards full scale, not turned down or folded over.
TEST(AudioServerTest, MasterSoftClipsInsteadOfWrapping) {
    struct Case {
        double amplitude;
        int voices;
        double low, high;
    };
    const Case cases[] = {
        {0.7, 1, 0.698, 0.702},  // below the knee the signal passes unchanged
        {1.0, 1, 0.94, 0.96},    // bent over smoothly, not cut at full scale
        {1.0, 3, 0.99, 1.0},     // far over stays within full scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.voices << " x " << c.amplitude);
        AudioServer server{test_support::music_and_effects_layout()};
        for (int i = 0; i < c.voices; ++i) server.start_voice(sine(c.amplitude), "SFX", 0.0, {});
        const float peak = channel_peak(server.render_frames(RATE / 10), 0);
        EXPECT_GE(peak, c.low);
        EXPECT_LE(peak, c.high);
    }
}

// A voice id pairs a slot with a generation. The slot is used again after a stop, while the
// generation changes, and that is how an old id is told apart from the new voice in its place.
TEST(AudioServerTest, StoppedVoicesAreSilentAndSlotsAreReused) {
    AudioServer server{test_support::music_and_effects_layout()};
    const AudioStream tone = sine(0.5);
    const VoiceId a = server.start_voice(tone, "SFX", 0.0, {});
    server.render_frames(512);
    server.stop_voice(a);
    EXPECT_FALSE(server.voice_active(a));
    EXPECT_LT(channel_peak(server.render_frames(1024), 0), 1e-6);
    const VoiceId b = server.start_voice(tone, "SFX", 0.0, {});
    EXPECT_EQ(b.slot, a.slot);
    EXPECT_NE(b.gen, a.gen);
    server.stop_voice(a);  // a stale handle touches nothing
    EXPECT_TRUE(server.voice_active(b));
    EXPECT_NEAR(server.voice_position_sec(b), 0.0, 1e-9) << "the new play starts from the beginning";
    EXPECT_EQ(server.active_voice_count(), 1);
}

// The start holds the decoding of streamed voices until the device opens after the first
// frame: the title theme, started before then, must still play whole from its start.
TEST(AudioServerTest, AStreamStartedWhileDecodingIsHeldPlaysFromItsStartOnceReleased) {
    const int frames = 3 * RATE;  // longer than a stream's ring
    const auto theme =
        AudioStream::from_bytes(test_support::encode_ogg(440.0, RATE, 2, frames), "theme.ogg", AudioLoadMode::Stream);
    // The test means nothing for a sound decoded whole at load, so it stops here unless the theme
    // is really streamed.
    ASSERT_TRUE(theme && theme->streamed());
    const auto tone = sine(0.5);
    AudioServer server{test_support::music_and_effects_layout()};
    server.hold_decoding_until_device();
    ASSERT_TRUE(server.decoding_held());
    const VoiceId music = server.start_voice(*theme, "Music", 0.0, {});
    const VoiceId cue = server.start_voice(tone, "SFX", 0.0, {});
    ASSERT_TRUE(music.valid());
    for (int i = 0; i < 30; ++i) server.update();  // the frames before the device opens
    EXPECT_TRUE(server.decoding_held()) << "the frames alone end nothing";
    // Held voices wait instead of running ahead in silence; otherwise the theme would lose its
    // opening.
    EXPECT_NEAR(server.voice_position_sec(music), 0.0, 1e-9);

    // Mixing by hand ends the hold: the first block already has the sound, and the stream
    // keeps up over more than its ring holds.
    const auto first = server.render_frames(RATE / 100);
    EXPECT_FALSE(server.decoding_held());
    EXPECT_GT(channel_peak(first, 0, RATE / 200), 0.3f) << "the ring was filled before the first mix";
    // The cue stops here, so the peaks below come from the streamed theme alone.
    server.stop_voice(cue);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(channel_peak(server.render_frames(RATE / 10), 0), 0.3f) << "no gap while the stream plays";
    }
    // One block of 0.01 s and twenty of 0.1 s make 2.01 s, still short of the theme's 3 s, so the
    // end cannot be mistaken for a gap.
    EXPECT_NEAR(server.voice_position_sec(music), 2.01, 0.02);
}

// Unlike the other tests, this one runs in real time on the device's own audio callback, so it
// polls with a limit and compares against bounds instead of exact positions.
TEST(AudioServerTest, TheDeviceOpeningEndsTheHoldAndTheHeldMusicIsHeard) {
    // SDL's silent device pulls the mix as a sound card would.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto theme =
        AudioStream::from_bytes(test_support::encode_ogg(440.0, RATE, 2, 3 * RATE), "theme.ogg", AudioLoadMode::Stream);
    ASSERT_TRUE(theme);
    AudioServer server{test_support::music_and_effects_layout()};
    server.hold_decoding_until_device();
    const VoiceId music = server.start_voice(*theme, "Music", 0.0, {});
    server.update();
    const bool opened = server.open_device();
    // Checked before the skip, so that this half of the rule is tested even where no device opens.
    EXPECT_FALSE(server.decoding_held()) << "opened or not, the streams decode from here on";
    if (!opened) GTEST_SKIP() << "no audio device, not even SDL's silent one";
    // The device pulls in real time from its first block on, before the next frame's update:
    // the ring was filled as it opened.
    for (int i = 0; i < 100 && server.voice_position_sec(music) < 0.1; ++i) SDL_Delay(5);
    EXPECT_GT(server.voice_position_sec(music), 0.1) << "the held music plays at once when the device is there";
    EXPECT_GT(server.bus_peak("Music").max_db(), -20.0) << "and is heard, not an empty ring";
    // Then the game's frames top the ring up as it plays on.
    for (int i = 0; i < 800 && server.voice_position_sec(music) < 1.6; ++i) {
        server.update();
        SDL_Delay(5);
    }
    EXPECT_GE(server.voice_position_sec(music), 1.6) << "past what the first fill held";
    EXPECT_GT(server.bus_peak("Music").max_db(), -20.0);
    // Asked for with the device open, a hold would starve it: it is not taken.
    server.hold_decoding_until_device();
    EXPECT_FALSE(server.decoding_held());
    server.close_device();
}
