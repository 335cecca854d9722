/*
 * Runs one PropReader over a hand-written props object and checks the returned bool, the caller's
 * variable and the shared SceneLoadReport. A read that stores a value returns true; a refused one
 * returns false, leaves the variable alone and adds a problem. The variables carry over from call
 * to call, so each refusal is checked against the value taken just before it.
 */
#include "engine/scene/prop_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using engine::PropReader;
using engine::SceneLoadReport;
using nlohmann::json;

// Every reader: absent keeps the value quietly, a fitting value is taken, an unfit one keeps
// the value and names the prop and why.
TEST(PropReaderTest, AbsentKeepsFitTakesUnfitKeepsAndSaysWhere) {
    const json props = json::parse(R"({"speed": 12.5, "fast": 1e9, "lives": 3, "many": 99, "frac": 2.5,
        "on": true, "word": "hi", "at": [1, 2], "bad_at": [1], "not_on": "yes", "not_word": 4})");
    SceneLoadReport report;
    const std::string where = "Root/Enemy";
    PropReader read{props, report, where};

    double speed = 1.0;
    EXPECT_FALSE(read.number("missing", speed, 0.0, 100.0));
    EXPECT_TRUE(read.number("speed", speed, 0.0, 100.0));
    EXPECT_EQ(speed, 12.5);
    // 1e9 is a proper number but past the upper bound of 100. It is refused, not clamped, so speed
    // stays 12.5 and does not become 100.
    EXPECT_FALSE(read.number("fast", speed, 0.0, 100.0));
    EXPECT_EQ(speed, 12.5);

    std::int32_t lives = 7;
    EXPECT_TRUE(read.whole("lives", lives, 0, 10));
    EXPECT_EQ(lives, 3);
    EXPECT_FALSE(read.whole("many", lives, 0, 10));
    EXPECT_FALSE(read.whole("frac", lives, 0, 10));
    EXPECT_EQ(lives, 3);

    bool on = false;
    EXPECT_TRUE(read.flag("on", on));
    EXPECT_TRUE(on);
    EXPECT_FALSE(read.flag("not_on", on));

    std::string word = "before";
    EXPECT_TRUE(read.text("word", word));
    EXPECT_EQ(word, "hi");
    EXPECT_FALSE(read.text("not_word", word));
    EXPECT_EQ(word, "hi");

    engine::Vec2 at{};
    EXPECT_TRUE(read.vec2("at", at));
    EXPECT_EQ(at.x, 1.0);
    EXPECT_EQ(at.y, 2.0);
    EXPECT_FALSE(read.vec2("bad_at", at));
    EXPECT_EQ(at.y, 2.0);

    // The text read of "word" succeeded above; skip lets the caller still turn the value down for
    // a reason of its own, under the same path prefix.
    read.skip("word", "no picture at 'hi'");
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   "Root/Enemy.fast: not a number in range",
                                   "Root/Enemy.many: not a whole number from 0 to 10",
                                   "Root/Enemy.frac: not a whole number from 0 to 10",
                                   "Root/Enemy.not_on: not a bool",
                                   "Root/Enemy.not_word: not a text",
                                   "Root/Enemy.bad_at: not [x, y]",
                                   "Root/Enemy.word: no picture at 'hi'",
                               }));
}

TEST(PropReaderTest, PropsThatAreNoObjectHaveNoKeys) {
    const json props = json::array({1, 2});
    SceneLoadReport report;
    const std::string where = "Root";
    PropReader read{props, report, where};
    double v = 4.0;
    // An array does not answer to an index given as a key: "0" counts as absent, so the element 1,
    // though within range, is not taken.
    EXPECT_FALSE(read.number("0", v, 0.0, 10.0));
    EXPECT_EQ(v, 4.0);
    EXPECT_TRUE(report.ok());
}

}  // namespace
