// The campaign soak's verdict on its figures, and its command line.
#include <gtest/gtest.h>

#include <optional>

#include "tools/campaign_soak/soak_figures.h"
#include "tools/campaign_soak/soak_run.h"

using namespace campaign_soak;

namespace {

// Feeds hand-made figures to the soak's verdict, its report lines, its memory split and its option
// parser, so no game has to run. This helper fills one return to the map, with the stage equal to
// the battle number and four fixed frame times; the verdict cases build on it through a local
// lambda, and the line test prints one directly. Expected texts are matched as fragments, so
// wording around them may change, but the figures and their spacing may not.
MapReturn back_at_map(int battle, std::string outcome, double mb, std::size_t nodes, std::size_t map_nodes) {
    MapReturn r;
    r.battle = battle;
    r.stage = battle;
    r.outcome = std::move(outcome);
    r.resident_mb = mb;
    r.nodes = nodes;
    r.scene_nodes = map_nodes;
    r.frames_ms = {8.0, 9.0, 10.0, 30.0};
    return r;
}

TEST(CampaignSoakVerdict, NodesAndMemoryMustComeBack) {
    const auto at = [](int battle, double mb, std::vector<std::string> outside, std::size_t map_nodes = 600) {
        // The total follows the paths listed: the three base paths give 603 nodes, and one stray
        // makes it 604.
        MapReturn r = back_at_map(battle, "won 3*", mb, 600 + outside.size(), map_nodes);
        r.outside_paths = std::move(outside);
        return r;
    };
    const std::vector<std::string> base = {"/root/Gui", "/root/Services", "/root/Services/Music"};
    // Appends without removing duplicates, because the same path listed twice stands for two
    // nodes.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = base;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        const char* what;
        std::vector<MapReturn> returns;
        std::optional<std::size_t> reopened;
        bool sound;
        const char* names;
    };
    // A path that turns up once and stays at one is only named, while one whose count grows from
    // battle 2 to battle 3 is a fault. The climbing case shows that the first return is left out
    // of the trend: 320, 345 and 370 rise by 25.0 a battle, whereas a line fitted through 300 as
    // well would give 23.5. The steady case wanders by tens of MB, yet from battle 2 on its slope
    // is about 2.5, under the limit of 4.0.
    const std::vector<Case> cases = {
        {"steady after the first battle, the zones' pictures making the figure wander",
         {at(1, 260, base), at(2, 259, base), at(3, 276, base), at(4, 284, base), at(5, 282, base), at(6, 287, base),
          at(7, 267, base), at(8, 275, base), at(9, 294, base), at(10, 291, base)},
         600,
         true,
         "sound"},
        {"a sound's player made the first time it plays is named, and no fault",
         {at(1, 300, base), at(2, 300, with({"/root/Services/Cue_tower_upgraded"})),
          at(3, 300, with({"/root/Services/Cue_tower_upgraded"}))},
         std::nullopt,
         true,
         "first made in battle 2: /root/Services/Cue_tower_upgraded"},
        {"a node left behind by each battle",
         {at(1, 300, base), at(2, 300, with({"/root/Stray"})), at(3, 300, with({"/root/Stray", "/root/Stray"}))},
         std::nullopt,
         false,
         "holds 2 of /root/Stray, after battle 2 1"},
        {"the map opened afresh holds more than on the return",
         {at(1, 300, base), at(2, 300, base, 604)},
         610,
         false,
         "opened afresh holds 610 nodes, on the last return 604"},
        {"memory climbing battle after battle",
         {at(1, 300, base), at(2, 320, base), at(3, 345, base), at(4, 370, base)},
         std::nullopt,
         false,
         "climbs 25.0 MB a battle"},
    };
    for (const Case& c : cases) {
        const Verdict v = judge(c.returns, 4.0, c.reopened);
        EXPECT_EQ(v.sound, c.sound) << c.what << "\n" << v.text;
        EXPECT_NE(v.text.find(c.names), std::string::npos) << c.what << "\n" << v.text;
    }
    // A run that never came back to the map has proved nothing and must not pass.
    EXPECT_FALSE(judge({}, 4.0).sound);
}

