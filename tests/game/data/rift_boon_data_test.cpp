/*
 * Checks the boon table, its prices and the offers drawn from it. Table tests pin counts, caps and
 * texts, while stacks built by holding() feed the pricing, eligibility and stack text tests. The
 * offer tests run bd::roll beside a twin generator of the same seed, replay the expected draws by
 * hand, then compare cards or final generator state. Draw order is therefore part of the contract:
 * an extra, missing or swapped draw changes what a saved run rolls next.
 */
#include "game/data/rift_boon_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/random.h"
#include "game/data/balance_rift.h"
#include "game/data/rift_tide.h"
#include "game/data/run_modifiers.h"

using namespace game;
namespace bd = game::rift_boon_data;

namespace {

// Handed to set_tide in the price test as the asker, so the starless discount is worked out for an
// endless battle.
struct Endless : ModifierAsker {
    bool endless_battle() const override { return true; }
};

// A stack holding the boons, one stack per name (a name listed twice holds two).
std::unique_ptr<RunModifiers> holding(std::initializer_list<const char*> ids) {
    auto mods = std::make_unique<RunModifiers>();
    // Ids must be spelled as in the table, because by_id answers an unknown id with an empty row
    // instead of failing.
    for (const char* id : ids) mods->apply_boon(bd::by_id(id).record());
    return mods;
}

// Keeps the order of the cards, so comparing two results checks positions as well as content, and
// a failure prints readable ids instead of pointers.
std::vector<std::string> ids_of(const std::vector<const Boon*>& rows) {
    std::vector<std::string> ids;
    for (const Boon* b : rows) ids.push_back(b->id);
    return ids;
}

bool has(const std::vector<const Boon*>& rows, std::string_view id) {
    return std::any_of(rows.begin(), rows.end(), [&](const Boon* b) { return b->id == id; });
}

// A full stop counts only at the end of the text or before a space, so a decimal such as 1.5 adds
// nothing. "Kills pay +50% shards. Enemies arrive with +20% health." gives 2.
int sentences(const std::string& text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '.' && (i + 1 == text.size() || text[i + 1] == ' ')) ++n;
    return n;
}

// Every plain id but the ones kept.
std::vector<std::string> plain_ids_except(std::initializer_list<const char*> kept) {
    // Cursed rows are left out of the list, so a roll that excludes these ids can still draw a
    // curse.
    std::vector<std::string> out;
    for (const Boon& b : bd::BOONS())
        if (!b.cursed && std::none_of(kept.begin(), kept.end(), [&](const char* k) { return b.id == k; }))
            out.push_back(b.id);
    return out;
}

}  // namespace

// The kinds add up to the whole table: 40 + 34 + 19 = 93 plain rows and 2 + 7 + 1 = 10 cursed
// ones, 103 together. The caps cover 62 stackable rows, which leaves 41 that can be held once.
// Adding a row means changing these totals, and a plain row also moves the boundary at index 93.
TEST(RiftBoonDataTest, CatalogueCountsRaritiesCapsAndCursedRows) {
    const auto& rows = bd::BOONS();
    std::map<std::pair<bool, std::string>, int> by_kind;  // (cursed, rarity)
    std::map<int, int> caps;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Boon& b = rows[i];
        SCOPED_TRACE(b.id);
        EXPECT_TRUE(ids.insert(b.id).second) << "duplicate id";
        // by_id serves boons and tide relics alike, so a shared id would make the lookup
        // ambiguous.
        EXPECT_TRUE(rift_tide::relic_by_id(b.id).empty()) << "an id shared with a tide relic";
        EXPECT_EQ(b.cursed, i >= 93) << "rows 94 to 103 are the cursed ones, row " << i + 1;
        EXPECT_FALSE(b.relic);
        EXPECT_EQ(b.price_mult, 1.0);
        EXPECT_EQ(b.stackable, b.max_stacks > 1);
        EXPECT_FALSE(b.effects.empty());
        EXPECT_FALSE(b.name.empty());
        ++by_kind[{b.cursed, b.rarity}];
        if (b.stackable) ++caps[b.max_stacks];
        // Exactly one row may have a requirement; the eligibility test relies on this when it
        // expects 102 rows without a stack.
        EXPECT_EQ(b.requires_boons.empty(), b.id != "perpetual_engine");
    }
    EXPECT_EQ(rows.size(), 103u);
    EXPECT_EQ((by_kind[{false, "common"}]), 40);
    EXPECT_EQ((by_kind[{false, "rare"}]), 34);
    EXPECT_EQ((by_kind[{false, "epic"}]), 19);
    EXPECT_EQ((by_kind[{true, "common"}]), 2);
    EXPECT_EQ((by_kind[{true, "rare"}]), 7);
    EXPECT_EQ((by_kind[{true, "epic"}]), 1);
    EXPECT_EQ(caps, (std::map<int, int>{{2, 40}, {3, 16}, {4, 3}, {5, 3}}));
    EXPECT_EQ(bd::by_id("perpetual_engine").requires_boons, std::vector<std::string>{"quick_recovery"});
    EXPECT_EQ(rows[0].id, "keen_arrows");
    EXPECT_EQ(rows[78].id, "perpetual_engine");
    EXPECT_EQ(rows[102].id, "hasty_fuse");
}

