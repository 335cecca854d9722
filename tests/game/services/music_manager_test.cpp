/*
 * Drives the music director by hand: the scene tree is stepped with chosen time steps, and the
 * tests read deck volumes, track paths and the level of the MusicDuck bus instead of listening.
 * Three decks work together: the main player holds the current track, the crossfade deck the
 * outgoing one, and the boss deck plays over them while the main deck is faded down. Fades are
 * linear in decibels, so an expected level follows from the time that has passed. The fixture uses
 * the game's own tracks, while several later tests write small sound or noise files to get short,
 * missing or broken ones.
 */
#include "game/services/music_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/app/runtime_setup.h"
#include "support/temp_dir.h"

using game::MusicManager;

namespace {

constexpr double FRAME = 1.0 / 100.0;

// The director on the null mixer with the game's generated music.
class MusicManagerTest : public ::testing::Test {
protected:
    // The tree owns the director; the member is a reference to the node that add_child made.
    MusicManagerTest() : music(tree.root().add_child<MusicManager>(content, &server)) {}

    void run(double seconds, double dt = FRAME) {
        // The small margin absorbs rounding in the summed steps, so that run(0.5) makes 50 steps
        // and not a 51st.
        for (double t = 0; t < seconds - 1e-9; t += dt) tree.step(dt);
    }
    // A deck with no stream gives an empty path, so the comparisons need no null check of their
    // own.
    static std::string path_of(const engine::AudioPlayer& p) { return p.stream() ? p.stream()->path() : std::string(); }
    static bool sounding(const engine::AudioPlayer& p) { return p.playing() && !p.stream_paused(); }

    // The director is made from the three objects declared before it, so it must stay last.
    // Destruction runs backwards, and the tree goes, with the director in it, while the server
    // still exists.
    engine::AudioServer server{game::bus_layout()};
    engine::Content content;
    engine::SceneTree tree;
    MusicManager& music;
};

TEST(MusicManagerTables, ZoneForStageAndRiftTrackForWave) {
    // Five stages make a zone, held to 1..10: stage 5 is still zone 1 and stage 6 begins zone 2,
    // while -3 and 60 land on the first and last zones.
    const std::vector<std::pair<int, int>> zones = {{-3, 1}, {0, 1},   {1, 1},   {5, 1},
                                                    {6, 2},  {49, 10}, {50, 10}, {60, 10}};
    for (const auto& [stage, zone] : zones) EXPECT_EQ(MusicManager::zone_for_stage(stage), zone) << "stage " << stage;

    // The pairs sit on both sides of each change, 20 to 21 and 40 to 41. Wave 400 shows that the
    // last track goes on without an upper end.
    const std::vector<std::pair<int, std::string>> waves = {
        {1, MusicManager::RIFT_TRACK_DESCENT}, {20, MusicManager::RIFT_TRACK_DESCENT},
        {21, MusicManager::RIFT_TRACK_DEEP},   {40, MusicManager::RIFT_TRACK_DEEP},
        {41, MusicManager::RIFT_TRACK_EYE},    {400, MusicManager::RIFT_TRACK_EYE}};
    for (const auto& [wave, track] : waves)
        EXPECT_EQ(MusicManager::rift_track_for_wave(wave), track) << "wave " << wave;

    EXPECT_DOUBLE_EQ(MusicManager::voice_gain_db("leaver2.mp3"), 15.6);
    EXPECT_DOUBLE_EQ(MusicManager::voice_gain_db("battlefield_annihilated.mp3"), 8.8);
    EXPECT_DOUBLE_EQ(MusicManager::voice_gain_db("opener1.mp3"), 0.0) << "names match exactly, case included";
}

TEST_F(MusicManagerTest, StartsTheTitleThemeAtOnceAndCrossFadesToAZone) {
    EXPECT_EQ(music.current_zone(), 0);
    EXPECT_EQ(path_of(music.player()), MusicManager::MENU_TRACK);
    EXPECT_TRUE(sounding(music.player()));
    // There is nothing to fade from at the start, so the title theme begins at full music level
    // instead of rising from silence.
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::MUSIC_DB);
    EXPECT_EQ(music.player().bus(), "Music");

