/*
 * Checks the fixed skill table by position: a row's index determines its tower, tier and column,
 * and prerequisites must resolve to rows one tier earlier in the same tree.
 */
#include "game/data/skill_table.h"

#include <gtest/gtest.h>

#include <set>

using namespace game::skills;

namespace {

// What the manager's rules lean on: ids unique, prerequisites in the same tree and
// always asked at rank 2 for talents, every cell of every tree filled once.
TEST(SkillTableTest, RowsHoldTogether) {
    const auto& rows = SKILLS();
    ASSERT_EQ(rows.size(), 65u);
    std::set<std::string> ids;
    for (const SkillRecord& r : rows) EXPECT_TRUE(ids.insert(r.id).second) << r.id;
    // Four trees of 15 rows, each five tiers of three columns. Row 37 belongs to tower 2, and 37 %
    // 15 = 7 puts it in tier 2, column 1.
    for (std::size_t i = 0; i < 60; ++i) {
        const SkillRecord& r = rows[i];
        EXPECT_EQ(r.tower, TOWERS[i / 15].id) << r.id;
        EXPECT_EQ(r.tier, static_cast<int>(i % 15) / 3) << r.id;
        EXPECT_EQ(r.column, static_cast<int>(i % 3)) << r.id;
        EXPECT_TRUE(r.requires_all.empty() || r.requires_any.empty()) << r.id;
        for (const auto* list : {&r.requires_all, &r.requires_any})
            for (const Requirement& req : *list) {
                const SkillRecord* pre = find_skill(req.id);
                ASSERT_NE(pre, nullptr) << r.id;
                EXPECT_EQ(pre->tower, r.tower) << r.id;
                EXPECT_EQ(pre->tier, r.tier - 1) << r.id;
                EXPECT_EQ(req.rank, 2) << r.id;
            }
        // Alternative prerequisites belong to exactly three cells of a tree: the middle of tier 2
        // and the two outer columns of tier 3.
        EXPECT_EQ(r.requires_any.empty(), !(r.tier == 2 && r.column == 1) && !(r.tier == 3 && r.column != 1)) << r.id;
    }
    for (std::size_t i = 60; i < 65; ++i) EXPECT_TRUE(rows[i].is_ability()) << rows[i].id;
    EXPECT_EQ(find_skill("alpha_baboon")->name, "Alpha Baboon");
    EXPECT_EQ(find_skill("trail_watcher")->description, "Invest in coverage.");
    EXPECT_EQ(find_skill("trail_watcher")->stat, "projectile_speed");
    EXPECT_EQ(find_skill("nothing"), nullptr);
}

}  // namespace