TEST(RiftBoonDataTest, DescriptionsAreOneSentenceAndCursedOnesTwo) {
    for (const Boon& b : bd::BOONS()) {
        ASSERT_FALSE(b.description.empty()) << b.id;
        EXPECT_EQ(sentences(b.description), b.cursed ? 2 : 1) << b.id << ": " << b.description;
    }
    const std::pair<const char*, const char*> fixed[] = {
        {"keen_arrows", "+10% damage for every tower."},
        {"nimble_archers", "Basic towers fire 15% faster."},
        {"salvager", "Selling a tower refunds 90% instead of 75%."},
        {"windfall", "+2500 shards, right now."},
        {"perpetual_engine", "Overcharge has no recovery time at all."},
        {"greed", "Kills pay +50% shards. Enemies arrive with +20% health."},
        {"bargain_with_the_eye", "Boons cost 40% less. You can never reroll an offer again."},
    };
    for (const auto& [id, text] : fixed) EXPECT_EQ(bd::by_id(id).description, text);
    // What really happens: a free surge still pays the tower's floor, and lost lives spare the last.
    const std::string reckless = bd::by_id("reckless_surge").description;
    // The number comes from the balance constant, so changing the minimum without the description,
    // or the reverse, fails here.
    EXPECT_TRUE(reckless.starts_with("Overcharge costs only the " + std::to_string(balance::RIFT_OVERCHARGE_MIN_COST) +
                                     "-shard minimum"))
        << reckless;
    EXPECT_NE(bd::by_id("thin_walls").description.find("never your last"), std::string::npos);
}

TEST(RiftBoonDataTest, LookupFindsRelicsAndLabelsEveryRarity) {
    EXPECT_EQ(bd::by_id("keen_arrows").name, "Keen Arrows");
    // Relics are not rows of BOONS(), yet by_id finds them too, and the flag tells the two apart.
    const Boon& crown = bd::by_id("relic_ember_crown");
    EXPECT_EQ(crown.name, "Ember Crown");
    EXPECT_TRUE(crown.relic);
    EXPECT_TRUE(bd::by_id("no_such_boon").empty());
    EXPECT_TRUE(bd::by_id("").empty());
    // Only rare and epic have labels of their own; common, an unlisted rarity and an empty one all
    // read "BOON".
    const std::pair<const char*, const char*> labels[] = {
        {"common", "BOON"}, {"rare", "RARE BOON"}, {"epic", "EPIC BOON"}, {"legendary", "BOON"}, {"", "BOON"}};
    for (const auto& [rarity, label] : labels) EXPECT_EQ(bd::rarity_label(rarity), label) << rarity;
    EXPECT_EQ(bd::RELIC_LABEL, "TIDE RELIC");
}

