/*
 * Runs audio players inside a scene tree and judges them by the samples the mixer renders, so no
 * sound device is needed. World holds one tree and one server, and its frame() advances both by
 * the same span, which keeps tweens, players and sound on one clock. The tests set up a player,
 * play it, count time in sixtieths of a second, then compare peaks, positions and voice counts.
 * Expected peaks come from multiplying the gains on the way out and adding voices that are in
 * phase.
 */
#include "engine/audio/audio_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_fixtures.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

using namespace engine;
using test_support::channel_peak;
using test_support::sine_stereo;

namespace {

constexpr int RATE = AudioServer::MIX_RATE;
constexpr int FRAME = RATE / 60;  // mixed frames per game frame at 60 fps

AudioStream sine(double amplitude, double seconds = 1.0, bool loop = false) {
    AudioStream s =
        AudioStream::from_pcm(sine_stereo(440.0, amplitude, RATE, static_cast<int>(seconds * RATE)), RATE, "sine");
    s.set_loop(loop);
    return s;
}

// A constant level, so overlapping plays add up to a readable sum.
AudioStream level(double value, double seconds) {
    // Each frame takes two floats, left and right, hence twice the frame count.
    return AudioStream::from_pcm(
        std::vector<float>(static_cast<std::size_t>(seconds * RATE) * 2, static_cast<float>(value)), RATE, "level");
}

struct World {
    SceneTree tree;
    AudioServer server{test_support::music_and_effects_layout()};

    // P lets the positional tests share this set-up. The server is handed over directly because
    // this tree is given no audio context to find one in.
    template <class P = AudioPlayer>
    P& player(const AudioStream& s, const std::string& bus = "SFX") {
        auto& p = tree.root().add_child<P>();
        p.set_server(&server);
        p.set_stream(s);
        p.set_bus(bus);
        return p;
    }
    // One game frame and the sound that belongs to it.
    std::vector<float> frame(int frames = FRAME) {
        // The tree steps before the mix, so a volume or position changed by this step already
        // shapes the sound returned for it. The step length is derived from the frame count, so
        // the two clocks cannot drift apart.
        tree.step(static_cast<double>(frames) / RATE);
        return server.render_frames(frames);
    }
};

}  // namespace

// Both players start in the same frame on the same theme, so their sines stay in phase and
// amplitudes add: at t = 0.25 the sum is 0.5 * 0.75 + 0.5 * 0.25 = 0.5. Fading linearly in
// decibels instead would dip in the middle.
TEST(AudioPlayerTest, CrossFadeOfTwoMusicPlayersKeepsTheSumLevel) {
    World w;
    const AudioStream theme = sine(0.5, 2.0, true);
    auto& outgoing = w.player(theme, "Music");
    auto& incoming = w.player(theme, "Music");
    incoming.set_volume_db(SILENCE_DB);
    outgoing.play();
    incoming.play();
    auto& fade = w.tree.create_tween();
    fade.tween_method<double>(
        nullptr,
        [&](double t) {
            outgoing.set_volume_db(linear_to_db(1.0 - t));
            incoming.set_volume_db(linear_to_db(t));
        },
        0.0, 1.0, 1.0);
    double lowest = 1.0, highest = 0.0;
    // 75 frames are 1.25 s: the whole one-second fade and a quarter second after it. A frame holds
    // about seven cycles of 440 Hz, so each one contains a full peak.
    for (int i = 0; i < 75; ++i) {
        const float peak = channel_peak(w.frame(), 0);
        lowest = std::min<double>(lowest, peak);
        highest = std::max<double>(highest, peak);
    }
    EXPECT_NEAR(lowest, 0.5, 0.01);
    EXPECT_NEAR(highest, 0.5, 0.01);
    EXPECT_LE(outgoing.volume_db(), SILENCE_DB);
    EXPECT_FALSE(outgoing.is_audible());
    // Alone at full volume the incoming theme peaks at 0.5, about -6 dB, which is above the -10 dB
    // asked for.
    EXPECT_TRUE(incoming.is_audible(-10.0));
}

// The bus halves the 0.5 sine to 0.25, and the player's own volume multiplies that. The tween runs
// evenly in decibels, so 30 frames, half its second, give -20 dB; a tween of linear gain would
// stand near -6 dB there.
TEST(AudioPlayerTest, VolumeTweensInDecibelsAndBusesApply) {
    World w;
    auto& p = w.player(sine(0.5, 3.0), "Music");
    w.server.set_bus_volume_db("Music", -6.02);
    p.play();
    auto& tw = p.create_tween();
    p.tween_volume_db(tw, -40.0, 1.0);
    EXPECT_NEAR(channel_peak(w.frame(), 0), 0.25, 0.02);
    for (int i = 0; i < 29; ++i) w.frame();
    EXPECT_NEAR(p.volume_db(), -20.0, 0.5);
    EXPECT_NEAR(channel_peak(w.frame(), 0), 0.25 * db_to_linear(-20.0), 0.004);
    // 71 frames have now passed, more than the tween's 60, so the volume must rest exactly on its
    // target. -40 dB is a gain of 0.01.
    for (int i = 0; i < 40; ++i) w.frame();
    EXPECT_DOUBLE_EQ(p.volume_db(), -40.0);
    EXPECT_NEAR(channel_peak(w.frame(), 0), 0.25 * 0.01, 5e-4);
}

