// The boon ledger: the wording of one total, the grouping and order of the column, and the card
// on the Maelstrom scene with its real screen (from the battle and over the offer).
#include "game/maelstrom/rift_boon_ledger.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input_events.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/data/rift_boon_data.h"
#include "game/data/rift_mutation_data.h"
#include "game/data/run_modifiers.h"
#include "game/kit/palette.h"
#include "game/maelstrom/rift_boon_picker.h"
#include "game/maelstrom/rift_screen.h"
#include "game/stage/stage_fixture.h"

using battle_test::Stage;
using game::EffectEntry;
namespace ledger = game::boon_ledger;

namespace {

constexpr double FRAME = 1.0 / 60.0;
const std::string RIFT = "scenes/levels/rift";

// Holds only for a stage made from RIFT; with another scene the cast gives null and the
// dereference is undefined.
game::RiftScreen& rift(const Stage& stage) { return *dynamic_cast<game::RiftScreen*>(stage.level); }

// The keyboard focus needs a gui in the tree.
engine::Control* card_focus(Stage& stage) {
    // Null means either that no node is named "Gui" or that nothing has the focus, so a test that
    // asks about focus has to call add_gui first.
    auto* gui = dynamic_cast<engine::Gui*>(stage.tree.root().find_node("Gui", false));
    return gui ? gui->focus_owner() : nullptr;
}
// The name must stay the one card_focus searches for.
void add_gui(Stage& stage) { stage.tree.root().add_child<engine::Gui>().set_name("Gui"); }

void press(Stage& stage, int code) {
    // Down and up are pushed together and one step follows, so the caller checks the state after
    // the whole keystroke. A card closed by the key is gone by then, and pointers to it must not
    // be used again.
    stage.tree.push_input(std::make_unique<engine::KeyEvent>(code, true));
    stage.tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
    stage.run(FRAME);
}

// The texts under the ledger's NET EFFECT column, label and value of a line joined by " ".
std::vector<std::string> net_lines(const game::RiftBoonLedger& card) {
    std::vector<std::string> out;
    // Reaches the rows by position: the first child of the scroll, then the first child of that,
    // whose children are the lines. Another wrapper or a reordering in the card's layout breaks
    // this path, and front() on an empty list is undefined.
    for (const auto& child : card.totals_scroll()->children().front()->children().front()->children()) {
        const std::vector<std::string> texts = card.texts(child.get());
        std::string joined;
        // The separator is added only once something has been joined, so "All tower damage" and
        // "+33%" become "All tower damage +33%", and a row with a single text has no stray space.
        for (const std::string& t : texts) joined += (joined.empty() ? "" : " ") + t;
        out.push_back(joined);
    }
    return out;
}

void take(game::RunModifiers& mods, std::string_view id, int times = 1) {
    // Applies the boon's record straight to the run's modifiers, without an offer; each round adds
    // one stack.
    for (int i = 0; i < times; ++i) mods.apply_boon(game::rift_boon_data::by_id(id).record());
}

}  // namespace

