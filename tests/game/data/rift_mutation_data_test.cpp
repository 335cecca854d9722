/*
 * Checks the mutation table and md::roll, which draws a set of rows that can stand together. The
 * table test makes sure each row is complete and its exclusions lead to real rows. The roll tests
 * then sweep many seeds for forbidden pairs, try the avoid list up to its fallback, and replay the
 * draws with a twin generator. The last matters because a saved descent must roll the same set
 * again.
 */
#include "game/data/rift_mutation_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"

using namespace game;
namespace md = game::rift_mutation_data;

namespace {

// An exclusion may be listed by just one of the two rows, so both directions are asked. Looking
// only at the first row would miss a pair listed by the second.
bool excludes_either_way(const md::Mutation& a, const md::Mutation& b) {
    const auto lists = [](const md::Mutation& m, const std::string& id) {
        return std::find(m.excludes.begin(), m.excludes.end(), id) != m.excludes.end();
    };
    return lists(a, b.id) || lists(b, a.id);
}

std::vector<std::string> ids_of(const std::vector<md::Mutation>& rows) {
    std::vector<std::string> ids;
    for (const auto& r : rows) ids.push_back(r.id);
    return ids;
}

// Enough seeds for each of the rows named in the pair test to lead a set at least once, which that
// test checks.
constexpr int SEEDS = 3000;

}  // namespace

TEST(RiftMutationDataTest, TableRowsAreWholeAndTheirExclusionsNameRealRows) {
    const auto& rows = md::MUTATIONS();
    EXPECT_EQ(rows.front().id, "fog");
    EXPECT_EQ(rows.back().id, "gold_rush");
    std::set<std::string> ids;
    for (const auto& row : rows) {
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate id " << row.id;
        EXPECT_FALSE(row.name.empty()) << row.id;
        EXPECT_FALSE(row.blurb.empty()) << row.id;
        EXPECT_FALSE(row.effects.empty()) << row.id;
        // Each optional counts as 0 or 1, so a sum of 1 means an effect is a factor, an addition
        // or a flag, never a mix and never nothing.
        for (const auto& e : row.effects) EXPECT_EQ(e.mult.has_value() + e.add.has_value() + e.flag.has_value(), 1);
        // An unknown id yields an empty row, so a misspelt exclusion, which would silently keep
        // nothing apart, is caught here.
        for (const auto& other : row.excludes) EXPECT_FALSE(md::by_id(other).empty()) << row.id << " -> " << other;
        // Compares addresses: by_id must return the table row itself, not a copy. This also fails
        // when an earlier row has the same id.
        EXPECT_EQ(&md::by_id(row.id), &row);
    }
    EXPECT_TRUE(md::by_id("no_such_mutation").empty());
    EXPECT_TRUE(md::by_id("").empty());
    const md::Mutation& rush = md::by_id("gold_rush");
    EXPECT_EQ(rush.name, "Gold Rush");
    EXPECT_EQ(rush.record().id, "gold_rush");
    EXPECT_EQ(rush.record().effects, (std::vector<EffectEntry>{EffectEntry::factor("enemy.hp", 1.3),
                                                               EffectEntry::factor("economy.kill_shards", 1.6)}));
}

TEST(RiftMutationDataTest, ASetNeverHoldsTwoRowsThatExcludeEachOtherEitherWay) {
    std::set<std::pair<std::string, std::string>> seen_first;  // (first, second) pairs that rolled
    for (int seed = 1; seed <= SEEDS; ++seed) {
        engine::Random rng(seed);
        const auto set = md::roll(2, rng);
        ASSERT_EQ(set.size(), 2u) << seed;
        EXPECT_NE(set[0].id, set[1].id) << seed;
        EXPECT_FALSE(excludes_either_way(set[0], set[1])) << set[0].id << " + " << set[1].id;
        // The order is kept, so a pair that rolled both ways round is stored twice and each
        // direction can be checked by itself below.
        seen_first.insert({set[0].id, set[1].id});
    }
    // The pairs that only one side lists are kept apart too, whichever comes first.
    for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
             {"swarm", "juggernaut"}, {"swarm", "splitters"}, {"drought", "gold_rush"}}) {
        EXPECT_FALSE(seen_first.contains({a, b})) << a << " then " << b;
        EXPECT_FALSE(seen_first.contains({b, a})) << b << " then " << a;
    }
    // ...and the sample was wide enough to have had the chance: each of them led a set.
    for (const char* lead : {"swarm", "juggernaut", "splitters", "drought", "gold_rush"})
        EXPECT_TRUE(std::any_of(seen_first.begin(), seen_first.end(), [&](const auto& p) { return p.first == lead; }))
            << lead;
}

TEST(RiftMutationDataTest, AvoidNarrowsThePoolAndFallsBackToTheWholeTable) {
    std::vector<std::string> every;
    for (const auto& row : md::MUTATIONS()) every.push_back(row.id);
    for (int seed = 1; seed <= SEEDS; ++seed) {
        engine::Random rng(seed);
        const auto ids = ids_of(md::roll(2, rng, {"swarm"}));
        EXPECT_EQ(ids.size(), 2u);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "swarm"), 0) << seed;

        engine::Random all(seed);
        // With every id avoided the pool would be empty, so the avoid list is dropped and the
        // whole table is used. It is a preference, unlike exclusions, which hold even if the set
        // ends up short.
        const auto fallback = md::roll(1, all, every);
        ASSERT_EQ(fallback.size(), 1u) << "avoiding every row still rolls one";
    }
    // Avoiding all but one leaves that one, and a second pick has nothing to draw from.
    std::vector<std::string> all_but_fog(every.begin() + 1, every.end());
    engine::Random rng(7);
    EXPECT_EQ(ids_of(md::roll(2, rng, all_but_fog)), std::vector<std::string>{"fog"});
}

TEST(RiftMutationDataTest, EachPickIsOneRangeDrawOverWhatIsLeftAndNothingElse) {
    for (int seed = 1; seed <= 200; ++seed) {
        engine::Random rng(seed);
        engine::Random twin(seed);
        const auto set = md::roll(2, rng);
        const auto& rows = md::MUTATIONS();
        // The bounds are inclusive, so 0 to 14 expects a table of 15 rows. Adding or removing a
        // row means changing the 14.
        const md::Mutation& first = rows[static_cast<std::size_t>(twin.range_int(0, 14))];
        std::vector<const md::Mutation*> left;
        // The second pool keeps table order without the first row and anything excluded by either
        // side. The draw is an index into it, so a different order would give another row for the
        // same number.
        for (const auto& row : rows)
            if (row.id != first.id && !excludes_either_way(row, first)) left.push_back(&row);
        const md::Mutation& second = *left[static_cast<std::size_t>(twin.range_int(0, std::ssize(left) - 1))];
        EXPECT_EQ(ids_of(set), (std::vector<std::string>{first.id, second.id})) << seed;
        EXPECT_EQ(rng.state(), twin.state()) << "a saved descent replays the same draws";
    }
    // A zero or negative count must return before touching the generator, or later rolls would
    // shift.
    for (int count : {0, -1}) {
        engine::Random rng(3);
        const auto before = rng.state();
        EXPECT_TRUE(md::roll(count, rng).empty());
        EXPECT_EQ(rng.state(), before) << "nothing drawn for count " << count;
    }
}
