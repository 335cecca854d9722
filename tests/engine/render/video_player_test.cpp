/*
 * Tests the video player against clips encoded in memory, so the expected picture, frame count and
 * tone of each are known from the arguments. make_clip builds an Ogg Theora file of alternating
 * red and blue frames and can join a Vorbis sine to it, using ogg_pages to split the encoded sound
 * into pages. The fixture puts one player in a scene tree and counts its signals; tests open a
 * clip, call play and then move time on with tree steps of a chosen length. Sound is judged by
 * rendering an audio server by hand and measuring the samples. The last tests cover clips that
 * cannot be opened and a decoder library that cannot be loaded.
 */
#include "engine/render/video_player.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstring>
#include <fstream>

#include "engine/audio/audio_fixtures.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"
#include "support/refused_libraries.h"
#include "support/temp_dir.h"

namespace {

using engine::VideoPlayer;

// The pages of an Ogg file, each header and body together.
std::vector<std::string> ogg_pages(const std::vector<std::uint8_t>& file) {
    // The whole file goes into the sync buffer in one write, so the loop needs no refill: it ends
    // at the first result other than 1, whether the data has run out or bytes had to be skipped.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buf, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    std::vector<std::string> pages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The page only points into memory owned by the sync state, so header and body are copied
        // out before the next page is asked for.
        std::string p(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        p.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
        pages.push_back(std::move(p));
    }
    ogg_sync_clear(&sync);
    return pages;
}

// Encodes a clip of `frames` solid pictures, red then blue on alternate frames. With a
// tone, a stereo 48 kHz Vorbis sine as long as the clip rides beside the pictures.
std::string make_clip(int frames, int fps, int w = 48, int h = 32, double tone_hz = 0.0) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 blocks, so the frame is rounded up while the picture size keeps
    // the real one. A width of 50 gives (50 + 15) & ~15 = 64; the default 48 x 32 is unchanged.
    info.frame_width = static_cast<ogg_uint32_t>((w + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((h + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(w);
    info.pic_height = static_cast<ogg_uint32_t>(h);
    info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    info.fps_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.quality = 48;
    th_enc_ctx* enc = th_encode_alloc(&info);
    th_info_clear(&info);
    EXPECT_NE(enc, nullptr);

    std::vector<std::string> pages;
    ogg_stream_state os;
    ogg_stream_init(&os, 4321);  // the sound stream is 1234
    ogg_page page;
    // Moves finished pages from the stream into the list. Passing ogg_stream_pageout takes pages
    // libogg considers full enough, while ogg_stream_flush also forces out a partly filled one.
    // The bytes are copied because the stream reuses its page memory.
    auto take = [&](int (*fn)(ogg_stream_state*, ogg_page*)) {
        while (fn(&os, &page) > 0) {
            std::string p(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
            p.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
            pages.push_back(std::move(p));
        }
    };
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(enc, &comment, &packet) > 0) {
        ogg_stream_packetin(&os, &packet);
        if (first) take(ogg_stream_flush);  // the first header has a page of its own
        first = false;
    }
    // Flushing here ends the header pages, so the first picture packet starts on a new page, as
    // the Theora mapping in Ogg requires.
    take(ogg_stream_flush);
    th_comment_clear(&comment);

    const int fw = (w + 15) & ~15, fh = (h + 15) & ~15;
    // With 4:2:0 sampling each colour plane has half the width and half the height: 48 x 32 needs
    // 1536 brightness bytes and 384 for each colour plane.
    std::vector<unsigned char> y(static_cast<std::size_t>(fw * fh)), u(static_cast<std::size_t>(fw * fh / 4)),
        v(static_cast<std::size_t>(fw * fh / 4));
    for (int f = 0; f < frames; ++f) {
        const bool red = f % 2 == 0;
        // The three fills are Y, Cb and Cr in BT.601 video range: (81, 90, 240) is red and (41,
        // 240, 110) is blue.
        std::fill(y.begin(), y.end(), red ? 81 : 41);
        std::fill(u.begin(), u.end(), red ? 90 : 240);
        std::fill(v.begin(), v.end(), red ? 240 : 110);
        th_ycbcr_buffer buf;
        buf[0] = {fw, fh, fw, y.data()};
        buf[1] = {fw / 2, fh / 2, fw / 2, u.data()};
        buf[2] = {fw / 2, fh / 2, fw / 2, v.data()};
        EXPECT_EQ(th_encode_ycbcr_in(enc, buf), 0);
        // The encoder has to be told which frame is the last, so that it marks the final packet as
        // the end of the stream.
        const int last = f == frames - 1 ? 1 : 0;
        while (th_encode_packetout(enc, last, &packet) > 0) ogg_stream_packetin(&os, &packet);
        take(ogg_stream_pageout);
    }
    // Pushes out the packets still waiting for a full page; without it a short clip would lose its
    // last frames.
    take(ogg_stream_flush);
    ogg_stream_clear(&os);
    th_encode_free(enc);

    std::vector<std::string> sound;
    if (tone_hz > 0.0) {
        constexpr int RATE = 48000;
        // Multiplying before dividing keeps the length whole: 10 frames at 10 fps give 10 * 48000
        // / 10 = 48000 samples per channel, one second.
        sound = ogg_pages(test_support::encode_ogg(tone_hz, RATE, 2, frames * RATE / fps));
        EXPECT_FALSE(sound.empty());
    }
    // Every stream's first page comes before any other page.
    std::string out = pages.front();
    if (!sound.empty()) out += sound.front();
    // The remaining pages are not interleaved by time: the pictures all come first, then the
    // sound, so a reader has to get past the pictures to reach the sound data.
    for (std::size_t i = 1; i < pages.size(); ++i) out += pages[i];
    for (std::size_t i = 1; i < sound.size(); ++i) out += sound[i];
    return out;
}

// Counts sign changes in the left channel of interleaved stereo, stepping two values at a time.
// Zero counts as positive, so silence gives 0, and a sine gives about two crossings per period.
int zero_crossings(const std::vector<float>& stereo) {
    int n = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f)) ++n;
    return n;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    // The tree must be declared before the player reference, because members are initialised in
    // declaration order and the player is created inside the tree.
    engine::SceneTree tree_;
    VideoPlayer& player_ = tree_.root().add_child<VideoPlayer>();
    int changed_ = 0;
    int finished_ = 0;
    void SetUp() override {
        player_.frame_changed.connect([this] { ++changed_; });
        player_.finished.connect([this] { ++finished_; });
    }
};

TEST_F(VideoPlayerTest, DecodesEveryFrameThenFinishes) {
    ASSERT_TRUE(player_.open_bytes(make_clip(12, 10)));
    EXPECT_EQ(player_.width(), 48);
    EXPECT_EQ(player_.height(), 32);
    EXPECT_DOUBLE_EQ(player_.frames_per_sec(), 10.0);
    player_.play();
    // play() shows the first picture by itself, before any step; each later step of 0.1 s is one
    // frame at 10 fps.
    EXPECT_EQ(player_.frames_shown(), 1);
    ASSERT_EQ(player_.frame_rgba().size(), 48u * 32u * 4u);
    // The first picture is red, the second blue.
    const auto& px = player_.frame_rgba();
    // The colour limits are loose because the pixels have been through lossy coding and a
    // conversion from YCbCr.
    EXPECT_GT(px[0], 200);
    EXPECT_LT(px[1], 60);
    EXPECT_LT(px[2], 60);
    EXPECT_EQ(px[3], 255);
    tree_.step(0.1);
    EXPECT_EQ(player_.frames_shown(), 2);
    EXPECT_LT(player_.frame_rgba()[0], 60);
    EXPECT_GT(player_.frame_rgba()[2], 200);

    // The limit of 30 steps makes a player that never finishes fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 30 && player_.playing(); ++i) tree_.step(0.1);
    EXPECT_EQ(player_.frames_shown(), 12);
    EXPECT_EQ(changed_, 12);
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(player_.playing());
}

TEST_F(VideoPlayerTest, LoopsWithoutFinishingAndStretchesIntoItsRect) {
    ASSERT_TRUE(player_.open_bytes(make_clip(5, 10)));
    player_.set_loop(true);
    std::vector<std::pair<bool, std::string>> sound;
    player_.set_bus("Music");
    player_.set_sound_hook([&](bool start, const std::string& bus) { sound.emplace_back(start, bus); });
    player_.play();
    // play() shows one frame and the 14 steps one each, so 15 frames are three passes of 5; the
    // count carries on across loops.
    for (int i = 0; i < 14; ++i) tree_.step(0.1);  // three passes minus one frame
    EXPECT_EQ(player_.frames_shown(), 15);
    EXPECT_EQ(finished_, 0);
    EXPECT_TRUE(player_.playing());
    ASSERT_FALSE(sound.empty());
    // The clip has no sound track, yet the hook is still told to start, with the bus set before
    // play().
    EXPECT_EQ(sound.front(), (std::pair<bool, std::string>{true, "Music"}));
    player_.stop();
    EXPECT_EQ(sound.back().first, false);

    // Until a rectangle is set, the player's own is the size of the clip.
    EXPECT_EQ(player_.rect().size.x, 48);
    player_.set_rect({10, 20, 1920, 1080});
    EXPECT_EQ(player_.rect().size.x, 1920);
    EXPECT_EQ(player_.rect().position.y, 20);

    // A silent player never asks for sound.
    sound.clear();
    player_.set_silent(true);
    player_.play();
    player_.stop();
    EXPECT_TRUE(sound.empty());
}

TEST_F(VideoPlayerTest, DrawsItsTextureStretchedAndTheTextureFollowsTheFrames) {
    engine::SceneRenderer renderer;
    engine::RecordingCanvas canvas;
    // Renders the tree into a recording canvas and finds the command that came from the player, or
    // null if it drew nothing. The pointer leads into the canvas's records, so it is fetched again
    // after each step.
    auto drawn = [&]() -> const engine::DrawCommand* {
        canvas.begin_frame({1920, 1080}, engine::Color::black());
        renderer.draw(tree_.root(), canvas);
        for (const auto& r : canvas.records())
            if (r.command.item == &player_) return &r.command;
        return nullptr;
    };
    ASSERT_TRUE(player_.open_bytes(make_clip(4, 10)));
    player_.set_rect({10, 20, 480, 320});
    EXPECT_EQ(drawn(), nullptr) << "nothing to show before the first picture";

    player_.play();
    const engine::DrawCommand* cmd = drawn();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->kind, engine::DrawKind::Texture);
    ASSERT_EQ(cmd->texture, player_.texture());
    EXPECT_EQ(cmd->bounds, engine::Rect2(10, 20, 480, 320)) << "stretched into its rectangle";
    EXPECT_GT(cmd->texture->pixel(24, 16).r, 0.8);
    // The number is copied now because the same texture object receives the next picture and will
    // then report a newer revision.
    const auto revision = cmd->texture->revision();

    tree_.step(0.1);
    cmd = drawn();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->texture, player_.texture()) << "one texture, new pixels";
    EXPECT_GT(cmd->texture->revision(), revision) << "the upload is refreshed";
    EXPECT_LT(cmd->texture->pixel(24, 16).r, 0.25);
    EXPECT_GT(cmd->texture->pixel(24, 16).b, 0.8);
    EXPECT_EQ(std::memcmp(player_.frame_rgba().data(), cmd->texture->image().rgba.data(), player_.frame_rgba().size()),
              0);