    music.play_zone(3);
    EXPECT_EQ(music.current_zone(), 3);
    // Zones count from 1 and the track table from 0, so zone 3 is entry 2. The new track starts
    // silent on the main deck, and the title theme has moved to the crossfade deck.
    EXPECT_EQ(path_of(music.player()), MusicManager::ZONE_TRACKS[2]);
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::SILENT_DB);
    EXPECT_EQ(path_of(music.crossfade_deck()), MusicManager::MENU_TRACK);
    // Half of the 2.5 s crossfade. The levels run between -60 and -8 dB, and the middle of those
    // is -34.
    run(1.25);
    EXPECT_NEAR(music.player().volume_db(), -34.0, 0.5) << "linear in dB, halfway";
    EXPECT_NEAR(music.crossfade_deck().volume_db(), -34.0, 0.5);
    // Brings the total to 2.55 s, just past the end of the fade.
    run(1.3);
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::MUSIC_DB);
    EXPECT_FALSE(music.crossfade_deck().playing()) << "the outgoing track stops when its fade ends";

    music.play_zone(3);
    EXPECT_FALSE(music.crossfade_deck().playing()) << "the zone already playing is left alone";
    // A zone past the last one is held to 10.
    music.play_zone(99);
    EXPECT_EQ(music.current_zone(), 10);
}

TEST_F(MusicManagerTest, ASecondQuickCrossfadeReplacesTheFirstOutgoingTrack) {
    // Counted while the title theme sounds alone. One voice more after two quick changes therefore
    // means the two zone tracks and no title theme.
    const int before = server.active_voice_count();
    music.play_zone(1);
    run(0.5);
    music.play_zone(2);
    EXPECT_EQ(path_of(music.crossfade_deck()), MusicManager::ZONE_TRACKS[0]);
    EXPECT_EQ(path_of(music.player()), MusicManager::ZONE_TRACKS[1]);
    EXPECT_EQ(server.active_voice_count(), before + 1) << "the title theme stopped at once";
    // After 0.5 s of 2.5 s the main deck had covered a fifth of the 52 dB, so the track moves to
    // the crossfade deck at -49.6 dB, with no jump in loudness.
    EXPECT_NEAR(music.crossfade_deck().volume_db(), -60.0 + 52.0 * 0.5 / 2.5, 1e-6)
        << "the outgoing track keeps the level the main deck had reached";
}

TEST_F(MusicManagerTest, BossMusicLandsItsDropAndYieldsToTheZone) {
    struct Case {
        double lead;
        double starts_at;
    };
    music.play_zone(1);
    // Lets the crossfade to zone 1 finish, so that the main deck stands at MUSIC_DB before the
    // first case.
    run(2.5);
    // The lead is the time left until the drop, which lies 23.2 s into the track: a lead of 4
    // starts at 19.2. A lead of 30 is longer than the music before the drop, so it starts at 0, as
    // do a lead of 0 and a negative one.
    for (const Case c : {Case{4.0, 19.2}, Case{30.0, 0.0}, Case{0.0, 0.0}, Case{-1.0, 0.0}}) {
        SCOPED_TRACE(c.lead);
        // Ends the boss music of the case before at once; otherwise the next start would be
        // ignored. On the first pass there is none to end, and the zone track stays at its level.
        music.end_boss(0.0);
        EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::MUSIC_DB);
        music.start_boss(c.lead);
        EXPECT_TRUE(music.boss_playing());
        EXPECT_EQ(path_of(music.boss_deck()), MusicManager::BOSS_TRACKS[0]);
        EXPECT_NEAR(music.boss_deck().playback_position_sec(), c.starts_at, 0.01);
    }
    // The last case left the deck at the beginning. Had this call been obeyed, it would stand at
    // 13.2 s.
    music.start_boss(10.0);
    EXPECT_NEAR(music.boss_deck().playback_position_sec(), 0.0, 0.05) << "a second start is ignored";

    // The boss deck is at full level within this second, while the zone track takes two seconds to
    // fade out and is halfway, at -34 dB.
    run(1.0);
    EXPECT_DOUBLE_EQ(music.boss_deck().volume_db(), MusicManager::MUSIC_DB);
    EXPECT_NEAR(music.player().volume_db(), -34.0, 0.5);
    run(1.0);
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::SILENT_DB);
    EXPECT_TRUE(sounding(music.player())) << "the zone track plays on, silent";

    // A zone change during boss music ends it over half a second, even for the zone already playing.
    music.play_zone(1);
    EXPECT_FALSE(music.boss_playing());
    // The zone track is still on the main deck, so it is faded back up there and no crossfade is
    // needed.
    EXPECT_FALSE(music.crossfade_deck().playing());
    run(0.5);
    EXPECT_FALSE(music.boss_deck().playing());
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::MUSIC_DB);
    EXPECT_EQ(path_of(music.player()), MusicManager::ZONE_TRACKS[0]);
}