TEST(RiftBoonDataTest, PricesGrowWithTheWaveAndTheDiscountsMultiply) {
    struct Case {
        int wave, common, rare, epic;
    };
    // The common prices fit 195 x (1 + 0.25 x wave): wave 8 gives 195 x 3 = 585, and wave 1 gives
    // 243.75, rounded to 244. Wave 0 is priced as wave 1. A null stack means no discounts.
    for (const Case c : {Case{1, 244, 519, 1038}, Case{4, 390, 830, 1660}, Case{8, 585, 1245, 2490},
                         Case{24, 1365, 2905, 5810}, Case{0, 244, 519, 1038}}) {
        EXPECT_EQ(bd::price(bd::by_id("keen_arrows"), c.wave, nullptr), c.common) << c.wave;
        EXPECT_EQ(bd::price(bd::by_id("war_forge"), c.wave, nullptr), c.rare) << c.wave;
        EXPECT_EQ(bd::price(bd::by_id("titan_rounds"), c.wave, nullptr), c.epic) << c.wave;
        EXPECT_EQ(bd::price(bd::by_id("relic_ember_crown"), c.wave, nullptr), c.epic) << "relics price as epic";
    }
    int wave8[4];
    // Each further reroll at the same wave doubles the price, and rounding comes last: 146.25,
    // 292.5, 585 and 1170 become 146, 293, 585 and 1170. Doubling the rounded 146 would give 292
    // instead.
    for (int r = 0; r < 4; ++r) wave8[r] = balance::rift_reroll_price(8, r);
    EXPECT_EQ(std::vector<int>(wave8, wave8 + 4), (std::vector<int>{146, 293, 585, 1170}));

    // Broker, the Eye's bargain and the starless omen: 0.85 x 0.6 x 0.8.
    auto mods = holding({"broker", "bargain_with_the_eye"});
    const Endless endless;
    mods->set_tide(rift_tide::tide(4).effects, "starless", &endless);
    for (const char* id : {"keen_arrows", "war_forge", "titan_rounds"}) {
        const Boon& b = bd::by_id(id);
        EXPECT_EQ(bd::price(b, 8, mods.get()), balance::rift_boon_price(b.rarity, 8, 0.85 * 0.6 * 0.8)) << id;
    }
    // The three discounts multiply to 0.408, and 585 x 0.408 = 238.68 rounds to 239. Adding them
    // up instead (15% + 40% + 20% off) would give about 146.
    EXPECT_EQ(bd::price(bd::by_id("keen_arrows"), 8, mods.get()), 239);
    EXPECT_EQ(balance::rift_reroll_price(8, 0), 146) << "rerolls take no boon discount";

    // A copy, so that setting its multiplier to zero leaves the shared table row alone for the
    // other tests.
    Boon free = bd::by_id("keen_arrows");
    free.price_mult = 0.0;
    EXPECT_EQ(bd::price(free, 24, nullptr), 1) << "never below one shard";
}

TEST(RiftBoonDataTest, EligibilityFollowsStacksAndRequirements) {
    EXPECT_EQ(bd::eligible(nullptr).size(), 102u) << "without a stack only the row with a requirement is out";
    auto mods = std::make_unique<RunModifiers>();
    // Eligibility is asked before each purchase, so it is seen with 0 to 4 stacks held; the fifth
    // purchase then takes the row out.
    for (int held = 0; held < 5; ++held) {
        EXPECT_TRUE(has(bd::eligible(mods.get()), "keen_arrows")) << held << " held";
        mods->apply_boon(bd::by_id("keen_arrows").record());
    }
    EXPECT_FALSE(has(bd::eligible(mods.get()), "keen_arrows")) << "five is the cap";

    mods->apply_boon(bd::by_id("titan_rounds").record());
    EXPECT_FALSE(has(bd::eligible(mods.get()), "titan_rounds")) << "a row that does not stack goes once bought";

    EXPECT_FALSE(has(bd::eligible(mods.get()), "perpetual_engine"));
    // The first stack of quick_recovery meets the requirement of perpetual_engine. The second
    // reaches its own cap of 2, which removes quick_recovery from the list but must not lock
    // perpetual_engine again.
    mods->apply_boon(bd::by_id("quick_recovery").record());
    EXPECT_TRUE(has(bd::eligible(mods.get()), "perpetual_engine"));
    mods->apply_boon(bd::by_id("quick_recovery").record());
    const auto capped = bd::eligible(mods.get());
    EXPECT_FALSE(has(capped, "quick_recovery"));
    EXPECT_TRUE(has(capped, "perpetual_engine")) << "the requirement stays met at its cap";
    for (const Boon* b : capped) EXPECT_FALSE(b->relic);
    // The pointers point into one table, so ascending addresses mean table order. Rolls pick by
    // index into this list, so another order would turn the same draws into other cards.
    EXPECT_TRUE(std::is_sorted(capped.begin(), capped.end())) << "table order";
}

