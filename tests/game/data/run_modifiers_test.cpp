/*
 * Drives a RunModifiers stack through its public calls and reads the folded result back by key,
 * where factors multiply, amounts sum and flags join with a logical or. Four sources feed the
 * fold: boons that pile up, a mutation layer replaced as a unit, and a rules and a tide layer
 * accepted only from an asker in endless battle. SignalCount listens to the stack's two signals,
 * which lets a test tell a silent call from an announced one. Each test builds its own stack, so
 * the two constant askers are the only shared state.
 */
#include "game/data/run_modifiers.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

using game::EffectEntry;
using game::ModifierRecord;
using game::RunModifiers;

namespace {

// Stands in for the battle that asks for a rules or tide layer. Its one fixed answer is what
// set_rules and set_tide decide on.
struct Asker : game::ModifierAsker {
    explicit Asker(bool endless) : endless_(endless) {}
    bool endless_battle() const override { return endless_; }
    bool endless_;
};

// The askers are passed by address, so they sit at namespace scope and outlive the stacks built
// inside the tests.
const Asker MAELSTROM{true};
const Asker CAMPAIGN{false};

// Counts both signals of a stack.
struct SignalCount {
    // Both lambdas capture this, so the counter has to stay at the address where it was built. A
    // copy or a move would leave the signals counting into the old object.
    explicit SignalCount(RunModifiers& m) {
        m.changed.connect([this] { ++changed; });
        m.boon_applied.connect([this](const ModifierRecord& b) { applied.push_back(b.id); });
    }
    int changed = 0;
    std::vector<std::string> applied;
};

// Mutations are ModifierRecords as well, so the same helper builds entries for set_mutations.
ModifierRecord boon(std::string id, std::vector<EffectEntry> effects) { return {std::move(id), std::move(effects)}; }

}  // namespace

// A key nobody has touched must answer with the identity of its operation, 1.0 for a factor and
// 0.0 for an amount, so a caller can apply the result without first asking whether an entry
// exists.
TEST(RunModifiersTest, FreshStackAnswersNeutralValues) {
    RunModifiers m;
    EXPECT_EQ(m.name(), "RunModifiers");
    EXPECT_DOUBLE_EQ(m.mult("tower.damage"), 1.0);
    EXPECT_DOUBLE_EQ(m.add("special.crit_chance"), 0.0);
    EXPECT_FALSE(m.flag("enemy.slow_immune"));
    EXPECT_DOUBLE_EQ(m.tower_mult("basic_tower", "range"), 1.0);
    EXPECT_FALSE(m.has_rules());
    EXPECT_FALSE(m.has_tide());
    EXPECT_TRUE(m.summary().empty());
    EXPECT_TRUE(m.rules_summary().empty());
    EXPECT_TRUE(m.tide_summary().empty());
}

TEST(RunModifiersTest, LayersMultiplySumAndJoinFlags) {
    RunModifiers m;
    m.apply_boon(
        boon("sharp", {EffectEntry::factor("tower.damage", 1.1), EffectEntry::amount("special.crit_chance", 0.05)}));
    m.apply_boon(
        boon("keen", {EffectEntry::factor("tower.damage", 1.1), EffectEntry::amount("special.crit_chance", 2)}));
    // The false flag here is a trap: the tide layer switches the same key on, and an explicit
    // false must not cancel it.
    m.set_mutations({boon("brittle", {EffectEntry::factor("tower.damage", 0.5),
                                      EffectEntry::switch_on("enemy.slow_immune", false)})},
                    6);
    m.set_rules({EffectEntry::factor("tower.sniper_tower.damage", 1.9), EffectEntry::amount("special.crit_chance", 1)},
                "Maelstrom attunement", &MAELSTROM);
    m.set_tide({EffectEntry::switch_on("enemy.slow_immune")}, "Low tide", &MAELSTROM);

    // Two boons give 1.1 x 1.1 = 1.21 and the mutation halves that to 0.605.
    EXPECT_NEAR(m.mult("tower.damage"), 1.21 * 0.5, 1e-12);
    // The sum crosses layers: 0.05 and 2 from the boons plus 1 from the rules.
    EXPECT_NEAR(m.add("special.crit_chance"), 3.05, 1e-12);
    EXPECT_TRUE(m.flag("enemy.slow_immune")) << "a flag is on when any layer sets it";
    // A tower query multiplies the general key tower.damage with the tower's own key
    // tower.sniper_tower.damage, giving 0.605 x 1.9 = 1.1495.
    EXPECT_NEAR(m.tower_mult("sniper_tower", "damage"), 0.605 * 1.9, 1e-12);
    // The rule_ queries read the rules layer alone, so the boons and the mutation on tower.damage
    // leave no trace in this and the next two results.
    EXPECT_DOUBLE_EQ(m.rule_tower_mult("sniper_tower", "damage"), 1.9);
    EXPECT_DOUBLE_EQ(m.rule_mult("tower.damage"), 1.0);
    EXPECT_DOUBLE_EQ(m.rule_add("special.crit_chance"), 1.0);
    EXPECT_EQ(m.rules_name(), "Maelstrom attunement");
    EXPECT_EQ(m.tide_name(), "Low tide");
}