TEST(CampaignSoakVerdict, PercentilesTrendAndTheLine) {
    // No samples give 0, not a read past the end of an empty list.
    EXPECT_DOUBLE_EQ(percentile({}, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(least_squares_slope({1, 2, 3, 4}, {10, 12, 14, 16}), 2.0);
    // One point has no spread in x either, so the division by zero has to be avoided here too.
    EXPECT_DOUBLE_EQ(least_squares_slope({5}, {10}), 0.0);
    EXPECT_DOUBLE_EQ(least_squares_slope({2, 2}, {1, 9}), 0.0) << "no spread in x: no slope";
    // The input is unsorted on purpose. Sorted, it is 1 2 3 4, and the place 0.5 * 3 = 1.5 lies
    // halfway between 2 and 3.
    EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 1.0), 4.0);
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);
    // Place 0.99 * 99 = 98.01 counted from zero, so a hundredth of the way from 99 to 100.
    EXPECT_NEAR(percentile(hundred, 0.99), 99.01, 1e-9);
    MapReturn r = back_at_map(3, "won 2*", 412.34, 2345, 1210);
    r.heap_mb = 120.46;
    // The fixed frame times 8, 9, 10 and 30 have the median 9.5. The double spaces expected below
    // are the padding that keeps the columns of successive lines aligned.
    const std::string line = map_return_line(r);
    EXPECT_NE(line.find("stage  3"), std::string::npos) << line;
    EXPECT_NE(line.find("median   9.5 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("resident  412.3 MB (heap 120.5)"), std::string::npos) << line;
    EXPECT_NE(line.find("nodes 2345 (map 1210)"), std::string::npos) << line;
    r.battle_peak_mb = 480.06;
    r.map_peak_mb = 330.24;
    EXPECT_NE(map_return_line(r).find("peak battle  480.1 map  330.2"), std::string::npos) << map_return_line(r);
}

TEST(CampaignSoakVerdict, HoldingsSortPicturesBySizeAndNameTheLargest) {
    constexpr std::uint64_t MB = 1024 * 1024;
    Holdings h;
    // The expected sums show what the flags mean: the first counts a picture into in_memory_mb,
    // the second into on_gpu_mb. A picture with both counts in both, so 8.0 and 10.5 add up to
    // more than the 16 MB of pictures.
    h.add_picture("assets/backgrounds/stage_3", 8 * MB, false, true);
    h.add_picture("assets/backgrounds/rift", 4 * MB, true, false);
    h.add_picture("assets/towers/sheet", 2 * MB, true, true);
    h.add_picture("", MB / 2, true, true);
    for (int i = 0; i < 6; ++i) h.add_picture("assets/ui/dot_" + std::to_string(i), MB / 4, true, false);
    // A picture of exactly 4 MB counts as big: 8 + 4 = 12.
    EXPECT_EQ(h.big.count, 2u);
    EXPECT_DOUBLE_EQ(h.big.mb, 12.0);
    EXPECT_EQ(h.middle.count, 1u);
    EXPECT_EQ(h.small.count, 7u);
    // The half megabyte without a name plus six quarters.
    EXPECT_DOUBLE_EQ(h.small.mb, 2.0);
    EXPECT_DOUBLE_EQ(h.on_gpu_mb, 10.5);
    EXPECT_DOUBLE_EQ(h.in_memory_mb, 8.0);
    // Ten pictures were added, so the list is cut to its limit. The assertion ends the test here
    // before the indexing below could run past a shorter list.
    ASSERT_EQ(h.largest.size(), Holdings::LARGEST);
    EXPECT_EQ(h.largest[0].first, "assets/backgrounds/stage_3");
    EXPECT_EQ(h.largest[2].first, "assets/towers/sheet");
    // An empty path gets a readable label in its place.
    EXPECT_EQ(h.largest[3].first, "(made in code)");
    h.font_faces = 9;
    h.heap_used_mb = 150.2;
    // 301.25 is exact in binary, so one decimal rounds to the even digit and prints 301.2.
    const std::string line = holdings_line("at the map", 301.25, h);
    for (const char* part : {"holds at the map: resident 301.2 MB", "4 MB+ 2 = 12.0 MB", "1-4 MB 1 = 2.0 MB",
                             "smaller 7 = 2.0 MB", "fonts 9 faces", "heap 150.2 MB used",
                             "largest: assets/backgrounds/stage_3 8.0 MB, assets/backgrounds/rift 4.0 MB"})
        EXPECT_NE(line.find(part), std::string::npos) << part << "\n" << line;
}

TEST(CampaignSoakVerdict, ResidentMemoryIsSplitByKindOfMapping) {
    // A library in two mappings (code, and relocated data partly written), the heap, an anonymous
    // block, the window's shared image, and a mapping with no path.
    const std::string smaps =
        R"(55d0c000-55d0d000 r-xp 00000000 08:01 1001                       /usr/lib/libLLVM-15.so.1
Size:               4096 kB
Rss:                3072 kB
Anonymous:             0 kB
VmFlags: rd ex mr mw me
55d0d000-55d0e000 rw-p 00001000 08:01 1001                       /usr/lib/libLLVM-15.so.1
Rss:                2048 kB
Anonymous:          1024 kB
55e00000-55f00000 rw-p 00000000 00:00 0                          [heap]
Rss:               10240 kB
Anonymous:         10240 kB
7f000000-7f100000 rw-p 00000000 00:00 0 
Rss:                5120 kB
Anonymous:          5120 kB
7f200000-7f300000 rw-s 00000000 00:01 7                          /SYSV00000000 (deleted)
Rss:                8192 kB
Anonymous:             0 kB
7f400000-7f401000 r--p 00000000 08:01 2002                       /usr/lib/libc.so.6
Rss:                1024 kB
Anonymous:             0 kB
)";
    // Only Rss and Anonymous matter to the sums; the first mapping's Size of 4096 kB appears in
    // none of them.
    const auto r = resident_by_kind(smaps);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->files_mb, 5.0);  // 3 + (2 - 1) + 1
    // 1 MB of library data that was written to, 10 of heap and 5 without a path.
    EXPECT_DOUBLE_EQ(r->anonymous_mb, 16.0);
    EXPECT_DOUBLE_EQ(r->shared_mb, 8.0);
    EXPECT_EQ(r->largest_file, "libLLVM-15.so.1");
    // Both mappings of the library are added under one name, without its folder: 3 + 1.
    EXPECT_DOUBLE_EQ(r->largest_file_mb, 4.0);
    // Empty text gives no result, which differs from a split of all zeros.
    EXPECT_FALSE(resident_by_kind(""));
    Holdings h;
    h.resident = r;
    EXPECT_NE(holdings_line("at the map", 100.0, h)
                  .find("resident by kind: files 5.0 MB (largest libLLVM-15.so.1 4.0 MB), anonymous 16.0 MB, "
                        "shared memory 8.0 MB"),
              std::string::npos);
}

TEST(CampaignSoakOptions, FlagsAndRefusals) {
    std::string why;
    auto o = parse_options({"--battles", "3", "--no-draw", "--max-trend-mb", "500"}, why);
    ASSERT_TRUE(o) << why;
    EXPECT_EQ(o->battles, 3);
    EXPECT_FALSE(o->draw);
    EXPECT_DOUBLE_EQ(o->max_trend_mb, 500.0);
    // A missing value, a count of zero, a word, a number with trailing letters, a negative limit
    // and an unknown flag.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--battles"},
                                                                                     {"--battles", "0"},
                                                                                     {"--battles", "x"},
                                                                                     {"--battles", "2x"},
                                                                                     {"--max-trend-mb", "-1"},
                                                                                     {"--loud"}}) {
        // Cleared each time, so a reason left by the previous refusal cannot satisfy the check
        // below.
        why.clear();
        EXPECT_FALSE(parse_options(bad, why)) << bad.front();
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