TEST(AudioPlayerTest, PolyphonyLimitCutsOffTheOldestPlay) {
    World w;
    auto& p = w.player(level(0.1, 1.0));
    p.set_max_polyphony(4);
    // A play every 0.2 s; the fifth one must end the first, which had 0.2 s left.
    for (int i = 0; i < 5; ++i) {
        p.play();
        for (int f = 0; f < 12; ++f) w.frame();
    }
    EXPECT_EQ(p.voice_count(), 4);
    // From 1.0 s to 1.2 s the first play would be over anyway, the second still sounds:
    // four plays here mean the oldest went; three would mean the newest was cut instead.
    for (int f = 0; f < 3; ++f) w.frame();
    const auto out = w.frame();
    // Samples are interleaved, so index 0 is the first left sample and size - 2 the last one.
    // Checking both ends shows that no play starts or stops within the frame.
    EXPECT_NEAR(out[0], 0.4, 1e-4);
    EXPECT_NEAR(out[out.size() - 2], 0.4, 1e-4);

    auto& single = w.player(level(0.1, 1.0));
    single.play();
    w.frame();
    single.play();
    EXPECT_EQ(single.voice_count(), 1) << "by default a new play replaces the last";
}

// Follows one play of a 1 s sound: from 0.25 s, 15 frames lead to 0.5 s, and the pause must hold
// it there. After the seek to 0.9 s only six frames remain, so eleven run past the end, where
// finished fires once and the position returns to zero.
TEST(AudioPlayerTest, FinishedPausePositionAndSeek) {
    World w;
    auto& p = w.player(sine(0.5, 1.0));
    int finished = 0;
    p.finished.connect([&] { ++finished; });
    p.play(0.25);
    for (int f = 0; f < 15; ++f) w.frame();
    EXPECT_NEAR(p.playback_position_sec(), 0.5, 0.01);

    p.set_stream_paused(true);
    for (int f = 0; f < 30; ++f) EXPECT_LT(channel_peak(w.frame(), 0), 1e-6);
    EXPECT_TRUE(p.playing());
    EXPECT_NEAR(p.playback_position_sec(), 0.5, 0.01) << "pausing keeps the position";
    p.set_stream_paused(false);
    EXPECT_NEAR(channel_peak(w.frame(), 0), 0.5, 0.01);

    p.seek(0.9);
    w.frame();
    EXPECT_NEAR(p.playback_position_sec(), 0.9 + 1.0 / 60.0, 0.01);
    for (int f = 0; f < 10; ++f) w.frame();
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(p.playback_position_sec(), 0.0);

    p.play();
    w.frame();
    p.stop();
    // 70 frames outlast the whole sound, so a finish wrongly kept pending after stop() would show
    // up here.
    for (int f = 0; f < 70; ++f) w.frame();
    EXPECT_EQ(finished, 1) << "stop() is no finish";
}

TEST(AudioPlayerTest, PausedTreeHoldsPausablePlayersOnly) {
    World w;
    auto& game = w.player(sine(0.5, 2.0));
    auto& menu = w.player(sine(0.25, 2.0));
    menu.set_process_mode(ProcessMode::Always);
    game.play();
    menu.play();
    w.frame();
    engine::PauseHold hold = w.tree.hold_pause();
    w.frame();
    const auto out = w.frame();
    EXPECT_NEAR(channel_peak(out, 0), 0.25, 0.01) << "only the player that runs while paused sounds";
    const double held_at = game.playback_position_sec();
    for (int f = 0; f < 10; ++f) w.frame();
    EXPECT_NEAR(game.playback_position_sec(), held_at, 1e-9);
    hold.release();
    w.frame();
    // The game sound stood still for twelve frames while the menu sound ran on. Those 0.2 s are 88
    // whole cycles of 440 Hz, so the sines are in phase again and 0.5 + 0.25 gives 0.75. Keep the
    // number of held frames a multiple of three, or the peaks no longer line up.
    EXPECT_NEAR(channel_peak(w.frame(), 0), 0.75, 0.01);
}