TEST(RiftBoonLedgerTest, DescribesEachKindOfTotalInItsWordsAndTone) {
    // Fire rate is the inverse of the interval: 0.8 gives 1 / 0.8 = 1.25, "+25%", and 1.25 gives
    // 0.8, "-20%". An interval of 0 still reads as a finite "+9900%", a hundredfold rate. Halves
    // round away from zero in both directions, so 0.125 shows as 13%, and 1.5 seconds as "+2s",
    // while 0.2 shards round down to "+0".
    struct Case {
        EffectEntry entry;
        // Label, value and tone. The tone is 1 for a gain to the player, -1 for a cost and 0 for
        // neither, and it does not follow the sign: losing 2 fewer lives to a boss is "-2" with
        // tone 1. A key without wording, such as weather.gloom, serves as its own label with tone
        // 0.
        ledger::Line line;
    } cases[] = {
        {EffectEntry::factor("tower.damage", 1.331), {"All tower damage", "+33%", 1}},
        {EffectEntry::factor("tower.frost_tower.attack_interval", 0.8), {"Frost tower fire rate", "+25%", 1}},
        {EffectEntry::factor("tower.attack_interval", 1.25), {"All tower fire rate", "-20%", -1}},
        {EffectEntry::factor("tower.storm_spire.range", 0.9), {"Storm Spire tower range", "-10%", -1}},
        {EffectEntry::factor("tower.cannon_tower.blast_size", 1.2), {"Cannon tower blast size", "+20%", 0}},
        {EffectEntry::factor("tower.rate", 0.0), {"All tower rate", "-100%", 0}},
        {EffectEntry::factor("tower.attack_interval", 0.0), {"All tower fire rate", "+9900%", 1}},
        {EffectEntry::amount("lives.boss_breach", -2), {"Lives lost to a boss breach", "-2", 1}},
        {EffectEntry::amount("enemy.shield_every", 4), {"Enemies carrying a shield", "1 in 4", -1}},
        {EffectEntry::amount("enemy.regen_near_eye", 0.03), {"Enemies heal near the eye", "Yes", -1}},
        {EffectEntry::switch_on("overcharge.no_downtime"), {"Overcharge needs no recovery", "Yes", 1}},
        {EffectEntry::factor("enemy.count", 1.6), {"Enemies per wave", "+60%", 0}},
        {EffectEntry::amount("enemy.resistance", 0.15), {"Enemy damage resistance", "+15 pts", -1}},
        {EffectEntry::amount("special.crit_chance", 0.125), {"Crit chance", "+13%", 1}},
        {EffectEntry::amount("special.crit_chance", -0.125), {"Crit chance", "-13%", -1}},
        {EffectEntry::amount("ability.snare_seconds", 1.5), {"Vine Snare duration", "+2s", 1}},
        {EffectEntry::amount("lives.regen_every", 5), {"Lives regained", "1 per 5 waves", 1}},
        {EffectEntry::amount("special.splash_budget", 2.5), {"Cannon splash per blast", "at most 2.5x its damage", -1}},
        {EffectEntry::amount("special.splash_budget", 3), {"Cannon splash per blast", "at most 3x its damage", -1}},
        {EffectEntry::amount("economy.wave_bonus", 0.2), {"Shards per cleared wave", "+0", 1}},
        {EffectEntry::amount("economy.wave_bonus", 25), {"Shards per cleared wave", "+25", 1}},
        {EffectEntry::factor("economy.upgrade_cost", 0.85), {"Upgrade cost", "-15%", 1}},
        {EffectEntry::amount("weather.gloom", 3), {"weather.gloom", "+3", 0}},
        {EffectEntry::switch_on("weather.gloom"), {"weather.gloom", "Yes", 0}},
    };
    // The key is printed on failure, but several rows share one, so the value is needed as well to
    // find the row.
    for (const Case& c : cases) EXPECT_EQ(ledger::describe(c.entry), c.line) << c.entry.key;
    EXPECT_EQ(ledger::tone_color(1), game::palette::RIFT_GAIN);
    EXPECT_EQ(ledger::tone_color(-1), game::palette::RIFT_COST);
    EXPECT_EQ(ledger::tone_color(0), game::palette::RIFT_TEXT);
}

TEST(RiftBoonLedgerTest, GroupsTheTotalsInTheirOrderAndKeepsTheLastOfAKeyAndKind) {
    // The input is shuffled across the groups on purpose, and enemy.hp appears three times: factor
    // 1.2, amount 0.5 and factor 1.4. An amount and a factor of one key are separate totals, so
    // two of the three remain.
    const std::vector<EffectEntry> entries{
        EffectEntry::amount("weather.gloom", 1),       EffectEntry::factor("overcharge.cost", 0.9),
        EffectEntry::factor("special.crit_mult", 1.1), EffectEntry::factor("tower.frost_tower.damage", 1.2),
        EffectEntry::factor("tower.damage", 1.1),      EffectEntry::factor("projectile.speed", 1.3),
        EffectEntry::factor("enemy.hp", 1.2),          EffectEntry::switch_on("mutation.stormside"),
        EffectEntry::amount("enemy.hp", 0.5),          EffectEntry::factor("enemy.hp", 1.4),
        EffectEntry::amount("lives.boss_breach", -1),
    };
    const std::vector<ledger::Group> groups = ledger::totals(entries);
    std::vector<std::string> shown;
    for (const auto& group : groups) {
        shown.push_back(group.name);
        // "*" marks an entry with a factor and "+" one without, so a switch such as
        // mutation.stormside also gets "+".
        for (const auto& e : group.entries) shown.push_back(e.key + (e.mult ? "*" : "+"));
    }
    // Neither the groups nor the lines follow the input: the total for all towers comes before the
    // frost tower's, though it was given after it. Projectile and crit totals stand under Towers,
    // and a key of no known group goes under Other at the end.
    EXPECT_EQ(shown, (std::vector<std::string>{"Towers", "tower.damage*", "tower.frost_tower.damage*",
                                               "projectile.speed*", "special.crit_mult*", "Enemies", "enemy.hp+",
                                               "enemy.hp*", "mutation.stormside+", "Lives", "lives.boss_breach+",
                                               "Overcharge", "overcharge.cost*", "Other", "weather.gloom+"}));
    // Group 1 is Enemies, and its entry 1 is the enemy.hp factor, after the amount.
    EXPECT_DOUBLE_EQ(*groups[1].entries[1].mult, 1.4) << "the last factor of a key wins";
    // No entries give no groups at all, not a list of empty headings.
    EXPECT_TRUE(ledger::totals({}).empty());
}