// Traces 1.1 x 1.1 x 1.9 = 2.299, and shows that a factor of 0.0 cannot be undone by other
// factors.
TEST(RunModifiersTest, WorkedSniperExampleAndZeroFactorSeals) {
    RunModifiers m;
    m.apply_boon(boon("a", {EffectEntry::factor("tower.damage", 1.1)}));
    m.apply_boon(boon("b", {EffectEntry::factor("tower.damage", 1.1)}));
    m.set_rules(
        {EffectEntry::factor("tower.sniper_tower.damage", 1.9), EffectEntry::factor("special.freeze_seconds", 0.0)},
        "Maelstrom attunement", &MAELSTROM);
    // Taken after the rules on purpose: 0.0 x 3.0 is still 0.0, whichever layer came first.
    m.apply_boon(boon("c", {EffectEntry::factor("special.freeze_seconds", 3.0)}));
    EXPECT_NEAR(m.mult("tower.damage"), 1.21, 1e-12);
    EXPECT_NEAR(m.tower_mult("sniper_tower", "damage"), 2.299, 1e-12);
    EXPECT_DOUBLE_EQ(m.rule_tower_mult("sniper_tower", "damage"), 1.9);
    EXPECT_DOUBLE_EQ(m.mult("special.freeze_seconds"), 0.0);
}

// The empty key and keys starting with "instant." are skipped while folding, for amounts and
// factors alike, yet the boon that carries them still counts as taken.
TEST(RunModifiersTest, EmptyAndInstantKeysAreNeverFolded) {
    RunModifiers m;
    SignalCount sig(m);
    ModifierRecord hearty = boon("hearty", {EffectEntry::amount("instant.lives", 3), EffectEntry::amount("", 4),
                                            EffectEntry::factor("instant.shards", 2.0)});
    m.apply_boon(hearty);
    EXPECT_DOUBLE_EQ(m.add("instant.lives"), 0.0);
    EXPECT_DOUBLE_EQ(m.mult("instant.shards"), 1.0);
    EXPECT_DOUBLE_EQ(m.add(""), 0.0);
    EXPECT_TRUE(m.summary().empty());
    EXPECT_EQ(sig.applied, std::vector<std::string>{"hearty"}) << "the boon is still reported whole";
    // The signal follows the boon being taken, not a change in the folded values.
    EXPECT_EQ(sig.changed, 1);
}

// An entry can fill mult, add and flag at once. Each member is folded on its own under the same
// key, so none of them hides the others.
TEST(RunModifiersTest, EntryCarryingTwoMembersCountsUnderBoth) {
    RunModifiers m;
    m.apply_boon(boon("odd", {EffectEntry{"enemy.hp", 2.0, 5.0, true}}));
    EXPECT_DOUBLE_EQ(m.mult("enemy.hp"), 2.0);
    EXPECT_DOUBLE_EQ(m.add("enemy.hp"), 5.0);
    EXPECT_TRUE(m.flag("enemy.hp"));
}

