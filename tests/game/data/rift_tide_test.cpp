#include "game/data/rift_tide.h"

#include <gtest/gtest.h>
#include <map>

#include "engine/core/log.h"

using namespace game;
namespace tide = game::rift_tide;

namespace {
// Sets the calendar for one test and puts it back afterwards.
struct CalendarScope {
    explicit CalendarScope(std::int64_t start, std::function<double()> clock = {}) {
        tide::set_calendar_start(start);
        tide::set_clock(std::move(clock));
        tide::set_forced(-1);
    }
    ~CalendarScope() {
        tide::set_calendar_start(0);
        tide::set_clock({});
        tide::set_forced(-1);
    }
};

class FakeBoss : public tide::AffixTarget {
public:
    std::map<std::string, tide::AffixValue, std::less<>> fields;
    std::optional<tide::AffixValue> affix_field(std::string_view f) const override {
        auto it = fields.find(f);
        if (it == fields.end()) return std::nullopt;
        return it->second;
    }
    void set_affix_field(std::string_view f, const tide::AffixValue& v) override { fields[std::string(f)] = v; }
};
}  // namespace

TEST(RiftTideTest, CalendarOffByDefault) {
    CalendarScope scope(0);
    EXPECT_EQ(tide::current_number(), 0);
    EXPECT_EQ(tide::calendar_number(), 0);
    EXPECT_EQ(tide::number_at(4.0e9), 0);
    EXPECT_EQ(tide::title(0), "");
    EXPECT_TRUE(tide::tide(0).empty());
    EXPECT_TRUE(tide::tide(-2).empty());
}

TEST(RiftTideTest, CalendarBoundaries) {
    const std::int64_t S = 1'700'000'000;
    CalendarScope scope(S);
    struct Case {
        double at;
        int tide;
    };
    const Case cases[] = {{S - 1.0, 0}, {S, 1}, {S + 3'628'799.0, 1}, {S + 3'628'799.5, 1}, {S + 3'628'800.0, 2},
                          {S + 10.0 * 3'628'800.0, 11}};
    for (const auto& c : cases) EXPECT_EQ(tide::number_at(c.at), c.tide) << std::fixed << c.at;
    EXPECT_EQ(tide::ends_at(1), S + 3'628'800);
    EXPECT_EQ(tide::starts_at(0), tide::starts_at(1));
    EXPECT_EQ(tide::starts_at(3), S + 2 * 3'628'800);
}

TEST(RiftTideTest, ForcedTideAndClockFallback) {
    const std::int64_t S = 1'000'000;
    double clock_value = S + 5.0;
    CalendarScope scope(S, [&] { return clock_value; });
    EXPECT_EQ(tide::current_number(), 1);
    tide::set_forced(0);
    EXPECT_EQ(tide::current_number(), 0) << "forced 0 is no tide while the calendar runs";
    EXPECT_EQ(tide::calendar_number(), 1) << "the calendar ignores forcing";
    tide::set_forced(5);
    EXPECT_EQ(tide::current_number(), 5);
    EXPECT_EQ(tide::tide(5).id, "ash");
    EXPECT_EQ(tide::title(5), "Tide V  \u00b7  The Tide of Ash");
    EXPECT_EQ(tide::calendar_number(), 1);

    // A source that answers 0 (Steam unreachable) or nonsense falls back to the system time.
    for (double bad : {0.0, -5.0, std::nan("")}) {
        clock_value = bad;
        EXPECT_GT(tide::now(), 1.6e9) << bad;
    }
}