    // Two of the four frames are already shown; five more steps cover the other two and the end of
    // the clip. The last frame has index 3, which is odd and therefore blue.
    for (int i = 0; i < 5; ++i) tree_.step(0.1);
    EXPECT_FALSE(player_.playing());
    cmd = drawn();
    ASSERT_NE(cmd, nullptr) << "the last picture stays up";
    EXPECT_GT(cmd->texture->pixel(24, 16).b, 0.8);
}

TEST_F(VideoPlayerTest, SoundPlaysOnItsBusOrNotAtAllWhenSilent) {
    struct Case {
        const char* what;
        const char* bus;
        bool silent;
        const char* heard_on;  // nullptr: nothing heard
        const char* quiet_on;
    };
    const Case cases[] = {
        {"music bus", "Music", false, "Music", "SFX"},
        {"effects bus", "SFX", false, "SFX", "Music"},
        {"silent", "Music", true, nullptr, "Music"},
    };
    const std::string clip = make_clip(10, 10, 48, 32, 440.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case keeps voices and bus peaks from carrying over to the next.
        engine::AudioServer server{test_support::music_and_effects_layout()};
        player_.set_audio_server(&server);
        ASSERT_TRUE(player_.open_bytes(clip));
        EXPECT_TRUE(player_.has_sound());
        player_.set_bus(c.bus);
        player_.set_silent(c.silent);
        player_.play();
        tree_.step(0.1);
        const auto mixed = server.render_frames(engine::AudioServer::MIX_RATE / 4);
        const float peak = test_support::channel_peak(mixed, 0);
        if (c.heard_on) {
            EXPECT_GT(peak, 0.2f);
            EXPECT_GT(test_support::channel_peak(mixed, 1), 0.2f);
            // A quarter second of 440 Hz is 110 periods with two crossings each, so 220 are
            // expected, give or take 12.
            EXPECT_NEAR(zero_crossings(mixed), 2 * 440 / 4, 12) << "the clip's tone";
            EXPECT_GT(server.bus_peak(c.heard_on).max_db(), -20.0);
        } else {
            EXPECT_EQ(peak, 0.0f);
            EXPECT_EQ(server.active_voice_count(), 0);
        }
        EXPECT_LE(server.bus_peak(c.quiet_on).max_db(), -60.0);

        player_.stop();
        EXPECT_EQ(server.active_voice_count(), 0) << "stopping the clip stops its sound";
        // The player outlives this iteration's server, so it must let go of the pointer before the
        // server is destroyed.
        player_.set_audio_server(nullptr);
    }
}