TEST(AudioPlayerTest, MissingBusFallsBackToMasterWithOneWarning) {
    World w;
    log::Capture logs;
    // With SFX silenced, sound can only come from a fallback that bypasses it.
    w.server.set_bus_volume_db("SFX", SILENCE_DB);
    auto& p = w.player(sine(0.5), "Nowhere");
    p.set_max_polyphony(2);
    p.play();
    p.play();
    EXPECT_EQ(logs.count("bus Nowhere does not exist"), 1u);
    // Two plays add up to 1.0, which the master bends to a little less. The accepted 0.8 to 1.0
    // leaves out a single play at 0.5.
    EXPECT_NEAR(channel_peak(w.frame(), 0), 1.0 * 0.9, 0.1) << "both plays sound on Master";
    EXPECT_EQ(p.bus(), "Nowhere") << "the player keeps the name it was given";
}

TEST(AudioPlayerTest, PlayersUseTheTreesMixerUnlessGivenOne) {
    AudioServer server{test_support::music_and_effects_layout()};
    SceneTree tree;
    tree.set_context({.audio = &server});
    auto& p = tree.root().add_child<AudioPlayer>();
    p.set_stream(sine(0.5));
    p.play();
    EXPECT_EQ(p.server(), &server);
    EXPECT_EQ(server.active_voice_count(), 1);
    tree.root().remove_child(p);  // leaving the tree stops its sound
    EXPECT_EQ(server.active_voice_count(), 0);

    AudioServer own;
    auto& given = tree.root().add_child<AudioPlayer>();
    given.set_server(&own);
    given.set_stream(sine(0.5));
    given.play();
    EXPECT_EQ(own.active_voice_count(), 1) << "a mixer given to the player wins over the tree's";
    EXPECT_EQ(server.active_voice_count(), 0);
    given.stop();

    SceneTree silent;
    auto& orphan = silent.root().add_child<AudioPlayer>();
    orphan.set_stream(sine(0.5));
    orphan.play();  // a tree without a mixer: nothing happens
    EXPECT_FALSE(orphan.playing());
    EXPECT_EQ(server.active_voice_count(), 0) << "another tree's mixer is never reached";
}

// Distance gain falls in a straight line to zero at 2000 px, and panning lowers only the far side.
// At x = 580 the player is 480 px to the right: the fade is 1 - 480 / 2000 = 0.76 and the pan 480
// / 960 = 0.5, so the right peak is 0.38 and the left 0.19.
TEST(AudioPlayerTest, PositionalPlayerPansAndFadesWithDistance) {
    struct Case {
        Vec2 at;
        double left, right;
    };
    // Listener at (100, 100), max distance 2000 px, full pan 960 px away.
    const Case cases[] = {
        {{100, 100}, 0.5, 0.5},
        {{580, 100}, 0.5 * 0.5 * 0.76, 0.5 * 0.76},
        {{-380, 100}, 0.5 * 0.76, 0.5 * 0.5 * 0.76},
        {{100, 1100}, 0.25, 0.25},
        {{3000, 100}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        World w;
        w.server.set_listener_position({100, 100});
        auto& p = w.player<AudioPlayer2D>(sine(0.5, 2.0));
        p.set_position(c.at);
        p.play();
        const auto out = w.frame();
        EXPECT_NEAR(channel_peak(out, 0), c.left, 2e-3);
        EXPECT_NEAR(channel_peak(out, 1), c.right, 2e-3);
    }
    // The fade follows the player as it moves.
    World w;
    auto& p = w.player<AudioPlayer2D>(sine(0.5, 2.0));
    p.play();
    w.frame();
    // No listener position is set here, so the expected value counts from the origin: 1000 of 2000
    // px halves 0.5 to 0.25. One frame is mixed before the reading, so a peak left from the louder
    // spot cannot count.
    p.set_position({0, 1000});
    w.frame();
    EXPECT_NEAR(channel_peak(w.frame(), 0), 0.25, 2e-3);
}

TEST(AudioPlayerTest, RandomisedTakesPlayInTurnThroughThePlayer) {
    World w;
    AudioStreamRandomizer takes;
    for (double v : {0.1, 0.2, 0.3}) takes.add_take(level(v, 0.5));
    auto& p = w.tree.root().add_child<AudioPlayer>();
    p.set_server(&w.server);
    p.set_stream(std::move(takes));
    std::vector<float> heard;
    // Takes last 0.5 s but a play comes every frame, so each must replace the one before or the
    // levels would add up. The fourth play wraps round to the first take.
    for (int i = 0; i < 4; ++i) {
        p.play();
        heard.push_back(w.frame()[100]);
        EXPECT_EQ(p.stream()->pcm(), p.randomizer()->take(i % 3).pcm()) << "it reports the take it plays";
    }
    EXPECT_NEAR(heard[0], 0.1, 1e-5);
    EXPECT_NEAR(heard[1], 0.2, 1e-5);
    EXPECT_NEAR(heard[2], 0.3, 1e-5);
    EXPECT_NEAR(heard[3], 0.1, 1e-5);
}
