// The generated music, cues and voices: every path the game names resolves, decodes, and
// runs as long as its use needs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_stream.h"
#include "engine/io/content.h"
#include "game/services/music_manager.h"
#include "game/services/ui_sound_manager.h"

using game::MusicManager;
using game::UISoundManager;

namespace {

// One path with the shortest and longest length in seconds it may have; both ends are allowed.
struct Expect {
    std::string path;
    double min_sec;
    double max_sec;
};

// Gathers the paths from the constants the music and sound managers expose, so a renamed track or
// a new cue take is tested without editing a list here. Each path gets its limits by role, such as
// 60 to 180 s for the menu, zone and rift tracks.
std::vector<Expect> named_audio() {
    std::vector<Expect> all;
    all.push_back({MusicManager::MENU_TRACK, 60, 180});
    for (const auto& t : MusicManager::ZONE_TRACKS) all.push_back({t, 60, 180});
    for (const auto& t :
         {MusicManager::RIFT_TRACK_DESCENT, MusicManager::RIFT_TRACK_DEEP, MusicManager::RIFT_TRACK_EYE})
        all.push_back({t, 60, 180});
    // The first boss part must run well past its drop; each part carries a fight for a while.
    all.push_back({MusicManager::BOSS_TRACKS[0], MusicManager::BOSS_DROP + 20, 180});
    all.push_back({MusicManager::BOSS_TRACKS[1], 30, 180});
    for (const auto& v : MusicManager::voice_clip_paths()) all.push_back({v, 0.8, 12});
    for (const auto& c : UISoundManager::CUES) {
        // Interface clicks stay short and dry; battle and event cues may ring a little longer.
        const double max = c.folder == "ui" ? 0.4 : 2.5;
        // Takes are numbered from 1, so a cue with three takes adds the paths for 1, 2 and 3.
        for (int n = 1; n <= c.takes; ++n) all.push_back({UISoundManager::take_path(c, n), 0.02, max});
    }
    all.push_back({UISoundManager::FALLBACK_SOUND, 0.02, 0.4});
    return all;
}

TEST(AudioContentTest, EveryNamedSoundResolvesDecodesAndFitsItsRole) {
    const engine::Content content;
    const auto all = named_audio();
    // The sum follows the order of named_audio: menu, zones, rift, boss parts, voices, cue takes
    // and fallback, 118 in all. It catches a table that shrank, which the loop below would pass
    // over in silence.
    EXPECT_EQ(all.size(), 1u + 10 + 3 + 2 + 13 + 88 + 1);
    for (const Expect& e : all) {
        SCOPED_TRACE(e.path);
        ASSERT_TRUE(content.exists(e.path));
        const auto stream = game::load_packaged_audio(content, e.path);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->sample_rate(), engine::AudioServer::MIX_RATE);
        EXPECT_GE(stream->length_sec(), e.min_sec);
        EXPECT_LE(stream->length_sec(), e.max_sec);
    }
}

// Checks that skipping the opening of a recording leaves something loud enough to hear, but not at
// full scale.
TEST(AudioContentTest, VoiceLinesStartedPartWayInStillHaveSpeechLeft) {
    const engine::Content content;
    const std::vector<std::pair<std::string, double>> starts = {{"assets/audio/converted_recordings/seller1.mp3", 1.38},
                                                                {"assets/audio/converted_recordings/seller2.mp3", 0.65},
                                                                {"assets/audio/converted_recordings/seller3.mp3", 0.67},
                                                                {"assets/audio/1 time ending.mp3", 0.78}};
    for (const auto& [path, from] : starts) {
        // Memory mode is used because the test scans the decoded samples through pcm().
        const auto clip =
            engine::AudioStream::load((content.generated_dir() / path).string(), engine::AudioLoadMode::Memory);
        ASSERT_TRUE(clip && clip->pcm()) << path;
        const auto& s = clip->pcm()->samples;
        // The samples interleave two channels. Truncating to a whole frame before doubling keeps
        // the index even, so 0.5 s at 48000 Hz would start at sample 48000.
        const auto first = static_cast<std::size_t>(from * clip->sample_rate()) * 2;
        double peak = 0;
        // If the offset lies past the end of the clip, the loop never runs, the peak stays 0 and
        // the 0.3 check fails.
        for (std::size_t i = first; i < s.size(); ++i) peak = std::max(peak, static_cast<double>(std::abs(s[i])));
        EXPECT_GT(peak, 0.3) << path << ": speech after " << from << " s";
        EXPECT_LT(peak, 1.0) << path << ": a voice line never clips";
    }
}

TEST(AudioContentTest, AZoneTrackLoopsWithoutAJump) {
    const engine::Content content;
    const auto track = engine::AudioStream::load((content.generated_dir() / MusicManager::ZONE_TRACKS[0]).string(),
                                                 engine::AudioLoadMode::Memory);
    ASSERT_TRUE(track && track->pcm());
    const auto& s = track->pcm()->samples;
    ASSERT_GT(s.size(), 8u);
    // The last frame runs into the first as smoothly as any two neighbours in the track.
    double worst_step = 0;
    // Going back two samples compares a channel with itself; a step of one would measure the
    // difference between left and right.
    for (std::size_t i = 2; i < s.size(); ++i)
        worst_step = std::max(worst_step, static_cast<double>(std::abs(s[i] - s[i - 2])));
    const double seam = std::max(std::abs(s[0] - s[s.size() - 2]), std::abs(s[1] - s[s.size() - 1]));
    // The jump from the last frame to the first is held to half the track's own largest step, so
    // the limit scales with the music.
    EXPECT_LE(seam, worst_step * 0.5);
}

}  // namespace
