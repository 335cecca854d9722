// The hall's rules read from counts alone: which families a filter keeps, the featured tier,
// the reward panel's line in its order of precedence, and where the milestone track rests.
#include "game/progression/honor_families.h"

#include <gtest/gtest.h>

#include "game/data/achievement_table.h"

namespace honors = game::honors;
using honors::Filter;

TEST(HonorFamiliesTest, TheEightFamiliesCoverTheWholeTableInDisplayOrder) {
    const auto& table = game::achievement_table::ACHIEVEMENTS();
    std::size_t covered = 0;
    // A tier whose stat no family names would leave the sum short, and a stat listed by two
    // families would push it over.
    for (const auto& family : honors::FAMILIES) covered += honors::tiers_of(table, family.stat).size();
    EXPECT_EQ(covered, table.size()) << "every honour belongs to one family; lives_lost has none";
    // One milestone falls on every fifth honour, so 205 honours give 205 / 5 = 41.
    EXPECT_EQ(honors::milestone_count(table.size()), 41);
    EXPECT_TRUE(honors::tiers_of(table, "lives_lost").empty());
}

TEST(HonorFamiliesTest, FeaturedTierAndFilters) {
    const std::vector<bool> none(5, false), some{true, true, false, false, false}, all(5, true);
    struct Case {
        const std::vector<bool>* earned;
        Filter filter;
        int featured;
        bool listed;
    };
    // With 2 of 5 tiers earned, All features index 2, the first unearned, and Earned features
    // index 1, the last earned. With nothing earned, Earned has no tier to show and gives -1; with
    // all five earned, the index stays on the last tier, 4, rather than running past the end.
    const Case cases[] = {
        {&none, Filter::All, 0, true},        {&none, Filter::InProgress, 0, true}, {&none, Filter::Earned, -1, false},
        {&some, Filter::All, 2, true},        {&some, Filter::Earned, 1, true},     {&all, Filter::All, 4, true},
        {&all, Filter::InProgress, 4, false}, {&all, Filter::Earned, 4, true},
    };
    for (const Case& c : cases) {
        const int earned = static_cast<int>(std::count(c.earned->begin(), c.earned->end(), true));
        EXPECT_EQ(honors::featured_tier(*c.earned, c.filter), c.featured)
            << earned << " " << static_cast<int>(c.filter);
        EXPECT_EQ(honors::listed(c.filter, earned, 5), c.listed) << earned << " " << static_cast<int>(c.filter);
    }
    // The Earned filter settles the prefix even with the flag true; for the other two filters here
    // the flag decides between NEXT and MASTERED.
    EXPECT_EQ(honors::featured_prefix(Filter::Earned, true), "LATEST · ");
    EXPECT_EQ(honors::featured_prefix(Filter::All, true), "NEXT · ");
    EXPECT_EQ(honors::featured_prefix(Filter::InProgress, false), "MASTERED · ");
}

TEST(HonorFamiliesTest, TheRewardLineTakesTheFirstThatApplies) {
    // The second argument counts unclaimed milestones at 25 diamonds each, so 2 give 50.
    EXPECT_EQ(honors::reward_text(12, 2, 205), "2 rewards ready · 50 diamonds\nClick a lit milestone above to claim.");
    EXPECT_EQ(honors::reward_text(205, 1, 205), "1 reward ready · 25 diamonds\nClick a lit milestone above to claim.")
        << "a reward still to claim comes before the all-claimed line";
    // 41 milestones at 25 diamonds make 1025.
    EXPECT_EQ(honors::reward_text(205, 0, 205), "All diamond rewards claimed!\n1025 diamonds collected");
    // An exact multiple of five starts a full new stretch: 10 aims at 15, so 5 remain, while 14
    // needs 1.
    EXPECT_EQ(honors::reward_text(10, 0, 205), "5 more honors for +25 diamonds\nEach milestone can be claimed once.");
    EXPECT_EQ(honors::reward_text(14, 0, 205), "1 more honors for +25 diamonds\nEach milestone can be claimed once.");
    // The bar shows progress past the last milestone, 204 % 5 = 4. At the full 205 the remainder
    // would be 0, so completion is pinned to 5.
    EXPECT_EQ(honors::reward_bar_value(10, 205), 0);
    EXPECT_EQ(honors::reward_bar_value(204, 205), 4);
    EXPECT_EQ(honors::reward_bar_value(205, 205), 5);
}

TEST(HonorFamiliesTest, TheTrackRestsWithTheMilestoneBeforeTheFirstUnclaimedAtItsLeft) {
    // The offset is (n - 2) * 168, held at 0 for the first two milestones.
    EXPECT_EQ(honors::milestone_scroll(1), 0);
    EXPECT_EQ(honors::milestone_scroll(2), 0);
    EXPECT_EQ(honors::milestone_scroll(3), 168);
    EXPECT_EQ(honors::milestone_scroll(41), 39 * 168);
    EXPECT_EQ(honors::claim_text(25, 140, true), "+25 diamonds collected!\nWallet: 140 diamonds");
    // Zero diamonds reads as a failed save only with the flag set; without it the text stays
    // empty.
    EXPECT_EQ(honors::claim_text(0, 140, true), "Could not save your reward.\nPlease try claiming it again.");
    EXPECT_EQ(honors::claim_text(0, 140, false), "");
}
