/*
 * Drives a scene tree by hand with chosen frame lengths and checks the statistics node that
 * watches it: frame rate, frame time, draw calls, node count and resident memory. The first test
 * is one running story, so its later counts depend on each step before them. The others cover a
 * statistics node that joins along with its parent, and the parsing of statm text from a file.
 */
#include "engine/render/frame_stats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/scene_tree.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

TEST(FrameStatsTest, RatesTimesDrawCallsAndNodesFollowTheFrames) {
    SceneTree tree;
    auto& screen = tree.root().add_child<Node>("Screen");
    screen.add_child<Node>("A");
    std::size_t calls = 7;
    auto& stats = tree.root().add_child<FrameStats>();
    // The source captures calls by reference, so changing the variable later changes what the next
    // frame reports.
    stats.set_draw_call_source([&] { return calls; });
    EXPECT_EQ(stats.frames_seen(), 0u);
    EXPECT_EQ(stats.fps(), 0.0);

    tree.step(1.0 / 20.0);
    EXPECT_DOUBLE_EQ(stats.frame_time_ms(), 50.0);
    EXPECT_DOUBLE_EQ(stats.fps(), 20.0) << "before the first sample ends, the frame's own rate";
    EXPECT_EQ(stats.draw_calls(), 7u);
    EXPECT_EQ(stats.node_count(), 4u) << "root, screen, A and the statistics";

    // Half a second of 50 ms frames, then more than half a second of 10 ms ones.
    for (int i = 0; i < 9; ++i) tree.step(0.05);
    // Ten frames of 50 ms have passed, half a second in all, which ends a sample at 20 frames per
    // second.
    EXPECT_NEAR(stats.fps(), 20.0, 1e-9);
    for (int i = 0; i < 60; ++i) tree.step(0.01);
    EXPECT_NEAR(stats.fps(), 100.0, 1e-6);
    EXPECT_DOUBLE_EQ(stats.frame_time_ms(), 10.0);

    calls = 3;
    auto& added = screen.add_child<Node>("B");
    added.add_child<Node>("C");
    tree.step(0.01);
    EXPECT_EQ(stats.draw_calls(), 3u);
    EXPECT_EQ(stats.node_count(), 6u);
    added.queue_free();
    tree.step(0.01);
    engine::PauseHold hold = tree.hold_pause();
    tree.step(0.01);
    EXPECT_EQ(stats.node_count(), 4u) << "freed nodes leave the count";
    // 1 + 9 + 60 frames, then one with B and C added, one after queue_free and one paused make 73.
    // Another tree.step above this line changes the sum.
    EXPECT_EQ(stats.frames_seen(), 73u) << "paused frames count too";
    hold.release();

    // A frame of no length must give a time of zero.
    tree.step(0.0);
    EXPECT_DOUBLE_EQ(stats.frame_time_ms(), 0.0);
    EXPECT_TRUE(stats.resident_bytes().has_value());
    EXPECT_GT(*stats.resident_bytes(), 1u << 20) << "this test program holds more than a megabyte";
}

TEST(FrameStatsTest, AddedWithItsSubtreeCountsEveryNodeOnce) {
    SceneTree tree;
    auto holder = std::make_unique<Node>("Holder");
    holder->add_child<FrameStats>();
    holder->add_child<Node>("Later");
    // The cast holds because the statistics were added first; a child put before them would make
    // it invalid.
    auto& stats = static_cast<FrameStats&>(*holder->children().front());
    tree.root().add_child_node(std::move(holder));
    tree.step(0.01);
    // The root, Holder, the statistics and Later make four, though Holder's children were attached
    // before it joined the tree.
    EXPECT_EQ(stats.node_count(), 4u);
    EXPECT_EQ(stats.draw_calls(), 0u) << "no source: no draw calls";
}

TEST(FrameStatsTest, ResidentBytesAreReadFromStatmPages) {
    test_support::TempDir dir;
    const long page = ::sysconf(_SC_PAGESIZE);
    struct Case {
        const char* text;
        std::optional<std::uint64_t> bytes;
    };
    // The second field is the resident size in pages: with pages of 4096 bytes, 1200 gives
    // 4915200. A real zero is a value, while unreadable or missing fields give none.
    const Case cases[] = {
        {"5000 1200 300 10 0 900 0\n", 1200ull * static_cast<std::uint64_t>(page)},
        {"1 0 0 0 0 0 0", 0u},
        {"", std::nullopt},
        {"abc def", std::nullopt},
        {"100", std::nullopt},
        {"10 20 0 0 0 0 0", std::nullopt},  // more resident than in all: not a statm
    };
    for (const Case& c : cases) {
        const auto file = dir.path() / "statm";
        std::ofstream(file) << c.text;
        EXPECT_EQ(FrameStats::read_resident_bytes(file), c.bytes) << c.text;
    }
    EXPECT_EQ(FrameStats::read_resident_bytes(dir.path() / "missing"), std::nullopt);
}

}  // namespace
}  // namespace engine
