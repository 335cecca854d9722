#include "engine/io/json_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_dir.h"

using namespace engine;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();

TEST(JsonStoreTest, WholeNumbersAreCutTowardZeroAndClamped) {
    struct Case {
        const char* value;
        std::int64_t lo, hi;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"7", 0, 10, 7},
        {"12", 0, 10, 10},
        {"-3", 0, 10, 0},
        {"2.9", 0, 10, 2},
        {"-2.9", -10, 10, -2},
        {"-0.5", 0, 10, 0},
        {"1e300", 0, 10, 10},
        {"-1e300", -5, 5, -5},
        {"18446744073709551615", 0, I64_MAX, I64_MAX},
        {"18446744073709551615", 0, 2147483647, 2147483647},
        {"9223372036854775807", I64_MIN, I64_MAX, I64_MAX},
        {"-9223372036854775808", I64_MIN, I64_MAX, I64_MIN},
        {"9.3e18", I64_MIN, I64_MAX, I64_MAX},
        {"-9.3e18", I64_MIN, I64_MAX, I64_MIN},
        {"3", 5, 9, 5},
        {"\"4\"", 0, 10, std::nullopt},
        {"true", 0, 10, std::nullopt},
        {"null", 0, 10, std::nullopt},
        {"[1]", 0, 10, std::nullopt},
        {"{}", 0, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(whole_clamped(json::parse(c.value), c.lo, c.hi), c.expected) << c.value;
        EXPECT_EQ(whole_clamped(ordered_json::parse(c.value), c.lo, c.hi), c.expected) << c.value << " (ordered)";

        const json obj = json::parse(std::string("{\"k\": ") + c.value + "}");
        std::int64_t out = 42;
        EXPECT_EQ(take_int_clamped(obj, "k", out, c.lo, c.hi), c.expected.has_value()) << c.value;
        EXPECT_EQ(out, c.expected.value_or(42)) << c.value << ": a refused key keeps the default";
    }
}

TEST(JsonStoreTest, TakesFitTheTypeTheyFill) {
    const json obj = json::parse(R"({"big": 99999999999, "huge": 9223372036854775807, "frac": 7.5, "s": "1"})");
    int small = -1;
    EXPECT_TRUE(take_int_clamped(obj, "big", small));
    EXPECT_EQ(small, std::numeric_limits<int>::max()) << "clamped to int's own range by default";
    EXPECT_FALSE(take_int(obj, "big", small)) << "the refusing take keeps int's range too";
    EXPECT_EQ(small, std::numeric_limits<int>::max());

    std::int64_t stat = 0;
    EXPECT_TRUE(take_int(obj, "huge", stat));
    EXPECT_EQ(stat, I64_MAX);
    EXPECT_FALSE(take_int(obj, "frac", stat)) << "a fraction is no whole number to the refusing take";
    EXPECT_TRUE(take_int_clamped(obj, "frac", stat));
    EXPECT_EQ(stat, 7);
    EXPECT_FALSE(take_int_clamped(obj, "s", stat));
    EXPECT_FALSE(take_int_clamped(obj, "missing", stat));
    EXPECT_FALSE(take_int_clamped(json::array({1}), "k", stat)) << "not an object";
    EXPECT_EQ(stat, 7);
}

TEST(JsonStoreTest, OrderedReadKeepsTheFileOrderAndTheDamagedCopy) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    EXPECT_EQ(read_ordered_json_object(dir, "book.json", "Book").state, JsonFileState::Missing);

    ASSERT_TRUE(dir.write_atomic("book.json", R"({"zeta": 1, "alpha": {"b": 2, "a": 3}})"));
    const OrderedJsonFile ok = read_ordered_json_object(dir, "book.json", "Book");
    ASSERT_EQ(ok.state, JsonFileState::Loaded);
    std::vector<std::string> keys;
    for (auto it = ok.object.begin(); it != ok.object.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha"}));
    ASSERT_TRUE(write_json_object(dir, "copy.json", ok.object));
    EXPECT_EQ(dir.read("copy.json"), "{\n \"zeta\": 1,\n \"alpha\": {\n  \"b\": 2,\n  \"a\": 3\n }\n}\n")
        << "written back in the same order";

    for (const char* damaged : {"{\"zeta\": ", "[1]", "7"}) {
        ASSERT_TRUE(dir.write_atomic("book.json", damaged));
        log::Capture cap;
        const OrderedJsonFile r = read_ordered_json_object(dir, "book.json", "Book");
        EXPECT_EQ(r.state, JsonFileState::Damaged) << damaged;
        EXPECT_TRUE(r.object.is_object() && r.object.empty());
        EXPECT_EQ(cap.count("Book: book.json could not be read"), 1u) << damaged;
        EXPECT_EQ(dir.read("book.json.bad"), damaged);
    }
}

TEST(JsonStoreTest, TextReplacesBrokenUtf8InsteadOfFailing) {
    json obj = {{"name", std::string("Ro\xffwan")}};
    EXPECT_EQ(json_text(obj, -1), "{\"name\":\"Ro\xEF\xBF\xBDwan\"}");
    ordered_json ordered = {{"name", std::string("\xc3")}};
    EXPECT_EQ(json_text(ordered, -1), "{\"name\":\"\xEF\xBF\xBD\"}");
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    ASSERT_TRUE(write_json_object(dir, "names.json", obj, -1));
    EXPECT_EQ(dir.read("names.json"), json_text(obj, -1) + "\n");
}

}  // namespace
