// The campaign soak's verdict on its figures, and its command line.
#include <gtest/gtest.h>

#include "tools/campaign_soak/soak_figures.h"
#include "tools/campaign_soak/soak_run.h"

using namespace campaign_soak;

namespace {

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
    struct Case {
        const char* what;
        std::vector<MapReturn> returns;
        bool sound;
        const char* names;
    };
    const std::vector<Case> cases = {
        {"steady, the first battle filling caches",
         {back_at_map(1, "won 3*", 300, 1000, 600), back_at_map(2, "won 3*", 340, 1004, 604),
          back_at_map(3, "won 2*", 350, 1008, 608), back_at_map(4, "lost", 345, 1008, 608)},
         true,
         ""},
        {"a node left behind outside the map by each battle",
         {back_at_map(1, "won 3*", 300, 1000, 600), back_at_map(2, "won 3*", 300, 1005, 604)},
         false,
         "outside the map holds 401"},
        {"the map grows after a loss, which unlocks nothing",
         {back_at_map(1, "won 3*", 300, 1000, 600), back_at_map(2, "lost", 300, 1003, 603)},
         false,
         "(a loss)"},
        {"memory climbing battle after battle",
         {back_at_map(1, "won 3*", 300, 1000, 600), back_at_map(2, "won 3*", 320, 1000, 600),
          back_at_map(3, "won 3*", 345, 1000, 600), back_at_map(4, "won 3*", 370, 1000, 600)},
         false,
         "grew 50.0 MB"},
    };
    for (const Case& c : cases) {
        const Verdict v = judge(c.returns, 32.0);
        EXPECT_EQ(v.sound, c.sound) << c.what << "\n" << v.text;
        EXPECT_NE(v.text.find(c.names), std::string::npos) << c.what << "\n" << v.text;
    }
    EXPECT_FALSE(judge({}, 32.0).sound);
}

TEST(CampaignSoakVerdict, PercentilesAndTheLine) {
    EXPECT_DOUBLE_EQ(percentile({}, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 1.0), 4.0);
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);
    EXPECT_NEAR(percentile(hundred, 0.99), 99.01, 1e-9);
    const std::string line = map_return_line(back_at_map(3, "won 2*", 412.34, 2345, 1210));
    EXPECT_NE(line.find("stage  3"), std::string::npos) << line;
    EXPECT_NE(line.find("median   9.5 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("resident  412.3 MB"), std::string::npos) << line;
    EXPECT_NE(line.find("nodes 2345 (map 1210)"), std::string::npos) << line;
}

TEST(CampaignSoakOptions, FlagsAndRefusals) {
    std::string why;
    auto o = parse_options({"--battles", "3", "--no-draw", "--max-growth-mb", "500"}, why);
    ASSERT_TRUE(o) << why;
    EXPECT_EQ(o->battles, 3);
    EXPECT_FALSE(o->draw);
    EXPECT_DOUBLE_EQ(o->max_growth_mb, 500.0);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--battles"},
                                                                                     {"--battles", "0"},
                                                                                     {"--battles", "x"},
                                                                                     {"--battles", "2x"},
                                                                                     {"--max-growth-mb", "-1"},
                                                                                     {"--loud"}}) {
        why.clear();
        EXPECT_FALSE(parse_options(bad, why)) << bad.front();
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