TEST(RiftBoonDataTest, RarityWeightsAndTheEpicShareOfASample) {
    struct Case {
        int wave;
        double epic;
    };
    // Only the epic weight moves with the wave, and these cases fit 10 + 0.5 x wave: wave 24 gives
    // 22, wave 100 gives 60. Wave 0 counts as wave 1, and an unknown rarity still weighs 1, so it
    // can be drawn.
    for (const Case c : {Case{1, 10.5}, Case{4, 12}, Case{24, 22}, Case{100, 60}, Case{0, 10.5}}) {
        EXPECT_DOUBLE_EQ(bd::rarity_weight("epic", c.wave), c.epic) << c.wave;
        EXPECT_DOUBLE_EQ(bd::rarity_weight("common", c.wave), 60);
        EXPECT_DOUBLE_EQ(bd::rarity_weight("rare", c.wave), 30);
        EXPECT_DOUBLE_EQ(bd::rarity_weight("mythic", c.wave), 1);
    }
    // One stack opens perpetual_engine while quick_recovery stays below its cap of 2. No stack or
    // two stacks would leave 92 plain rows.
    auto mods = holding({"quick_recovery"});  // every plain row eligible
    std::vector<const Boon*> plain;
    for (const Boon* b : bd::eligible(mods.get()))
        if (!b->cursed) plain.push_back(b);
    ASSERT_EQ(plain.size(), 93u);
    struct Share {
        int wave;
        double total, epic_weight;
    };
    // With 40 common, 34 rare and 19 epic rows, wave 4 totals 2400 + 1020 + 19 x 12 = 3648, an
    // epic share of 6.25%. At wave 100 the epics weigh 19 x 60 = 1140 of 4560, which is 25%.
    for (const Share s : {Share{4, 3648, 228}, Share{100, 4560, 1140}}) {
        double total = 0, epic = 0;
        for (const Boon* b : plain) {
            total += bd::rarity_weight(b->rarity, s.wave);
            if (b->rarity == "epic") epic += bd::rarity_weight(b->rarity, s.wave);
        }
        EXPECT_DOUBLE_EQ(total, s.total);
        EXPECT_DOUBLE_EQ(epic, s.epic_weight);
        engine::Random rng(2024);
        constexpr int DRAWS = 40000;
        int epics = 0;
        // weighted_pick returns an index into the list it was given, not a row. The list is not
        // shortened between draws, so the odds stay the same throughout.
        for (int i = 0; i < DRAWS; ++i) epics += plain[bd::weighted_pick(plain, s.wave, rng)]->rarity == "epic";
        EXPECT_NEAR(static_cast<double>(epics) / DRAWS, s.epic_weight / s.total, 0.006) << "wave " << s.wave;
    }
}

TEST(RiftBoonDataTest, OfferShapes) {
    auto mods = holding({});
    // One card: no slot drawn, one real() per card, and never a curse.
    for (int seed = 1; seed <= 300; ++seed) {
        engine::Random rng(seed), twin(seed);
        const auto offer = bd::roll(mods.get(), 8, rng, 1);
        // The twin takes a single real(). Equal states afterwards show that a one-card roll draws
        // that much and no more, so it never even asks for the cursed slot.
        twin.real();
        ASSERT_EQ(offer.size(), 1u);
        EXPECT_FALSE(offer[0]->cursed);
        EXPECT_EQ(rng.state(), twin.state()) << seed;
    }
    // Three cards: distinct, at most one cursed, every position taken by a curse somewhere.
    std::set<std::size_t> cursed_at;
    int cursed_offers = 0;
    for (int seed = 1; seed <= 600; ++seed) {
        engine::Random rng(seed);
        // Without a count the roll deals three cards.
        const auto offer = bd::roll(mods.get(), 8, rng);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(std::set<const Boon*>(offer.begin(), offer.end()).size(), 3u) << seed;
        const auto curses = std::count_if(offer.begin(), offer.end(), [](const Boon* b) { return b->cursed; });
        EXPECT_LE(curses, 1);
        for (std::size_t i = 0; i < offer.size(); ++i)
            if (offer[i]->cursed) cursed_at.insert(i);
        cursed_offers += curses;
    }
    EXPECT_EQ(cursed_at, (std::set<std::size_t>{0, 1, 2}));
    // The share of offers with a curse must match the slot chance, which shows that a won slot
    // does end up as a cursed card while curses remain.
    EXPECT_NEAR(cursed_offers / 600.0, balance::RIFT_BOON_CURSED_CHANCE, 0.06);

    // Two plain rows left and the slot won: both plain cards, then the curse appended last.
    const auto two_left = plain_ids_except({"keen_arrows", "frenzy"});
    int won = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        engine::Random rng(seed), twin(seed);
        // The slot is the first draw of a three-card roll, so the twin knows from one real()
        // whether this seed should bring a curse.
        const bool slot = twin.real() < balance::RIFT_BOON_CURSED_CHANCE;
        const auto offer = bd::roll(mods.get(), 8, rng, 3, two_left);
        // Three cards are asked for but only two plain rows remain, so the offer comes up short:
        // two cards, or three when the curse fills the gap. It is appended and replaces nothing,
        // which is why the first two must stay plain.
        ASSERT_EQ(offer.size(), slot ? 3u : 2u) << seed;
        EXPECT_FALSE(offer[0]->cursed);
        EXPECT_FALSE(offer[1]->cursed);
        if (slot) {
            EXPECT_TRUE(offer[2]->cursed);
        }
        won += slot;
    }
    EXPECT_GT(won, 0);

    // No plain row: empty whatever curses remain; nothing asked: empty.
    engine::Random rng(5);
    // A curse only accompanies plain cards and never makes an offer by itself, so excluding the
    // plain rows empties the roll even though every cursed row is still available.
    EXPECT_TRUE(bd::roll(mods.get(), 8, rng, 3, plain_ids_except({})).empty());
    EXPECT_TRUE(bd::roll(mods.get(), 8, rng, 0).empty());

    // Excluded ids never come, eligible or not.
    const std::vector<std::string> excluded{"keen_arrows", "war_forge", "titan_rounds", "greed", "quick_hands"};
    for (int seed = 1; seed <= 400; ++seed) {
        engine::Random r(seed);
        for (const std::string& id : ids_of(bd::roll(mods.get(), 100, r, 3, excluded)))
            EXPECT_EQ(std::count(excluded.begin(), excluded.end(), id), 0) << seed;
    }
}