TEST(RiftTideTest, RowsWrapAndLookups) {
    EXPECT_EQ(tide::tide(1).id, "ash");
    EXPECT_EQ(tide::tide(4).id, "starless");
    EXPECT_EQ(tide::tide(8).id, "starless");
    EXPECT_EQ(tide::tide(9).id, "ash");
    EXPECT_EQ(tide::title(6), "Tide VI  \u00b7  The Hoarfrost Tide");
    EXPECT_EQ(tide::number_of("drowned"), 3);
    EXPECT_EQ(tide::number_of("Drowned"), 0);
    EXPECT_EQ(tide::relic_by_id("relic_ferrymans_toll").name, "Ferryman's Toll");
    EXPECT_TRUE(tide::relic_by_id("keen_arrows").empty());
    for (const auto& row : tide::TIDES()) {
        EXPECT_TRUE(row.relic.relic);
        EXPECT_EQ(row.relic.rarity, "epic");
        EXPECT_EQ(row.relic.stack_cap(), 1);
        EXPECT_FALSE(row.relic.cursed);
    }
}

TEST(RiftTideTest, RomanNumerals) {
    const std::pair<long long, const char*> cases[] = {{0, ""},     {-3, ""},   {1, "I"},      {4, "IV"},
                                                       {14, "XIV"}, {49, "XLIX"}, {50, "L"},   {90, "XC"},
                                                       {94, "XCIV"}, {1999, "MCMXCIX"}, {2026, "MMXXVI"}};
    for (const auto& [v, r] : cases) EXPECT_EQ(tide::roman(v), r) << v;
}

TEST(RiftTideTest, HeraldWaves) {
    for (int n : {1, 2, 7}) {
        EXPECT_EQ(tide::herald_for(n, 30).boss, tide::tide(n).herald.boss);
        EXPECT_FALSE(tide::herald_for(n, 60).empty());
        for (int w : {0, 29, 45, -30}) EXPECT_TRUE(tide::herald_for(n, w).empty()) << w;
    }
    EXPECT_TRUE(tide::herald_for(0, 30).empty());
    EXPECT_EQ(tide::herald_for(3, 90).title, "Herald of the Deep");
}

TEST(RiftTideTest, AffixAddsOrsAndClampsResistance) {
    FakeBoss boss;
    boss.fields = {{"damage_resistance", 0.8}, {"slow_immune", true}, {"shield_ratio", 0.1}};
    tide::apply_affix(boss, tide::tide(2).herald);  // resistance + 0.15
    EXPECT_DOUBLE_EQ(std::get<double>(boss.fields["damage_resistance"]), 0.9) << "0.95 is clamped to 0.9";
    tide::apply_affix(boss, tide::tide(4).herald);  // slow_immune true
    EXPECT_TRUE(std::get<bool>(boss.fields["slow_immune"]));
    tide::apply_affix(boss, tide::tide(1).herald);  // shield_ratio + 0.25
    EXPECT_DOUBLE_EQ(std::get<double>(boss.fields["shield_ratio"]), 0.35);

    FakeBoss plain;
    plain.fields = {{"damage_resistance", 1.5}};
    engine::log::Capture cap;
    tide::apply_affix(plain, tide::tide(3).herald);  // regen_near_end: missing
    EXPECT_TRUE(cap.contains("RiftTide: a Herald affix names a field bosses do not have: regen_near_end"));
    EXPECT_DOUBLE_EQ(std::get<double>(plain.fields["damage_resistance"]), 0.9) << "clamped even when not named";
}

TEST(RiftTideTest, LookParamsSetOrClearAllSeven) {
    const auto none = tide::look_params(0);
    ASSERT_EQ(none.size(), 7u);
    for (const auto& p : none) EXPECT_FALSE(p.value) << p.name;
    const auto ash = tide::look_params(1);
    ASSERT_EQ(ash.size(), 7u);
    EXPECT_EQ(ash[0].name, "void_color");
    EXPECT_TRUE(std::get<engine::Color>(*ash[0].value).is_equal_approx(engine::Color::hex(0x150c0a)));
    EXPECT_EQ(ash[3].name, "eye_color");
    EXPECT_EQ(ash[4].name, "tide_tint");
    EXPECT_DOUBLE_EQ(std::get<double>(*ash[5].value), 0.45);
    EXPECT_DOUBLE_EQ(std::get<double>(*ash[6].value), 0.95);
}
