#include "engine/render/video_player.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/content.h"
#include "support/temp_dir.h"

namespace {

using engine::VideoPlayer;

// Encodes a clip of `frames` solid pictures, red then blue on alternate frames.
std::string make_clip(int frames, int fps, int w = 48, int h = 32) {
    th_info info;
    th_info_init(&info);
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

    std::string out;
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_page page;
    auto take = [&](int (*fn)(ogg_stream_state*, ogg_page*)) {
        while (fn(&os, &page) > 0) {
            out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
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
    take(ogg_stream_flush);
    th_comment_clear(&comment);

    const int fw = (w + 15) & ~15, fh = (h + 15) & ~15;
    std::vector<unsigned char> y(static_cast<std::size_t>(fw * fh)), u(static_cast<std::size_t>(fw * fh / 4)),
        v(static_cast<std::size_t>(fw * fh / 4));
    for (int f = 0; f < frames; ++f) {
        const bool red = f % 2 == 0;
        std::fill(y.begin(), y.end(), red ? 81 : 41);
        std::fill(u.begin(), u.end(), red ? 90 : 240);
        std::fill(v.begin(), v.end(), red ? 240 : 110);
        th_ycbcr_buffer buf;
        buf[0] = {fw, fh, fw, y.data()};
        buf[1] = {fw / 2, fh / 2, fw / 2, u.data()};
        buf[2] = {fw / 2, fh / 2, fw / 2, v.data()};
        EXPECT_EQ(th_encode_ycbcr_in(enc, buf), 0);
        const int last = f == frames - 1 ? 1 : 0;
        while (th_encode_packetout(enc, last, &packet) > 0) ogg_stream_packetin(&os, &packet);
        take(ogg_stream_pageout);
    }
    take(ogg_stream_flush);
    ogg_stream_clear(&os);
    th_encode_free(enc);
    return out;
}

class VideoPlayerTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(player_.frames_shown(), 1);
    ASSERT_EQ(player_.frame_rgba().size(), 48u * 32u * 4u);
    // The first picture is red, the second blue.
    const auto& px = player_.frame_rgba();
    EXPECT_GT(px[0], 200);
    EXPECT_LT(px[1], 60);
    EXPECT_LT(px[2], 60);
    EXPECT_EQ(px[3], 255);
    tree_.step(0.1);
    EXPECT_EQ(player_.frames_shown(), 2);
    EXPECT_LT(player_.frame_rgba()[0], 60);
    EXPECT_GT(player_.frame_rgba()[2], 200);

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
    for (int i = 0; i < 14; ++i) tree_.step(0.1);  // three passes minus one frame
    EXPECT_EQ(player_.frames_shown(), 15);
    EXPECT_EQ(finished_, 0);
    EXPECT_TRUE(player_.playing());
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(sound.front(), (std::pair<bool, std::string>{true, "Music"}));
    player_.stop();
    EXPECT_EQ(sound.back().first, false);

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

    std::ofstream(dir.path() / "assets/video/good.ogv", std::ios::binary) << make_clip(3, 10);
    EXPECT_TRUE(player_.open(content, "assets/video/good"));
    EXPECT_FALSE(player_.missing());
}

}  // namespace