// Rebuilds the roll step by step with the public helpers and the twin. Any reordering inside
// bd::roll breaks this test even if the odds stay the same.
TEST(RiftBoonDataTest, TheGeneratorIsDrawnSlotPlainCardsCurseThenPosition) {
    // Two keen_arrows are below the cap of 5 and stay eligible, while titan_rounds does not stack
    // and drops out, so the pools come from a stack already in play.
    auto mods = holding({"keen_arrows", "keen_arrows", "titan_rounds"});
    int replaced = 0;
    for (int seed = 1; seed <= 150; ++seed) {
        engine::Random rng(seed), twin(seed);
        const auto offer = bd::roll(mods.get(), 12, rng);

        std::vector<const Boon*> plain, curses;
        for (const Boon* b : bd::eligible(mods.get())) (b->cursed ? curses : plain).push_back(b);
        const bool slot = twin.real() < balance::RIFT_BOON_CURSED_CHANCE;
        std::vector<const Boon*> expected;
        for (int card = 0; card < 3; ++card) {
            const std::size_t at = bd::weighted_pick(plain, 12, twin);
            expected.push_back(plain[at]);
            // A picked card leaves the pool, so it cannot come twice and the next pick weighs only
            // what remains.
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (slot) {
            // The curse is drawn evenly from its pool, without rarity weights. range_int includes
            // both ends, hence the size minus one.
            const Boon* curse = curses[static_cast<std::size_t>(twin.range_int(0, std::ssize(curses) - 1))];
            // The position is drawn last, and the curse overwrites a plain card already picked.
            // All three plain picks are thus made whether or not the slot was won.
            expected[static_cast<std::size_t>(twin.range_int(0, 2))] = curse;
            ++replaced;
        }
        EXPECT_EQ(ids_of(offer), ids_of(expected)) << seed;
        EXPECT_EQ(rng.state(), twin.state()) << seed;
    }
    EXPECT_GT(replaced, 0);

    // A generator restored from a saved seed and state rolls the same offer again.
    engine::Random played(99);
    // After 17 draws the generator is well past its start, so copying the seed alone would not
    // reproduce the next offer; the state has to be carried over too.
    for (int i = 0; i < 17; ++i) played.real();
    engine::Random restored;
    restored.set_seed(played.seed());
    restored.set_state(played.state());
    EXPECT_EQ(ids_of(bd::roll(mods.get(), 20, played)), ids_of(bd::roll(mods.get(), 20, restored)));
}

TEST(RiftBoonDataTest, StackLines) {
    const auto none = holding({});
    const auto two = holding({"keen_arrows", "keen_arrows"});
    const auto four = holding({"keen_arrows", "keen_arrows", "keen_arrows", "keen_arrows"});
    struct Case {
        const char* id;
        const RunModifiers* mods;
        const char* text;
    };
    // The text names the stack the next purchase would give, not the number held: with two held it
    // reads "Stack 3 / 5". With none held it shows the cap, and farsight shows that other boons'
    // stacks do not count. A row that does not stack, or a null stack, gives no text.
    for (const Case c :
         {Case{"keen_arrows", none.get(), "Stacks up to 5"}, Case{"keen_arrows", two.get(), "Stack 3 / 5"},
          Case{"keen_arrows", four.get(), "Stack 5 / 5"}, Case{"keen_arrows", nullptr, ""},
          Case{"titan_rounds", none.get(), ""}, Case{"farsight", two.get(), "Stacks up to 4"}}) {
        EXPECT_EQ(bd::stack_text(bd::by_id(c.id), c.mods), c.text) << c.id;
    }
}