TEST(RiftBoonLedgerTest, FromTheBattleItPausesShowsTheAttunementBoonsAndMutationsAndEscResumes) {
    Stage stage(RIFT);
    stage.run(FRAME);
    // Added before the ledger opens, so that there is a gui to hold the focus when the card asks
    // for it.
    add_gui(stage);
    game::RiftScreen& level = rift(stage);
    // The modifiers belong to the battle, so this reference stays good while ledgers open and
    // close, and boons taken through it show in the next one.
    game::RunModifiers& mods = *level.battle().run_mods();

    level.open_boon_ledger();
    // The card is looked at after a step, here and in the tests below.
    stage.run(FRAME);
    game::RiftBoonLedger* card = level.boon_ledger();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(stage.tree.paused());
    EXPECT_TRUE(card->owns_pause());
    // The attunement section stands first even with no boons held, and the placeholder follows it
    // in place of the totals. The whole column is compared, so an extra or missing line fails too.
    EXPECT_EQ(net_lines(*card),
              (std::vector<std::string>{
                  "MAELSTROM ATTUNEMENT", "How the towers fight down here, on every descent.",
                  "Basic tower damage +200%", "Cannon tower damage +120%", "Cannon tower projectile speed +50%",
                  "Frost tower damage +200%", "Sniper tower damage +90%", "Frost burst radius -55%",
                  "Frost freeze duration -100%", "Frost slow duration -40%", "Frost slow strength -70%",
                  "Nothing yet. Every boon and mutation adds up here."}));
    const auto texts = card->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0 boons held. The totals include any mutation in force."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No boons yet. The Eye offers them after every 4 cleared waves."),
              texts.end());
    EXPECT_EQ(card->close_button()->text(), "Back to the Battle  (B / Esc)");
    EXPECT_EQ(card_focus(stage), card->close_button()) << "Close takes the focus";
    press(stage, SDLK_ESCAPE);
    // The card is gone after the key, so the local pointer is stale from here until it is fetched
    // again for the second opening.
    EXPECT_EQ(level.boon_ledger(), nullptr);
    EXPECT_FALSE(stage.tree.paused());

    // Three Keen Arrows, two stacks of a three-stack boon, a cursed boon, the tide's relic and two
    // mutations.
    take(mods, "keen_arrows", 3);
    take(mods, "bitter_frost");
    take(mods, "sharpened_steel", 2);
    take(mods, "blood_pact");
    take(mods, "relic_ember_crown");
    // The mutations are set before the ledger opens. They add to the totals and have a section of
    // their own in the held column, but they do not count as boons.
    level.set_mutations_by_id({"eye_regen", "vanguard"});
    level.open_boon_ledger();
    stage.run(FRAME);
    card = level.boon_ledger();
    ASSERT_NE(card, nullptr);
    const auto lines = net_lines(*card);
    // Matches a whole line, label and value together, so a right label with a wrong value fails.
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("TOWERS"));
    EXPECT_TRUE(has("Enemies carrying a shield 1 in 4"));
    EXPECT_TRUE(has("Enemies heal near the eye Yes"));
    EXPECT_FALSE(has("Nothing yet. Every boon and mutation adds up here."));
    const auto held = card->texts(card->held_scroll());
    const std::vector<std::string> want{"Keen Arrows  \u00d73",
                                        "BOON  \u00b7  3 / 5",
                                        "Bitter Frost",
                                        "BOON  \u00b7  1 / 3",
                                        "Sharpened Steel  \u00d72",
                                        "BOON  \u00b7  2 / 3",
                                        "Blood Pact",
                                        "CURSED",
                                        "Ember Crown",
                                        "TIDE RELIC",
                                        "ACTIVE MUTATIONS",
                                        "Eye of Renewal",
                                        "MUTATION",
                                        "Shielded Vanguard"};
    // Walks the column once and moves on to the next wanted text only when the current one is
    // found. Texts in between, such as descriptions, are passed over, but the order must hold.
    // When it falls short, want[at] is the first text that was missing or out of place.
    std::size_t at = 0;
    for (const std::string& text : held)
        if (at < want.size() && text.starts_with(want[at])) ++at;
    // The walk above compares beginnings only, so a "Bitter Frost" with a count behind it would
    // get through there; this exact comparison rules that out.
    EXPECT_EQ(std::count(held.begin(), held.end(), "Bitter Frost"), 1) << "one stack: no count after the name";
    EXPECT_EQ(at, want.size()) << "missing from the held column: " << (at < want.size() ? want[at] : "");
    const auto all = card->texts();
    // Every stack counts: 3 + 1 + 2 + 1 + 1 = 8, with the relic and the cursed boon among them and
    // the two mutations left out.
    EXPECT_NE(std::find_if(all.begin(), all.end(),
                           [](const std::string& t) { return t.starts_with("8 boons held, 1 cursed."); }),
              all.end());
    press(stage, SDLK_b);
    EXPECT_EQ(level.boon_ledger(), nullptr) << "B closes it as well";
    EXPECT_FALSE(stage.tree.paused());
}

