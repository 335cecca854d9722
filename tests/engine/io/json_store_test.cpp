/*
 * Checks how JSON text becomes program data and how stored JSON files survive a read and a write.
 * The number and parser tests feed literal texts straight to the functions, often to both json,
 * which sorts its keys, and ordered_json, which keeps them in insertion order. The store tests put
 * a UserDir over a fresh TempDir, write a text with write_atomic, read it back as a state plus an
 * object, and use log::Capture to see the warning a damaged store leaves. Shared through several
 * tests is the rule that refused input changes nothing: defaults stay, and the damaged text
 * remains on disk under a .bad name.
 */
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
        // nullopt marks a refusal: strings, booleans, null, arrays and objects are not converted,
        // not even a string that holds digits.
        std::optional<std::int64_t> expected;
    };
    // Rows near the ends of the 64-bit range guard the conversion itself. 18446744073709551615 is
    // held as an unsigned number, and a bare cast to int64 would turn it into -1, which clamps to
    // lo instead of hi. 9.3e18 lies just past I64_MAX (about 9.22e18), where casting a double to
    // int64 is undefined, so the range has to be compared before the cast.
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

        // The same value goes under a key, so one table drives both the bare conversion and the
        // take that fills a variable.
        const json obj = json::parse(std::string("{\"k\": ") + c.value + "}");
        // No row expects 42, so finding it afterwards proves that out was not written.
        std::int64_t out = 42;
        EXPECT_EQ(take_int_clamped(obj, "k", out, c.lo, c.hi), c.expected.has_value()) << c.value;
        EXPECT_EQ(out, c.expected.value_or(42)) << c.value << ": a refused key keeps the default";
    }
}

TEST(JsonStoreTest, TakesFitTheTypeTheyFill) {
    const json obj = json::parse(R"({"big": 99999999999, "huge": 9223372036854775807, "frac": 7.5, "s": "1"})");
    int small = -1;
    // 99999999999 fits in 64 bits but not in an int. Narrowing without a range check would leave
    // 1215752191, the low 32 bits, instead of the largest int.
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
    // Still the 7 cut from 7.5: a string, a missing key and a value that is no object each left it
    // alone.
    EXPECT_EQ(stat, 7);
}

TEST(JsonStoreTest, OrderedReadKeepsTheFileOrderAndTheDamagedCopy) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    // A file that does not exist has its own state, so a first start is not mistaken for a damaged
    // store.
    EXPECT_EQ(read_ordered_json_object(dir, "book.json", "Book").state, JsonFileState::Missing);

    ASSERT_TRUE(dir.write_atomic("book.json", R"({"zeta": 1, "alpha": {"b": 2, "a": 3}})"));
    const OrderedJsonFile ok = read_ordered_json_object(dir, "book.json", "Book");
    ASSERT_EQ(ok.state, JsonFileState::Loaded);
    // Iteration shows the order directly: zeta stays ahead of alpha, where a plain json would sort
    // alpha first.
    std::vector<std::string> keys;
    for (auto it = ok.object.begin(); it != ok.object.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha"}));
    ASSERT_TRUE(write_json_object(dir, "copy.json", ok.object));
    EXPECT_EQ(dir.read("copy.json"), "{\n \"zeta\": 1,\n \"alpha\": {\n  \"b\": 2,\n  \"a\": 3\n }\n}\n")
        << "written back in the same order";

    // Only the first text is broken JSON. The other two parse, but their top level is an array and
    // a number, and a store must be an object.
    for (const char* damaged : {"{\"zeta\": ", "[1]", "7"}) {
        ASSERT_TRUE(dir.write_atomic("book.json", damaged));
        // A new capture for each round keeps the count of 1 from adding up over the loop.
        log::Capture cap;
        const OrderedJsonFile r = read_ordered_json_object(dir, "book.json", "Book");
        EXPECT_EQ(r.state, JsonFileState::Damaged) << damaged;
        EXPECT_TRUE(r.object.is_object() && r.object.empty());
        EXPECT_EQ(cap.count("Book: book.json could not be read"), 1u) << damaged;
        // Each round finds its own text here, so a later damaged copy replaces the earlier one.
        EXPECT_EQ(dir.read("book.json.bad"), damaged);
    }
}