TEST_F(VideoPlayerTest, WithoutAMixerOfItsOwnTheClipSoundsOnItsTrees) {
    engine::AudioServer server;
    // No server is set on the player itself, so the voice counted below can only have come through
    // the tree's context.
    tree_.set_context({.audio = &server});
    ASSERT_TRUE(player_.open_bytes(make_clip(10, 10, 48, 32, 440.0)));
    player_.play();
    tree_.step(0.1);
    EXPECT_EQ(server.active_voice_count(), 1);
    player_.stop();
    EXPECT_EQ(server.active_voice_count(), 0);
    // The server is local to the test while the tree belongs to the fixture and dies later, so the
    // context is cleared first.
    tree_.set_context({});
}

TEST_F(VideoPlayerTest, AClipWithoutSoundPlaysNothing) {
    engine::AudioServer server{test_support::music_and_effects_layout()};
    player_.set_audio_server(&server);
    engine::log::Capture capture;
    ASSERT_TRUE(player_.open_bytes(make_clip(3, 10)));
    EXPECT_FALSE(player_.has_sound());
    player_.play();
    EXPECT_EQ(server.active_voice_count(), 0);
    EXPECT_EQ(capture.warning_count(), 0u) << "no sound track is no fault";
    player_.stop();
}

TEST_F(VideoPlayerTest, MissingOrBrokenClipReportsItself) {
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "assets/video");
    std::ofstream(dir.path() / "assets/video/broken.ogv") << "not a video at all";
    engine::Content content(dir.path(), {});
    engine::log::Capture capture;
    EXPECT_FALSE(player_.open(content, "assets/video/intro"));
    EXPECT_TRUE(player_.missing());
    EXPECT_TRUE(capture.contains("VideoPlayer: clip 'assets/video/intro' is missing"));
    EXPECT_FALSE(player_.open(content, "assets/video/broken"));
    EXPECT_TRUE(player_.missing());
    player_.play();
    tree_.step(0.1);
    EXPECT_FALSE(player_.playing());
    EXPECT_EQ(changed_, 0);

    // The temporary stream closes at the end of this statement, so the clip is fully on disk
    // before it is opened. A good clip must also clear the missing state left by the failures
    // above.
    std::ofstream(dir.path() / "assets/video/good.ogv", std::ios::binary) << make_clip(3, 10);
    EXPECT_TRUE(player_.open(content, "assets/video/good"));
    EXPECT_FALSE(player_.missing());
}

// The decoder library is opened with the first clip; without it a good clip is as missing as
// a broken one, said once for the library and once for each clip.
TEST_F(VideoPlayerTest, WithoutTheDecoderLibraryAGoodClipIsMissing) {
    if (test_support::RefusedLibrary::asked_before("libtheoradec.so.1"))
        GTEST_SKIP() << "the decoder library was opened earlier in this process";
    const std::string clip = make_clip(3, 10);
    test_support::RefusedLibrary refused("libtheoradec.so.1");
    engine::log::Capture capture;
    // A second attempt separates the two messages: the library's must stay at one, the clip's must
    // reach two.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(player_.open_bytes(clip));
        EXPECT_TRUE(player_.missing());
        EXPECT_EQ(player_.texture(), nullptr);
        player_.play();
        tree_.step(0.5);
        EXPECT_FALSE(player_.playing());
    }
    EXPECT_EQ(changed_, 0);
    EXPECT_EQ(finished_, 0);
    EXPECT_EQ(capture.count("Videos cannot be played: libtheoradec.so.1: not found"), 1u);
    EXPECT_EQ(capture.count("VideoPlayer: the clip cannot be played without the video library"), 2u);
}

}  // namespace