TEST(RiftBoonLedgerTest, KeepsTheNetEffectOfThreeKeenArrows) {
    Stage stage(RIFT);
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    // Taken before the ledger opens. No gui is added in this test, as it asks nothing about focus.
    take(*level.battle().run_mods(), "keen_arrows", 3);
    level.open_boon_ledger();
    stage.run(FRAME);
    ASSERT_NE(level.boon_ledger(), nullptr);
    const auto lines = net_lines(*level.boon_ledger());
    const auto towers = std::find(lines.begin(), lines.end(), "TOWERS");
    ASSERT_NE(towers, lines.end());
    // Guards the dereference below in case the heading is the last line of the column.
    ASSERT_NE(towers + 1, lines.end());
    // "+33%" is what a factor of 1.331 reads as, which is 1.1 three times over; adding 10% three
    // times would show "+30%".
    EXPECT_EQ(*(towers + 1), "All tower damage +33%");
    const auto all = level.boon_ledger()->texts();
    EXPECT_NE(std::find(all.begin(), all.end(), "3 boons held. The totals include any mutation in force."), all.end());
}

TEST(RiftBoonLedgerTest, OverTheOfferItSaysSoLeavesThePauseAndGivesTheFocusBack) {
    Stage stage(RIFT);
    stage.run(FRAME);
    add_gui(stage);
    game::RiftScreen& level = rift(stage);
    // The offer comes first and holds the pause, so the ledger opens over a battle that is already
    // stopped.
    level.offer_boons();
    stage.run(FRAME);
    game::RiftBoonPicker* picker = level.boon_picker();
    ASSERT_NE(picker, nullptr);
    engine::Button* back_to = picker->continue_button();
    ASSERT_NE(back_to, nullptr);
    // The button handed over here is the one that gets the focus when the ledger closes.
    level.open_boon_ledger(back_to);
    stage.run(FRAME);
    game::RiftBoonLedger* card = level.boon_ledger();
    ASSERT_NE(card, nullptr);
    // Not owning the pause is what lets the ledger close without setting the battle going under
    // the offer.
    EXPECT_FALSE(card->owns_pause());
    EXPECT_EQ(card->close_button()->text(), "Back to the Offer  (B / Esc)");
    // Closed with Return this time, where the test from the battle uses Esc and B.
    press(stage, SDLK_RETURN);
    EXPECT_EQ(level.boon_ledger(), nullptr);
    // The same keystroke must close the ledger only and leave the offer beneath it standing.
    EXPECT_NE(level.boon_picker(), nullptr);
    EXPECT_TRUE(stage.tree.paused()) << "the offer still holds the battle";
    EXPECT_EQ(card_focus(stage), back_to);
}

TEST(RiftBoonLedgerTest, WithoutAStackItFreesItselfAndTakesNoPause) {
    engine::SceneTree tree;
    auto made = std::make_unique<game::RiftBoonLedger>();
    // Taken before the pointer is moved into the tree, and good only until the node is freed in
    // the step below.
    game::RiftBoonLedger& card = *made;
    // No modifiers to show: the null second argument is what this test is about.
    card.setup({}, nullptr);
    tree.root().add_child_node(std::move(made));
    EXPECT_FALSE(tree.paused());
    // No card was built, so there is nothing on screen even for the one frame before the node
    // goes.
    EXPECT_EQ(card.card(), nullptr);
    tree.step(FRAME);
    // Looked up by name in the tree, since touching the reference after the step would read freed
    // memory.
    EXPECT_EQ(tree.root().find_node(game::RiftBoonLedger::NAME, false), nullptr);
}