TEST(RunModifiersTest, BoonStacksAndSignalOrder) {
    RunModifiers m;
    std::vector<std::string> order;
    // The listener queries the stack from inside the signal. Reading 0.9 instead of the neutral
    // 1.0 proves that the fold came first.
    m.boon_applied.connect([&](const ModifierRecord& b) {
        order.push_back("applied:" + b.id);
        EXPECT_DOUBLE_EQ(m.mult("enemy.speed"), 0.9) << "effects are folded before boon_applied";
    });
    m.changed.connect([&] { order.push_back("changed"); });
    ModifierRecord slow = boon("slow", {EffectEntry::factor("enemy.speed", 0.9)});
    m.apply_boon(slow);
    order.clear();
    // The listener expects exactly 0.9, but the next application brings the value to 0.9 x 0.9 =
    // 0.81, so it has to go before that.
    m.boon_applied.disconnect_all();
    m.apply_boon(slow);
    m.apply_boon(boon("other", {}));
    // The list holds each id once, in the order first taken. Repeats show only in stacks().
    EXPECT_EQ(m.boons_taken(), (std::vector<std::string>{"slow", "other"}));
    EXPECT_EQ(m.stacks("slow"), 2);
    EXPECT_EQ(m.stacks("other"), 1);
    EXPECT_EQ(m.stacks("never"), 0);
    EXPECT_TRUE(m.has_boon("slow"));
    EXPECT_FALSE(m.has_boon("never"));
    EXPECT_NEAR(m.mult("enemy.speed"), 0.81, 1e-12);
    // One entry for each application since the clear, including the boon with no effects.
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "changed"}));
}

// The id is checked before anything is folded, so a refused boon leaves values, list and signals
// as they were.
TEST(RunModifiersTest, BoonWithoutIdChangesNothing) {
    RunModifiers m;
    SignalCount sig(m);
    engine::log::Capture log;
    m.apply_boon(boon("", {EffectEntry::factor("tower.damage", 2.0)}));
    EXPECT_TRUE(log.contains("RunModifiers.apply_boon: boon without an id ignored."));
    EXPECT_DOUBLE_EQ(m.mult("tower.damage"), 1.0);
    EXPECT_TRUE(m.boons_taken().empty());
    EXPECT_EQ(sig.changed, 0);
    EXPECT_TRUE(sig.applied.empty());
}

// Restoring n stacks must land on the same numbers as n applications, here 1.2 cubed = 1.728 and 3
// x 5 = 15, but without signals.
TEST(RunModifiersTest, RestoreEqualsRepeatedApplyWithoutSignals) {
    ModifierRecord b =
        boon("greed", {EffectEntry::factor("economy.kill_shards", 1.2), EffectEntry::amount("economy.wave_bonus", 5)});
    RunModifiers applied, restored;
    for (int i = 0; i < 3; ++i) applied.apply_boon(b);
    SignalCount sig(restored);
    restored.restore_boon(b, 3);
    // A count of zero or below adds nothing. With a slip here the checks below would see other
    // than three stacks.
    restored.restore_boon(b, 0);
    restored.restore_boon(b, -2);
    restored.restore_boon(boon("", {EffectEntry::factor("economy.kill_shards", 9.0)}), 2);
    EXPECT_DOUBLE_EQ(restored.mult("economy.kill_shards"), applied.mult("economy.kill_shards"));
    EXPECT_DOUBLE_EQ(restored.add("economy.wave_bonus"), 15.0);
    EXPECT_EQ(restored.stacks("greed"), 3);
    EXPECT_EQ(restored.boons_taken(), std::vector<std::string>{"greed"});
    EXPECT_EQ(sig.changed, 0);
    EXPECT_TRUE(sig.applied.empty());
}

