/*
 * Encodes short sine tones in memory, loads them back through AudioStream and compares the
 * reported format, rate, length and loudness with the numbers given to the encoder. The playback
 * cases hand the stream to an AudioServer and pull sound with render_frames(), so time is counted
 * in rendered frames and not by a clock. The last case feeds in damaged or missing input and
 * expects an empty result plus a logged warning.
 */
#include "engine/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/audio/audio_fixtures.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

using namespace engine;
using test_support::channel_peak;

namespace {

using Encoder = std::function<std::vector<std::uint8_t>(double, int, int, int)>;

// One row of the table. Rate, channels and frames go to the encoder and are then compared with
// what the decoder reports, so input and expectation cannot drift apart.
struct Fixture {
    const char* name;
    AudioFormat format;
    Encoder encode;
    int rate;
    int channels;
    // Counted per channel: 36000 frames at 48000 Hz last 0.75 s in stereo as in mono.
    int frames;
    int tolerance_frames;  // MP3 decoders may differ by a few samples at the edges
};

const Fixture FIXTURES[] = {
    {"wav mono 22050", AudioFormat::Wav, test_support::encode_wav_16, 22050, 1, 22050, 0},
    {"wav stereo 48000", AudioFormat::Wav, test_support::encode_wav_16, 48000, 2, 36000, 0},
    {"ogg mono 44100", AudioFormat::Ogg, test_support::encode_ogg, 44100, 1, 44100, 0},
    {"ogg stereo 48000", AudioFormat::Ogg, test_support::encode_ogg, 48000, 2, 24000, 0},
    {"mp3 mono 44100", AudioFormat::Mp3, test_support::encode_mp3, 44100, 1, 44100, 2},
    {"mp3 stereo 32000", AudioFormat::Mp3, test_support::encode_mp3, 32000, 2, 48000, 2},
};

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the path is returned and loaded. Binary mode keeps newline bytes in the sound from being
// translated on platforms that do so.
std::string write_file(const test_support::TempDir& dir, const std::string& name, const std::vector<std::uint8_t>& b) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

}  // namespace

TEST(AudioStreamTest, DecodedFixturesHaveTheirLengthRateAndLevel) {
    test_support::TempDir dir;
    for (const Fixture& f : FIXTURES) {
        SCOPED_TRACE(f.name);
        const auto bytes = f.encode(440.0, f.rate, f.channels, f.frames);
        ASSERT_FALSE(bytes.empty());
        // The same sound from memory, from a file without an extension, and streamed from that file.
        const std::string path = write_file(dir, std::string("clip_") + std::to_string(&f - FIXTURES), bytes);
        // Two modes times two sources give four loads for each fixture.
        const AudioLoadMode modes[] = {AudioLoadMode::Memory, AudioLoadMode::Stream};
        for (const AudioLoadMode mode : modes) {
            for (int from_file = 0; from_file < 2; ++from_file) {
                SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " file " << from_file);
                auto s = from_file ? AudioStream::load(path, mode) : AudioStream::from_bytes(bytes, f.name, mode);
                ASSERT_TRUE(s.has_value());
                EXPECT_EQ(s->format(), f.format);
                EXPECT_EQ(s->sample_rate(), f.rate);
                // A tolerance of 0 demands the exact frame count for WAV and Ogg; MP3 may be off
                // by two frames.
                EXPECT_NEAR(static_cast<double>(s->length_frames()), f.frames, f.tolerance_frames);
                EXPECT_NEAR(s->length_sec(), static_cast<double>(f.frames) / f.rate, 1e-3);
                // WAV reports itself as not streamed even when Stream was asked for, so its
                // samples are checked below in both modes.
                EXPECT_EQ(s->streamed(), mode == AudioLoadMode::Stream && f.format != AudioFormat::Wav);
                if (!s->streamed()) {
                    ASSERT_NE(s->pcm(), nullptr);
                    EXPECT_NEAR(static_cast<double>(s->pcm()->frames()), f.frames, f.tolerance_frames);
                    // Mono comes out on both sides; the fixtures are sines at half scale.
                    EXPECT_NEAR(channel_peak(s->pcm()->samples, 0), 0.5, 0.05);
                    EXPECT_NEAR(channel_peak(s->pcm()->samples, 1), 0.5, 0.05);
                }
            }
        }
    }
}