TEST_F(MusicManagerTest, ATrackChangeUnderBossMusicComesInSilentUntilTheBossEnds) {
    music.start_boss();
    run(2.0);
    music.play_menu();
    EXPECT_TRUE(music.boss_playing()) << "the title theme already plays: nothing changes";

    // Wave 25 falls in the stretch from 21 to 40. The zone number becomes -1, outside the ten
    // zones and the title theme's 0.
    music.play_rift(25);
    EXPECT_EQ(music.current_zone(), -1);
    EXPECT_TRUE(music.boss_playing()) << "the Maelstrom never ends boss music";
    // Longer than a 2.5 s crossfade, so a track free to fade in would be at MUSIC_DB by now. The
    // boss music holds this one at SILENT_DB.
    run(3.0);
    EXPECT_EQ(path_of(music.player()), MusicManager::RIFT_TRACK_DEEP);
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::SILENT_DB);
    music.end_boss();
    run(3.0);
    EXPECT_NEAR(music.player().volume_db(), MusicManager::MUSIC_DB, 1e-9);
    EXPECT_FALSE(music.boss_deck().playing());
}

TEST_F(MusicManagerTest, JukeboxUnpausesAndPlaysTheChosenTrackOnce) {
    // A main deck left paused is what play_jukebox has to undo, or the chosen track would sit
    // there without a sound.
    music.player().set_stream_paused(true);
    music.play_jukebox(MusicManager::ZONE_TRACKS[4]);
    EXPECT_EQ(music.current_zone(), MusicManager::JUKEBOX_ZONE);
    EXPECT_FALSE(music.player().stream_paused());
    EXPECT_EQ(path_of(music.player()), MusicManager::ZONE_TRACKS[4]);
    ASSERT_NE(music.player().stream(), nullptr);
    EXPECT_FALSE(music.player().stream()->loop()) << "the jukebox hears the end of its choice";
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::SILENT_DB) << "over the 0.8 s crossfade";
    run(0.8);
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::MUSIC_DB);
}

TEST_F(MusicManagerTest, DucksUnderASpeakingVoiceUnlessTheEffectsAreSilent) {
    auto& voice = tree.root().add_child<engine::AudioPlayer>("Voice");
    voice.set_server(&server);
    // The mute and the level of this bus decide further down whether the voice may duck the music.
    voice.set_bus("SFX");
    auto clip = game::load_packaged_audio(content, "assets/audio/royal_hoard_hover.mp3");
    ASSERT_TRUE(clip);
    voice.set_stream(*clip);
    music.prepare_voice(voice);
    // A second call for the same voice must change nothing: the gain stays 7.1 dB and does not add
    // up to 14.2, and the voice is registered once.
    music.prepare_voice(voice);
    EXPECT_DOUBLE_EQ(voice.volume_db(), 7.1);
    EXPECT_EQ(music.registered_voice_count(), 1u);

    voice.play();
    // The duck falls by 2 dB in a 25 ms step, so four steps give -8 and the fifth reaches the full
    // -10, where it then stays.
    run(0.1, 0.025);
    EXPECT_NEAR(server.bus_volume_db("MusicDuck"), -8.0, 1e-9);
    run(0.025, 0.025);
    EXPECT_NEAR(server.bus_volume_db("MusicDuck"), -10.0, 1e-9) << "full duck in 0.125 s";
    run(0.5, 0.025);
    EXPECT_NEAR(server.bus_volume_db("MusicDuck"), -10.0, 1e-9);

    voice.stop();
    // The release is slower, 10 dB over 0.8 s, so half of that time brings the bus back to -5.
    run(0.4, 0.025);
    EXPECT_NEAR(server.bus_volume_db("MusicDuck"), -5.0, 1e-9);
    run(0.4, 0.025);
    EXPECT_NEAR(server.bus_volume_db("MusicDuck"), 0.0, 1e-9) << "full release in 0.8 s";

    server.set_bus_mute("SFX", true);
    voice.play();
    run(0.2, 0.025);
    EXPECT_DOUBLE_EQ(server.bus_volume_db("MusicDuck"), 0.0) << "no duck with the effects muted";
    server.set_bus_mute("SFX", false);
    server.set_bus_volume_db("SFX", -60.0);
    run(0.2, 0.025);
    EXPECT_DOUBLE_EQ(server.bus_volume_db("MusicDuck"), 0.0) << "nor at -60 dB";
    // The effects are audible again before the pause begins, so the pause alone accounts for the
    // missing duck below.
    server.set_bus_volume_db("SFX", 0.0);

    engine::PauseHold hold = tree.hold_pause();
    run(0.2, 0.025);
    EXPECT_DOUBLE_EQ(server.bus_volume_db("MusicDuck"), 0.0) << "a voice of the paused battle does not count";
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::MUSIC_DB);
    // The voice was not stopped, so two steps after the release are enough for the duck to begin
    // again.
    hold.release();
    run(0.05, 0.025);
    EXPECT_LT(server.bus_volume_db("MusicDuck"), 0.0);

    // The voice goes with the removed child and is not used after this line. One step later the
    // director no longer counts it.
    tree.root().remove_child(voice);
    run(0.025, 0.025);
    EXPECT_EQ(music.registered_voice_count(), 0u) << "a freed voice leaves the registry";
}