// Gives 2 * depth bytes: depth 4 is "[[[[]]]]", 8 bytes and 4 levels.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonStoreTest, ParsesRefuseTextsPastTheirLimits) {
    // At most 64 bytes and 4 levels; a text exactly at either limit is still accepted.
    const JsonLimits limits{64, 4};
    struct Case {
        std::string text;
        JsonRefusal expected;
    };
    // Objects and arrays both count as levels: the first mixed row opens object, object, array,
    // object, which makes 4, and putting [] in place of the 1 makes 5. The 100'000 row is 200,000
    // bytes and breaks both limits, yet TooLarge is expected, so size is judged before depth.
    // Spaces count too: 63 plus a digit is 64 bytes and passes, 64 plus a digit does not.
    const Case cases[] = {
        {nested_arrays(4), JsonRefusal::None},
        {nested_arrays(5), JsonRefusal::TooDeep},
        {R"({"a": {"b": [{"c": 1}]}})", JsonRefusal::None},
        {R"({"a": {"b": [{"c": []}]}})", JsonRefusal::TooDeep},
        {nested_arrays(100'000), JsonRefusal::TooLarge},
        {std::string(64, ' ') + "1", JsonRefusal::TooLarge},
        {std::string(63, ' ') + "1", JsonRefusal::None},
        {"[1,", JsonRefusal::Malformed},
        {"[1] 2", JsonRefusal::Malformed},
        {"\"\xff\"", JsonRefusal::Malformed},
        {"", JsonRefusal::Malformed},
    };
    for (const Case& c : cases) {
        const auto plain = parse_json_within(c.text, limits);
        // The text is cut to 40 characters because one row would print 200,000 of them on failure.
        EXPECT_EQ(plain.refusal, c.expected) << c.text.substr(0, 40);
        EXPECT_EQ(plain.value.has_value(), c.expected == JsonRefusal::None) << c.text.substr(0, 40);
        EXPECT_EQ(parse_ordered_json_within(c.text, limits).refusal, c.expected) << c.text.substr(0, 40);
        EXPECT_EQ(parse_json(c.text, limits).has_value(), c.expected == JsonRefusal::None);
    }
    EXPECT_FALSE(parse_json(nested_arrays(5000)).has_value()) << "the default limits bound the depth too";
    // Depth 100 must pass under the default limits and depth 5000 must not, so the default bound
    // lies between them.
    EXPECT_EQ(parse_json(nested_arrays(100)), json::parse(nested_arrays(100)));
}

TEST(JsonStoreTest, ParsedValuesMatchTheLibrarysOwn) {
    // Mixes what a hand-built parser result could get wrong: a number above the signed range, an
    // escaped character, empty containers, and the key z given twice with values of different
    // types.
    const std::string text =
        R"({"z": [1, -2, 3.5, 18446744073709551615, true, null, "s\u00e9"], "a": {"k": {}, "j": []}, "z": {"last": 1}, "m": 0})";
    const auto plain = parse_json_within(text, STORE_JSON_LIMITS);
    ASSERT_TRUE(plain.value);
    EXPECT_EQ(*plain.value, json::parse(text)) << "a key given twice keeps its last value";
    const auto ordered = parse_ordered_json_within(text, STORE_JSON_LIMITS);
    ASSERT_TRUE(ordered.value);
    EXPECT_EQ(*ordered.value, ordered_json::parse(text));
    EXPECT_EQ(ordered.value->dump(), R"({"z":{"last":1},"a":{"k":{},"j":[]},"m":0})") << "in the key's first place";
}

TEST(JsonStoreTest, StoresPastTheirLimitsAreDamaged) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    const JsonLimits limits{1000, 8};
    // The object is one level and the arrays are 8 more, so 9 against a limit of 8. At 23 bytes
    // the size limit plays no part.
    const std::string deep = "{\"a\": " + nested_arrays(8) + "}";
    ASSERT_TRUE(dir.write_atomic("store.json", deep));
    {
        log::Capture cap;
        EXPECT_EQ(read_json_object(dir, "store.json", "Store", limits).state, JsonFileState::Damaged);
        EXPECT_EQ(cap.count("Store: store.json could not be read; starting from defaults (kept a copy as "
                            "store.json.bad) — it nests deeper than 8"),
                  1u);
        EXPECT_EQ(cap.warning_count(), 1u);
        EXPECT_EQ(dir.read("store.json.bad"), deep);
    }

    // A store over the size limit is not read at all, only moved aside whole.
    const std::string big = "{\"a\": \"" + std::string(2000, 'x') + "\"}";
    // This text is 2009 bytes against a limit of 1000.
    ASSERT_TRUE(dir.write_atomic("big.json", big));
    {
        log::Capture cap;
        const OrderedJsonFile r = read_ordered_json_object(dir, "big.json", "Store", limits);
        EXPECT_EQ(r.state, JsonFileState::Damaged);
        EXPECT_TRUE(r.object.empty());
        EXPECT_EQ(cap.count("Store: big.json could not be read; starting from defaults (moved it aside as "
                            "big.json.bad) — it is larger than 1000 bytes"),
                  1u);
        EXPECT_EQ(cap.warning_count(), 1u);
        EXPECT_EQ(dir.read("big.json.bad"), big);
        EXPECT_FALSE(dir.exists("big.json"));
    }
    // Too large and missing both give nullopt, so the result alone does not tell them apart; a
    // limit equal to the file's size still reads it.
    EXPECT_EQ(read_text_within(dir, "big.json.bad", 1000), std::nullopt);
    EXPECT_EQ(read_text_within(dir, "big.json.bad", big.size()), big);
    EXPECT_EQ(read_text_within(dir, "missing.json", 1000), std::nullopt);

    // One array fewer makes exactly 8 levels.
    ASSERT_TRUE(dir.write_atomic("store.json", "{\"a\": " + nested_arrays(7) + "}"));
    EXPECT_EQ(read_json_object(dir, "store.json", "Store", limits).state, JsonFileState::Loaded) << "at the limit";
}