TEST(AudioStreamTest, StreamedMusicPlaysThroughTheMixerToItsEnd) {
    test_support::TempDir dir;
    // 132300 frames make three seconds of sound.
    const int rate = 44100, frames = 3 * 44100;  // longer than the stream ring holds
    const std::string path = write_file(dir, "theme.ogg", test_support::encode_ogg(440.0, rate, 2, frames));
    auto theme = AudioStream::load(path, AudioLoadMode::Stream);
    ASSERT_TRUE(theme.has_value());
    ASSERT_TRUE(theme->streamed());
    AudioServer server{test_support::music_and_effects_layout()};
    const VoiceId v = server.start_voice(*theme, "Music", 0.0, {});
    // Counts output frames at the mixer's rate, not the file's 44100. The loop also stops after
    // five seconds' worth, so a voice that never ends fails the test instead of hanging it.
    int rendered = 0;
    // Starts above the sine's peak of about 0.5, so the first measured run replaces it.
    float quietest_chunk = 1.0f;
    // Pulled the way the device does, in small runs, with the main loop topping up between them.
    while (server.voice_active(v) && rendered < 5 * AudioServer::MIX_RATE) {
        const auto out = server.render_frames(800);
        rendered += 800;
        // Asked again after rendering: the run in which the voice ends may be partly silent and
        // would spoil the minimum.
        if (server.voice_active(v)) quietest_chunk = std::min(quietest_chunk, channel_peak(out, 0));
        // Sixty runs of 800 are 48000 frames, checked once in the middle of playback.
        if (rendered == 800 * 60) {
            EXPECT_NEAR(server.voice_position_sec(v), 60 * 800.0 / AudioServer::MIX_RATE, 0.02);
        }
    }
    // The end is noticed in whole runs of 800 frames, so the total can overshoot a little.
    EXPECT_NEAR(rendered / static_cast<double>(AudioServer::MIX_RATE), 3.0, 0.03);
    EXPECT_GT(quietest_chunk, 0.4f) << "no gaps while streaming";
}

TEST(AudioStreamTest, StreamedLoopStartsAgainAtItsOffset) {
    const int rate = 48000;
    auto theme =
        AudioStream::from_bytes(test_support::encode_ogg(440.0, rate, 1, 2 * rate), "loop.ogg", AudioLoadMode::Stream);
    ASSERT_TRUE(theme.has_value());
    theme->set_loop(true);
    theme->set_loop_offset_sec(1.0);
    AudioServer server{test_support::music_and_effects_layout()};
    const VoiceId v = server.start_voice(*theme, "Music", 0.0, {});
    for (int i = 0; i < 60 * 3; ++i) server.render_frames(800);  // 3 s: 2 s to the end, then 1 s more
    // A two-second sound without a loop would have ended by now.
    EXPECT_TRUE(server.voice_active(v));
    EXPECT_NEAR(server.voice_position_sec(v), 1.0, 0.03);
    // 4800 more frames show that the voice is still sounding, not merely marked active.
    EXPECT_NEAR(channel_peak(server.render_frames(4800), 0), 0.5, 0.05);
}

TEST(AudioStreamTest, UnreadableSoundsAreRefusedWithAWarning) {
    test_support::TempDir dir;
    // Set up before the first load so that each refusal's warning is counted.
    log::Capture logs;
    EXPECT_FALSE(AudioStream::load((dir.path() / "missing.ogg").string()).has_value());
    EXPECT_FALSE(AudioStream::from_bytes({'h', 'e', 'l', 'l', 'o'}, "text").has_value());
    std::vector<std::uint8_t> broken = test_support::encode_ogg(440.0, 44100, 1, 4410);
    // Forty bytes keep the mark at the start of an Ogg page, so the data still looks like Ogg but
    // cannot be decoded.
    broken.resize(40);  // the header page cut short
    EXPECT_FALSE(AudioStream::from_bytes(broken, "broken.ogg").has_value());
    std::vector<std::uint8_t> bad_wav = test_support::encode_wav_16(440.0, 44100, 1, 4410);
    // Twenty bytes reach past the RIFF and WAVE marks but hold neither a full header nor any
    // samples.
    bad_wav.resize(20);
    EXPECT_FALSE(AudioStream::from_bytes(bad_wav, "broken.wav").has_value());
    // One warning for each of the four refused loads; a lower bound, since a refusal may log more
    // than once.
    EXPECT_GE(logs.warning_count(), 4u);
    EXPECT_FALSE(AudioStream{}.valid());
}