TEST_F(MusicManagerTest, DuckMovesWithTheBattleSpeed) {
    auto& voice = tree.root().add_child<engine::AudioPlayer>("Voice");
    voice.set_server(&server);
    voice.set_stream(*game::load_packaged_audio(content, "assets/audio/battlefield_annihilated.mp3"));
    music.prepare_voice(voice);
    voice.play();
    // At double speed a step of 12.5 ms counts as 25 ms, so 0.0625 s of stepping completes the
    // 0.125 s that a full duck takes.
    tree.set_time_scale(2.0);
    run(0.0625, 0.0125);
    EXPECT_NEAR(server.bus_volume_db("MusicDuck"), -10.0, 1e-9);
}

// A tiny WAV sound stored under a music name: the loader goes by the bytes, not the extension.
void write_tone(const std::filesystem::path& file, double seconds) {
    std::filesystem::create_directories(file.parent_path());
    // One channel of 16-bit samples has two bytes a frame: 0.05 s is 2400 frames and 4800 bytes of
    // data.
    const auto frames = static_cast<std::uint32_t>(seconds * 48000);
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the bytes as they lie in memory, which is the order WAV expects on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so of the 44 header bytes 36 are counted,
    // plus the data.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // The 16-byte format block follows: PCM, one channel, 48000 frames a second, 96000 bytes a
    // second, 2 bytes a frame and 16 bits a sample. Rate and width appear in several of these
    // fields and must be changed together.
    u32(16);
    u16(1);
    u16(1);
    u32(48000);
    u32(96000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
}

TEST(MusicManagerContent, BossPhasesAlternateAndMissingTracksLeaveTheDeckAsItWas) {
    test_support::TempDir tmp;
    write_tone(tmp.path() / MusicManager::BOSS_TRACKS[0], 0.05);
    write_tone(tmp.path() / MusicManager::BOSS_TRACKS[1], 0.05);
    write_tone(tmp.path() / MusicManager::ZONE_TRACKS[0], 0.5);
    // Three tracks exist in this folder. The title theme and the zone 2 track are left out on
    // purpose.
    engine::Content content(tmp.path(), tmp.path() / "none");
    engine::AudioServer server{game::bus_layout()};
    engine::SceneTree tree;
    // Must come before the director, which looks for the title theme as soon as it is added to the
    // tree.
    engine::log::Capture log;
    auto& music = tree.root().add_child<MusicManager>(content, &server);
    EXPECT_TRUE(log.contains("Missing music track: " + MusicManager::MENU_TRACK));
    EXPECT_EQ(music.current_zone(), 0);

    music.play_zone(1);
    ASSERT_TRUE(music.player().playing());
    music.play_zone(2);
    EXPECT_EQ(music.current_zone(), 2) << "set before the change, also when the track is missing";
    EXPECT_EQ(music.player().stream()->path(), MusicManager::ZONE_TRACKS[0]) << "the deck plays on";

    music.start_boss();
    std::vector<int> phases;
    // Sound and tree move on together: 1200 frames at 48000 Hz are 25 ms, the same as the step.
    // Thirty rounds, 0.75 s, leave ample time for three phases of 0.05 s, and the limit ends the
    // loop if the phases do not change.
    for (int i = 0; i < 30 && phases.size() < 3; ++i) {
        server.render_frames(1200);
        tree.step(0.025);
        // A phase is noted when it differs from the last one, so a phase that lasts several rounds
        // is listed once.
        if (phases.empty() || phases.back() != music.boss_phase()) phases.push_back(music.boss_phase());
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(music.boss_deck().playing());
}

TEST(MusicManagerContent, WithoutBossMusicTheZoneTrackPlaysOn) {
    test_support::TempDir tmp;
    write_tone(tmp.path() / MusicManager::ZONE_TRACKS[0], 0.5);
    engine::Content content(tmp.path(), tmp.path() / "none");
    engine::AudioServer server{game::bus_layout()};
    engine::SceneTree tree;
    auto& music = tree.root().add_child<MusicManager>(content, &server);
    music.play_zone(1);
    engine::log::Capture log;
    music.start_boss(4.0);
    EXPECT_TRUE(log.contains("Missing music track: " + MusicManager::BOSS_TRACKS[0]));
    EXPECT_FALSE(music.boss_playing());
    // One long step covers the whole crossfade to the zone track, which reaches full level because
    // the failed boss start did not fade it down.
    tree.step(2.5);
    EXPECT_DOUBLE_EQ(music.player().volume_db(), MusicManager::MUSIC_DB);
}

// The title theme is long: it streams from its file, so starting it holds none of its bytes in
// memory (read whole, its 1.5 MB held up the first frame), and it is still known by its content path.
TEST(MusicManagerContent, TheTitleThemeStreamsFromItsFile) {
    engine::Content content;
    engine::AudioServer server{game::bus_layout()};
    engine::SceneTree tree;
    // Taken before the director exists, so any encoded bytes its first track kept in memory would
    // show as a difference.
    const std::uint64_t held_before = engine::AudioStream::live_encoded_bytes();
    auto& music = tree.root().add_child<MusicManager>(content, &server);
    ASSERT_TRUE(music.player().playing());
    ASSERT_NE(music.player().stream(), nullptr);
    EXPECT_TRUE(music.player().stream()->streamed());
    EXPECT_EQ(music.player().stream()->path(), MusicManager::MENU_TRACK);
    EXPECT_EQ(engine::AudioStream::live_encoded_bytes(), held_before);
    server.render_frames(4800);
    EXPECT_TRUE(music.player().playing()) << "the deck decodes from the file";
}

// A title theme that is not a sound, long or short: a warning naming it, and silence.
TEST(MusicManagerContent, ABrokenTitleThemeIsWarnedAboutAndSilent) {
    struct Case {
        const char* what;
        std::string head;
        std::size_t size;
    };
    // Ogg pages begin with "OggS", so the third row looks right in its first four bytes and is
    // noise after them.
    const Case cases[] = {
        {"short noise", "noise", 100},
        {"long noise", "noise", 600 * 1024},
        {"an Ogg page head over noise", "OggS", 600 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir tmp;
        const std::filesystem::path file = tmp.path() / MusicManager::MENU_TRACK;
        std::filesystem::create_directories(file.parent_path());
        std::string bytes = c.head;
        bytes.resize(c.size, 'x');
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the director looks for it.
        std::ofstream(file, std::ios::binary) << bytes;
        engine::Content content(tmp.path(), tmp.path() / "none");
        engine::AudioServer server{game::bus_layout()};
        engine::SceneTree tree;
        engine::log::Capture log;
        auto& music = tree.root().add_child<MusicManager>(content, &server);
        // Either message will do, since the rows may be turned down at different points; both name
        // the track.
        EXPECT_TRUE(log.contains(MusicManager::MENU_TRACK + " is not an Ogg") ||
                    log.contains("cannot decode " + MusicManager::MENU_TRACK));
        EXPECT_TRUE(log.contains("Missing music track: " + MusicManager::MENU_TRACK));
        EXPECT_FALSE(music.player().playing());
    }
}

}  // namespace