// set_mutations drops the previous set before folding the new one, and clear_mutations signals
// only when there was something to clear.
TEST(RunModifiersTest, MutationLayerIsReplacedWholeAndClearedOnce) {
    RunModifiers m;
    SignalCount sig(m);
    m.clear_mutations();
    EXPECT_EQ(sig.changed, 0) << "clearing a stack that never had mutations is silent";

    m.set_mutations({boon("swift", {EffectEntry::factor("enemy.speed", 1.3)}),
                     boon("", {EffectEntry::amount("enemy.resistance", 0.1)})},
                    6);
    m.set_mutations({boon("thick", {EffectEntry::factor("enemy.hp", 1.5)})}, 11);
    EXPECT_EQ(sig.changed, 2);
    EXPECT_DOUBLE_EQ(m.mult("enemy.speed"), 1.0) << "the earlier cycle is gone";
    EXPECT_DOUBLE_EQ(m.add("enemy.resistance"), 0.0);
    EXPECT_DOUBLE_EQ(m.mult("enemy.hp"), 1.5);
    EXPECT_EQ(m.active_mutations(), std::vector<std::string>{"thick"});
    // The second argument of the latest set_mutations call is kept as the cycle's start. Clearing
    // puts it back to 0.
    EXPECT_EQ(m.mutation_cycle_start(), 11);

    m.clear_mutations();
    EXPECT_EQ(sig.changed, 3);
    EXPECT_TRUE(m.active_mutations().empty());
    EXPECT_EQ(m.mutation_cycle_start(), 0);
    EXPECT_DOUBLE_EQ(m.mult("enemy.hp"), 1.0);
    m.clear_mutations();
    EXPECT_EQ(sig.changed, 3);
}

// Unlike a boon, a mutation without an id is not refused: it keeps its place in the list as an
// empty string.
TEST(RunModifiersTest, MutationWithoutIdCountsAsEmptyText) {
    RunModifiers m;
    m.set_mutations({boon("", {}), boon("fog", {})}, 6);
    EXPECT_EQ(m.active_mutations(), (std::vector<std::string>{"", "fog"}));
}

TEST(RunModifiersTest, RulesAndTideRefusedOutsideTheMaelstrom) {
    struct Case {
        const game::ModifierAsker* asker;
    };
    // A null asker and one outside endless battle must be refused in the same way, with no value,
    // label or signal left behind.
    for (const Case c : {Case{nullptr}, Case{&CAMPAIGN}}) {
        RunModifiers m;
        SignalCount sig(m);
        engine::log::Capture log;
        m.set_rules({EffectEntry::factor("tower.damage", 3.0)}, "Maelstrom attunement", c.asker);
        m.set_tide({EffectEntry::factor("enemy.hp", 2.0)}, "Spring tide", c.asker);
        EXPECT_TRUE(log.contains("RunModifiers.set_rules: refused, only the Maelstrom sets rules."));
        EXPECT_TRUE(log.contains("RunModifiers.set_tide: refused, only the Maelstrom has Tides."));
        EXPECT_FALSE(m.has_rules());
        EXPECT_FALSE(m.has_tide());
        EXPECT_TRUE(m.rules_name().empty());
        EXPECT_DOUBLE_EQ(m.mult("tower.damage"), 1.0);
        EXPECT_EQ(sig.changed, 0);
    }
}

// The refusal comes before the old layer is dropped, so both its values and its name survive.
TEST(RunModifiersTest, RefusedRulesKeepTheLayerAlreadyInstalled) {
    RunModifiers m;
    m.set_rules({EffectEntry::factor("tower.damage", 3.0)}, "Maelstrom attunement", &MAELSTROM);
    m.set_rules({}, "other", &CAMPAIGN);
    EXPECT_DOUBLE_EQ(m.mult("tower.damage"), 3.0);
    EXPECT_EQ(m.rules_name(), "Maelstrom attunement");
}