TEST(JsonStoreTest, AppendedKeysKeepTheirOrder) {
    // Starts out as null, not as an empty object; the first append has to turn it into one.
    ordered_json obj;
    append_new_key(obj, "b", 1);
    append_new_key(obj, "a", {{"x", true}});
    EXPECT_EQ(obj.dump(), R"({"b":1,"a":{"x":true}})");
    EXPECT_EQ(obj["a"]["x"], true) << "found like any other key";
}

TEST(JsonStoreTest, TextReplacesBrokenUtf8InsteadOfFailing) {
    // The byte 0xFF never occurs in UTF-8, and the library's dump() throws on it by default. Each
    // broken part becomes U+FFFD, the bytes EF BF BD, so one bad name cannot stop a whole store
    // from being saved.
    json obj = {{"name", std::string("Ro\xffwan")}};
    EXPECT_EQ(json_text(obj, -1), "{\"name\":\"Ro\xEF\xBF\xBDwan\"}");
    // 0xC3 opens a two-byte character whose second byte never comes.
    ordered_json ordered = {{"name", std::string("\xc3")}};
    EXPECT_EQ(json_text(ordered, -1), "{\"name\":\"\xEF\xBF\xBD\"}");
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    ASSERT_TRUE(write_json_object(dir, "names.json", obj, -1));
    EXPECT_EQ(dir.read("names.json"), json_text(obj, -1) + "\n");
}

}  // namespace
