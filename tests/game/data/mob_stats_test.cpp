// The creature tables: kinds with their factors, their colour variants and their deaths.
#include "game/data/mob_stats.h"

#include <gtest/gtest.h>

#include <set>

#include "game/data/mob_death_profiles.h"
#include "game/data/mob_palettes.h"

namespace {

TEST(MobStatsTest, KindsAndTheirFactors) {
    ASSERT_EQ(game::mob_stats::PROFILES.size(), 18u);
    EXPECT_EQ(game::mob_stats::PROFILES.front().id, "goblin_scout");
    EXPECT_EQ(game::mob_stats::PROFILES.back().id, "wraith");
    const auto golem = game::mob_stats::profile("stone_golem");
    EXPECT_DOUBLE_EQ(golem.health_multiplier, 1.0);
    EXPECT_DOUBLE_EQ(golem.speed_multiplier, 0.8);
    EXPECT_DOUBLE_EQ(golem.damage_resistance, 0.25);
    for (const char* other : {"", "zone_boss", "Goblin_Scout"}) {
        const auto p = game::mob_stats::profile(other);
        EXPECT_DOUBLE_EQ(p.health_multiplier, 1.0) << other;
        EXPECT_DOUBLE_EQ(p.speed_multiplier, 1.0) << other;
        EXPECT_DOUBLE_EQ(p.damage_resistance, 0.0) << other;
    }
    EXPECT_EQ(game::mob_stats::describe("scarab_guard"),
              "Health: 100% of wave base. Speed: 85% of wave base. Damage resistance: 15%. All attacks are reduced by "
              "resistance; slows and freezes still work normally.");
    EXPECT_EQ(game::mob_stats::describe("grave_zombie").substr(0, 46),
              "Health: 140% of wave base. Speed: 70% of wave ");
}

TEST(MobStatsTest, EveryKindHasFiveNamedColoursAndADeath) {
    std::set<std::string_view> kinds;
    for (const auto& row : game::mob_stats::PROFILES) {
        kinds.insert(row.id);
        const auto* palettes = game::mob_palettes::find(row.id);
        ASSERT_NE(palettes, nullptr) << row.id;
        for (int v = 1; v <= 5; ++v) {
            EXPECT_NE(game::mob_palettes::variant_name(row.id, v), "Original") << row.id;
            EXPECT_TRUE(game::mob_palettes::variant_color(row.id, v).has_value()) << row.id << " " << v;
        }
        bool listed = false;
        for (const auto& d : game::mob_death_profiles::PROFILES) listed |= d.id == row.id;
        EXPECT_TRUE(listed) << row.id;
    }
    EXPECT_EQ(kinds.size(), 18u);
    EXPECT_EQ(game::mob_palettes::variant_name("goblin_scout", 1), "Moss");
    EXPECT_EQ(*game::mob_palettes::variant_color("goblin_scout", 1), engine::Color::hex(0x64834e));
    EXPECT_EQ(game::mob_palettes::variant_name("wraith", 5), "Pale Gold");
    EXPECT_FALSE(game::mob_palettes::variant_color("wraith", 0).has_value());
    EXPECT_EQ(game::mob_death_profiles::style_name(game::mob_death_profiles::profile("unknown").style), "fall");
    EXPECT_EQ(game::mob_death_profiles::profile("unknown").tint, 0xb99170u);
}

}  // namespace