TEST(RunModifiersTest, RulesLabelFollowsWhatFolds) {
    RunModifiers m;
    SignalCount sig(m);
    m.set_rules({EffectEntry::factor("tower.damage", 3.0)}, "Maelstrom attunement", &MAELSTROM);
    // An instant key does not fold, so this call leaves an empty layer, and an empty layer gives
    // up its label too.
    m.set_rules({EffectEntry::amount("instant.lives", 2)}, "Maelstrom attunement", &MAELSTROM);
    EXPECT_FALSE(m.has_rules()) << "the layer is replaced, not merged";
    EXPECT_TRUE(m.rules_name().empty());
    EXPECT_DOUBLE_EQ(m.mult("tower.damage"), 1.0);
    // Whether a layer exists depends on its map having an entry, not on the entry having an
    // effect. The summary filters the neutral 1.0 out, hence has_rules() is true while
    // rules_summary() is empty.
    m.set_rules({EffectEntry::factor("tower.range", 1.0)}, "Maelstrom attunement", &MAELSTROM);
    EXPECT_TRUE(m.has_rules()) << "a neutral factor still enters the map";
    EXPECT_EQ(m.rules_name(), "Maelstrom attunement");
    EXPECT_TRUE(m.rules_summary().empty());
    EXPECT_EQ(sig.changed, 3);

    m.set_tide({EffectEntry::switch_on("mutation.stormside")}, "Storm tide", &MAELSTROM);
    EXPECT_TRUE(m.has_tide());
    m.set_tide({}, "Storm tide", &MAELSTROM);
    EXPECT_FALSE(m.has_tide());
    EXPECT_TRUE(m.tide_name().empty());
    // Three accepted rule calls and two tide calls. Emptying a layer announces itself like filling
    // it.
    EXPECT_EQ(sig.changed, 5);
}

TEST(RunModifiersTest, SummaryNetsBoonsWithMutationsInGroupOrder) {
    RunModifiers m;
    // The tiny wave_bonus amount is there to be dropped: the summary treats a value this close to
    // neutral as no effect.
    m.apply_boon(
        boon("stout", {EffectEntry::amount("lives.regen_every", 1), EffectEntry::factor("enemy.hp", 1.25),
                       EffectEntry::factor("tower.range", 1.1), EffectEntry::amount("economy.wave_bonus", 0.000001)}));
    // The 0.8 meets the boon's 1.25 on enemy.hp and nets to 1.0, so that key leaves the summary,
    // and so does the flag that is false.
    m.set_mutations(
        {boon("frail", {EffectEntry::switch_on("enemy.split_on_death"), EffectEntry::factor("enemy.hp", 0.8),
                        EffectEntry::factor("enemy.speed", 1.2), EffectEntry::switch_on("enemy.slow_immune", false)})},
        6);
    // Rules are reported by rules_summary() alone, so this factor must not turn up in summary().
    m.set_rules({EffectEntry::factor("tower.damage", 2.0)}, "Maelstrom attunement", &MAELSTROM);

    EXPECT_NEAR(m.mult("enemy.hp"), 1.0, 1e-12);
    // Insertion order does not carry over: lives.regen_every was the boon's first effect and comes
    // third here.
    const std::vector<EffectEntry> want = {
        EffectEntry::factor("tower.range", 1.1),
        EffectEntry::factor("enemy.speed", 1.2),
        EffectEntry::amount("lives.regen_every", 1.0),
        EffectEntry::switch_on("enemy.split_on_death"),
    };
    const auto got = m.summary();
    // The loop indexes got by the size of want, so a shorter result has to stop the test here.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].key, want[i].key) << i;
        EXPECT_EQ(got[i].mult.has_value(), want[i].mult.has_value()) << i;
        // A failed EXPECT does not stop the loop, so both optionals are checked again before they
        // are dereferenced.
        if (want[i].mult && got[i].mult) {
            EXPECT_NEAR(*got[i].mult, *want[i].mult, 1e-12);
        }
        EXPECT_EQ(got[i].add, want[i].add) << i;
        EXPECT_EQ(got[i].flag, want[i].flag) << i;
    }
    const auto rules = m.rules_summary();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0], EffectEntry::factor("tower.damage", 2.0));
}
