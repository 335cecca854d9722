/*
 * Checks the tide table and what is derived from it: titles, relics, Heralds, boss affixes and
 * look parameters. Tide numbers count up without end while the rows repeat, so most lookups first
 * map a number to a row, and 0 or less gives an empty result. The affix test applies Heralds to a
 * fake boss through the AffixTarget interface and reads the changed fields back.
 */
#include "game/data/rift_tide.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"

using namespace game;
namespace tide = game::rift_tide;

namespace {
// Keeps its fields in a map, so a test decides which ones exist. Reading an absent field gives
// nullopt, which is how apply_affix learns that the boss lacks it.
class FakeBoss : public tide::AffixTarget {
public:
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, tide::AffixValue, std::less<>> fields;
    std::optional<tide::AffixValue> affix_field(std::string_view f) const override {
        auto it = fields.find(f);
        if (it == fields.end()) return std::nullopt;
        return it->second;
    }
    void set_affix_field(std::string_view f, const tide::AffixValue& v) override { fields[std::string(f)] = v; }
};
}  // namespace

TEST(RiftTideTest, NoTideHasNoRowAndNoTitle) {
    EXPECT_EQ(tide::title(0), "");
    EXPECT_TRUE(tide::tide(0).empty());
    EXPECT_TRUE(tide::tide(-2).empty());
    // Four rows repeat, so tide 5 is row (5 - 1) % 4 = 0, the same as tide 1. The title still
    // shows the real number, V.
    EXPECT_EQ(tide::tide(5).id, "ash");
    EXPECT_EQ(tide::title(5), "Tide V  \u00b7  The Tide of Ash");
}

TEST(RiftTideTest, RowsWrapAndLookups) {
    EXPECT_EQ(tide::tide(1).id, "ash");
    EXPECT_EQ(tide::tide(4).id, "starless");
    EXPECT_EQ(tide::tide(8).id, "starless");
    EXPECT_EQ(tide::tide(9).id, "ash");
    EXPECT_EQ(tide::title(6), "Tide VI  \u00b7  The Hoarfrost Tide");
    EXPECT_EQ(tide::number_of("drowned"), 3);
    // Ids are case sensitive, and 0 doubles as the answer for an unknown one.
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
    // Covers the subtractive pairs: 1999 is M + CM + XC + IX. Zero and negative numbers have no
    // numeral and give an empty text.
    const std::pair<long long, const char*> cases[] = {{0, ""},      {-3, ""},          {1, "I"},        {4, "IV"},
                                                       {14, "XIV"},  {49, "XLIX"},      {50, "L"},       {90, "XC"},
                                                       {94, "XCIV"}, {1999, "MCMXCIX"}, {2026, "MMXXVI"}};
    for (const auto& [v, r] : cases) EXPECT_EQ(tide::roman(v), r) << v;
}

TEST(RiftTideTest, HeraldWaves) {
    // Heralds come at waves 30, 60 and 90 here. Wave 0 and wave -30 also divide by 30, so they
    // show that the wave must be above zero too.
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
    // One field for each rule: numbers are added, flags are or-ed, and resistance is also capped.
    // The shield goes from 0.1 to 0.35 without a cap coming into play.
    boss.fields = {{"damage_resistance", 0.8}, {"slow_immune", true}, {"shield_ratio", 0.1}};
    tide::apply_affix(boss, tide::tide(2).herald);  // resistance + 0.15
    EXPECT_DOUBLE_EQ(std::get<double>(boss.fields["damage_resistance"]), 0.9) << "0.95 is clamped to 0.9";
    tide::apply_affix(boss, tide::tide(4).herald);  // slow_immune true
    EXPECT_TRUE(std::get<bool>(boss.fields["slow_immune"]));
    tide::apply_affix(boss, tide::tide(1).herald);  // shield_ratio + 0.25
    EXPECT_DOUBLE_EQ(std::get<double>(boss.fields["shield_ratio"]), 0.35);

    FakeBoss plain;
    plain.fields = {{"damage_resistance", 1.5}};
    // The capture has to exist before apply_affix runs, since the message is logged during that
    // call.
    engine::log::Capture cap;
    // The missing field is reported and the call carries on, so the resistance of 1.5 is still
    // brought down to 0.9.
    tide::apply_affix(plain, tide::tide(3).herald);  // regen_near_end: missing
    EXPECT_TRUE(cap.contains("RiftTide: a Herald affix names a field bosses do not have: regen_near_end"));
    EXPECT_DOUBLE_EQ(std::get<double>(plain.fields["damage_resistance"]), 0.9) << "clamped even when not named";
}

// All seven entries are returned even without a tide, then with no value, so a caller that applies
// the whole list also clears what an earlier tide had set.
TEST(RiftTideTest, LookParamsSetOrClearAllSeven) {
    const auto none = tide::look_params(0);
    ASSERT_EQ(none.size(), 7u);
    for (const auto& p : none) EXPECT_FALSE(p.value) << p.name;
    const auto ash = tide::look_params(1);
    ASSERT_EQ(ash.size(), 7u);
    // Entries are read by index below, so their order is fixed as well as their number.
    EXPECT_EQ(ash[0].name, "void_color");
    EXPECT_TRUE(std::get<engine::Color>(*ash[0].value).is_equal_approx(engine::Color::hex(0x150c0a)));
    EXPECT_EQ(ash[3].name, "eye_color");
    EXPECT_EQ(ash[4].name, "tide_tint");
    EXPECT_DOUBLE_EQ(std::get<double>(*ash[5].value), 0.45);
    EXPECT_DOUBLE_EQ(std::get<double>(*ash[6].value), 0.95);
}
