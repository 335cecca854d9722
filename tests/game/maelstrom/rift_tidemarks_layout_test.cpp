// Where the tidemarks gauge puts its marks: hidden with nothing to show, the running tide's
// uncarved mark at the foot, the scale's top and notches, only the latest ten tides, and labels
// spread 30 apart with none above the top line.
#include "game/maelstrom/rift_tidemarks_layout.h"

#include <gtest/gtest.h>

namespace marks = game::rift_tidemarks;

TEST(RiftTidemarksTest, HiddenWithNothingToShowAndTheRunningTidesMarkAtTheFoot) {
    EXPECT_FALSE(marks::lay_out({}, 0).visible);
    // Each entry drops out for its own reason: a best wave of 0, a key that is not a number, and a
    // negative tide number. The second argument, 0, means no tide is running, so nothing is left
    // to draw.
    EXPECT_FALSE(marks::lay_out({{"1", 0}, {"x", 20}, {"-2", 9}}, 0).visible) << "no wave, no number: no record";
    const marks::Layout running = marks::lay_out({}, 1);
    ASSERT_TRUE(running.visible);
    ASSERT_EQ(running.marks.size(), 1u);
    // Smaller y is higher up: the scale runs from 466 at the foot to 96 at its top. A running tide
    // without a record has wave 0 and so stands at the foot.
    EXPECT_DOUBLE_EQ(running.marks[0].y, 466.0);
    EXPECT_EQ(running.marks[0].text, "I  Ash  \u00b7  not carved yet");
    EXPECT_TRUE(running.marks[0].current);
    EXPECT_EQ(running.marks[0].wave, 0);
    EXPECT_EQ(marks::short_name(game::rift_tide::tide(2)), "Hoarfrost");
    EXPECT_EQ(marks::short_name(game::rift_tide::tide(3)), "Drowned");
    EXPECT_EQ(marks::short_name(game::rift_tide::tide(4)), "Starless");
    EXPECT_DOUBLE_EQ(marks::half_width(72.0), 45.0);
    EXPECT_DOUBLE_EQ(marks::half_width(480.0), 50.0);
}

TEST(RiftTidemarksTest, TheScaleRisesAboveTheDeepestMark) {
    struct Case {
        std::map<std::string, int> bests;
        int top_wave;
        std::vector<int> notches;
    };
    // Only the deepest best sets the top: 12 and 45 give 60. The room above it is not constant, as
    // 30 gains 10 and 200 gains 30. Notches fall on every tenth wave and stop before the top
    // itself.
    const std::vector<Case> cases = {
        {{{"1", 12}, {"2", 45}}, 60, {10, 20, 30, 40, 50}},
        {{{"1", 30}}, 40, {10, 20, 30}},
        {{{"1", 200}}, 230, {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110,
                             120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220}},
    };
    for (const Case& c : cases) {
        const marks::Layout layout = marks::lay_out(c.bests, 0);
        EXPECT_EQ(layout.top_wave, c.top_wave);
        EXPECT_EQ(layout.notches, c.notches);
        EXPECT_DOUBLE_EQ(layout.wave_y(layout.top_wave), 96.0);
        // A wave beyond the top is held at the top line, so doubling 60 to 120 still gives 96.
        EXPECT_DOUBLE_EQ(layout.wave_y(layout.top_wave * 2), 96.0);
    }
    const marks::Layout two = marks::lay_out({{"1", 12}, {"2", 45}}, 2);
    ASSERT_EQ(two.marks.size(), 2u) << "the running tide is recorded: no second mark";
    EXPECT_EQ(two.marks[0].number, 1) << "lowest first";
    EXPECT_EQ(two.marks[1].text, "II  Hoarfrost  \u00b7  wave 45");
    EXPECT_TRUE(two.marks[1].current);
    EXPECT_FALSE(two.marks[0].current);
}

TEST(RiftTidemarksTest, OnlyTheLatestTenTidesAndLabelsSpreadApart) {
    std::map<std::string, int> twelve;
    // The keys are strings, so the map holds "10", "11" and "12" ahead of "2". Taking its last ten
    // entries would drop tides 1 and 10. The latest ten by number are 3 to 12, which the checks
    // below expect.
    for (int tide = 1; tide <= 12; ++tide) twelve[std::to_string(tide)] = 5 * tide;
    const marks::Layout latest = marks::lay_out(twelve, 0);
    ASSERT_EQ(latest.marks.size(), 10u);
    std::vector<int> numbers;
    for (const marks::Mark& mark : latest.marks) numbers.push_back(mark.number);
    // Marks are ordered by wave, not by tide number, so the numbers are sorted before the ends are
    // checked.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers.front(), 3);
    EXPECT_EQ(numbers.back(), 12);

    std::map<std::string, int> equal;
    for (int tide = 1; tide <= 4; ++tide) equal[std::to_string(tide)] = 50;
    const marks::Layout same = marks::lay_out(equal, 0);
    ASSERT_EQ(same.marks.size(), 4u);
    for (std::size_t i = 1; i < same.marks.size(); ++i) {
        EXPECT_DOUBLE_EQ(same.marks[i].y, same.marks[0].y) << "the grooves coincide";
        // The difference is positive because each later mark's label stands 30 higher, at a
        // smaller y, while the grooves stay together.
        EXPECT_NEAR(same.marks[i - 1].label_y - same.marks[i].label_y, 30.0, 1e-9);
    }
    // Ten marks at the top of the scale cannot all stand above their grooves: the top one stops at
    // 40 and the rest stand 30 apart below it.
    std::map<std::string, int> crowded;
    for (int tide = 1; tide <= 10; ++tide) crowded[std::to_string(tide)] = 100;
    const marks::Layout top = marks::lay_out(crowded, 0);
    // The last mark carries the highest label. Nine gaps of at least 30 below it put the lowest
    // label at 310 or further down.
    EXPECT_DOUBLE_EQ(top.marks.back().label_y, 40.0);
    for (std::size_t i = 1; i < top.marks.size(); ++i)
        EXPECT_GE(top.marks[i - 1].label_y - top.marks[i].label_y, 30.0 - 1e-9);
}
