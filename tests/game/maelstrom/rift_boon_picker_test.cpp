// The boon offer over a descent on the Maelstrom scene: the wave's prices and doubling rerolls,
// the relic as the last card, what a reroll replaces and keeps, the price and reroll boons taking
// hold at once, the pause it owns, its keys and the same cards from the same generator state.
#include "game/maelstrom/rift_boon_picker.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/random.h"
#include "engine/input/input_events.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/data/rift_boon_data.h"
#include "game/maelstrom/rift_boon_ledger.h"
#include "game/maelstrom/rift_screen.h"
#include "game/stage/stage_fixture.h"

using battle_test::Stage;
using game::Boon;
using game::RiftBoonPicker;

namespace {

constexpr double FRAME = 1.0 / 60.0;
const std::string RIFT = "scenes/levels/rift";

// Dereferences the cast unchecked, so the stage must have been opened on RIFT, whose level is a
// RiftScreen.
game::RiftScreen& rift(const Stage& stage) { return *dynamic_cast<game::RiftScreen*>(stage.level); }

// Empties the purse before filling it, so the balance no longer depends on what earlier purchases
// or rewards left behind.
void set_purse(game::RiftScreen& level, int shards) {
    game::Battle& battle = level.battle();
    battle.spend_gold(battle.gold());
    battle.add_gold(shards);
}

// The first seed whose wave-4 offer on this stack holds a card that `wanted` accepts.
std::uint64_t seed_offering(const game::RunModifiers* mods, const std::function<bool(const Boon&)>& wanted) {
    // A fresh generator per seed makes the draw depend on the seed and the boon stack alone. The
    // wave must stay 4, the default in open(), and the caller must open the offer with the same
    // stack, or the seed found here deals other cards.
    for (std::uint64_t seed = 1; seed < 20000; ++seed) {
        engine::Random rng(seed);
        for (const Boon* boon : game::rift_boon_data::roll(mods, 4, rng))
            if (wanted(*boon)) return seed;
    }
    // The failure is not fatal: the search still returns seed 1, and the caller's own ASSERT on
    // the card's index is what ends the test.
    ADD_FAILURE() << "no seed offers the card";
    return 1;
}

std::uint64_t seed_offering(const game::RunModifiers* mods, std::string_view id) {
    return seed_offering(mods, [id](const Boon& boon) { return boon.id == id; });
}

// Gives -1 when the card is not on offer; callers assert on that before they use the result as an
// index.
int index_of(const RiftBoonPicker& picker, std::string_view id) {
    const auto& offer = picker.offer();
    const auto found = std::find_if(offer.begin(), offer.end(), [id](const Boon& boon) { return boon.id == id; });
    return found == offer.end() ? -1 : static_cast<int>(found - offer.begin());
}

// Copies the ids out, so a list taken before a reroll or a close can still be compared once the
// offer has changed.
std::vector<std::string> ids(const RiftBoonPicker& picker) {
    std::vector<std::string> out;
    for (const Boon& boon : picker.offer()) out.push_back(boon.id);
    return out;
}

// Runs a frame after the key goes down and another after it comes up, so the key's effect can be
// checked as soon as this returns and the next press starts from a released key.
void press(Stage& stage, std::int32_t code) {
    stage.tree.push_input(std::make_unique<engine::KeyEvent>(code, true));
    stage.run(FRAME);
    stage.tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
    stage.run(FRAME);
}

// A descent on the Maelstrom scene with an offer opened at wave 4 from its own generator.
class RiftBoonPickerTest : public ::testing::Test {
protected:
    RiftBoonPickerTest() : stage(RIFT) { stage.run(FRAME); }

    game::RiftScreen& level() { return rift(stage); }

    // Seeds the shared generator right before setup, so the same seed on the same boon stack deals
    // the same cards. The relic and the closed counter are attached before the node enters the
    // level, and the reference is taken before the move empties the pointer. The level owns the
    // picker from then on, so the reference is good only until the picker is removed or a frame
    // runs after it closes.
    RiftBoonPicker& open(std::uint64_t seed, const Boon* relic = nullptr, int wave = 4) {
        rng.set_seed(seed);
        auto made = std::make_unique<RiftBoonPicker>();
        made->setup(level(), wave, rng);
        if (relic) made->offer_relic(*relic, "f0934f");
        made->closed.connect([this] { ++closed; });
        RiftBoonPicker& picker = *made;
        level().add_child_node(std::move(made));
        stage.run(FRAME, 20);
        return picker;
    }

    std::string buy_text(const RiftBoonPicker& picker, int index) { return picker.buy_button(index)->text(); }

    Stage stage;
    engine::Random rng;
    // Counts closings over all pickers a test opens; it is not reset between them.
    int closed = 0;
};

}  // namespace

TEST_F(RiftBoonPickerTest, WaveFourPricesByRarityAndRerollsThatDouble) {
    set_purse(level(), 100000);
    RiftBoonPicker& picker = open(7);
    ASSERT_EQ(picker.offer().size(), 3u);
    EXPECT_EQ(picker.relic_index(), -1);
    EXPECT_EQ(picker.find<engine::Label>("Eyebrow")->text(), "THE EYE OFFERS  \u00b7  WAVE 4");
    EXPECT_EQ(picker.purse_label()->text(), "Rift Shards:  100000");
    // Every plain rarity shows up over a few offers; each plain card is priced by its rarity.
    std::set<std::string> seen;
    // Stops as soon as all three rarities have been seen, and gives up after twelve rounds so that
    // an unlucky seed fails below instead of looping on.
    for (int round = 0; round < 12 && seen.size() < 3; ++round) {
        for (int i = 0; i < 3; ++i) {
            const Boon& boon = picker.offer()[static_cast<std::size_t>(i)];
            // A cursed card or one with its own multiplier is not priced by rarity alone, so the
            // three fixed figures would not fit it.
            if (boon.cursed || boon.price_mult != 1.0) continue;
            const int expected = boon.rarity == "epic" ? 1660 : boon.rarity == "rare" ? 830 : 390;
            EXPECT_EQ(buy_text(picker, i), fmt::format("Buy  \u00b7  {} shards", expected)) << boon.id;
            EXPECT_FALSE(picker.buy_button(i)->disabled());
            seen.insert(boon.rarity);
        }
        const int rerolls = picker.rerolls();
        // Each round rerolls exactly once, so the count equals the round and the guard keeps it
        // inside the three-entry array: 98, then 195, then 390, doubling up to rounding.
        if (round < 3) {
            const char* price[] = {"Reroll  \u00b7  98 shards", "Reroll  \u00b7  195 shards",
                                   "Reroll  \u00b7  390 shards"};
            EXPECT_EQ(picker.reroll_button()->text(), price[rerolls]);
        }
        // Refilled before every reroll, so its growing price can't be what stops the loop.
        set_purse(level(), 100000);
        picker.reroll();
        EXPECT_EQ(picker.rerolls(), rerolls + 1);
    }
    EXPECT_EQ(seen.size(), 3u) << "common, rare and epic cards were all priced";

    // Short by 10: disabled, with the shortfall in the tooltip.
    const int price = game::rift_boon_data::price(picker.offer()[0], 4, level().battle().run_mods());
    // With a card at 390 the purse becomes 380. No frame runs before the checks, so the button has
    // to follow the purse at once.
    set_purse(level(), price - 10);
    EXPECT_TRUE(picker.buy_button(0)->disabled());
    EXPECT_EQ(picker.buy_button(0)->tooltip_text(), "Need 10 more shards");
    // Calling buy() directly goes past the disabled button and shows that the purchase itself
    // checks the purse.
    picker.buy(0);
    EXPECT_FALSE(picker.taken(0)) << "a refused purchase changes nothing";
    EXPECT_EQ(level().battle().gold(), price - 10);
}

TEST_F(RiftBoonPickerTest, TheRelicIsTheFourthCardBoughtWithKeyFourAndKeptByAReroll) {
    const Boon& crown = game::rift_boon_data::by_id("relic_ember_crown");
    ASSERT_FALSE(crown.empty());
    set_purse(level(), 100000);
    RiftBoonPicker& picker = open(11, &crown);
    ASSERT_EQ(picker.offer().size(), 4u);
    EXPECT_EQ(picker.relic_index(), 3);
    ASSERT_NE(picker.find<engine::PanelContainer>("Relic"), nullptr);
    EXPECT_EQ(picker.find<engine::PanelContainer>("Relic")->find<engine::Label>("Tag")->text(), "TIDE RELIC");
    for (int i = 0; i < 4; ++i) EXPECT_GE(picker.card(i)->size().x, 340) << i;

    picker.reroll();
    EXPECT_EQ(picker.offer()[3].id, "relic_ember_crown") << "a reroll keeps the relic last";
    ASSERT_EQ(picker.offer().size(), 4u);
    // Number keys count from one, so key 4 buys the card at index 3.
    press(stage, SDLK_4);
    EXPECT_TRUE(picker.taken(3));
    EXPECT_TRUE(level().battle().run_mods()->has_boon("relic_ember_crown"));
    EXPECT_EQ(buy_text(picker, 3), "TAKEN");
}

TEST_F(RiftBoonPickerTest, ARerollReplacesTheUnboughtCardsAndAllBoughtBarsIt) {
    set_purse(level(), 100000);
    RiftBoonPicker& picker = open(5);
    ASSERT_EQ(picker.offer().size(), 3u);
    const std::string kept = picker.offer()[1].id;
    picker.buy(1);
    ASSERT_TRUE(picker.taken(1));
    // Taken after the purchase, so it already holds the bought card at index 1 and a difference
    // after the reroll can only come from the other two.
    const std::vector<std::string> before = ids(picker);
    picker.reroll();
    EXPECT_EQ(picker.offer()[1].id, kept);
    EXPECT_TRUE(picker.taken(1));
    EXPECT_EQ(buy_text(picker, 1), "TAKEN");
    EXPECT_EQ(picker.card(1)->modulate().a, 0.85);
    EXPECT_NE(ids(picker), before) << "the other two were rolled again";
    for (int i : {0, 2})
        EXPECT_NE(picker.offer()[static_cast<std::size_t>(i)].id, kept) << "a bought card is not offered again";

    picker.buy(0);
    picker.buy(2);
    // A full purse rules out lack of shards as the reason the reroll is disabled.
    set_purse(level(), 100000);
    EXPECT_TRUE(picker.reroll_button()->disabled()) << "every card is bought";
}

TEST_F(RiftBoonPickerTest, BrokerLowersTheOtherPricesAndWindfallEnablesButtons) {
    game::RunModifiers* mods = level().battle().run_mods();
    RiftBoonPicker& broker = open(seed_offering(mods, "broker"));
    const int at = index_of(broker, "broker");
    ASSERT_GE(at, 0);
    // Any card but the broker will do: index 1 when the broker is first, otherwise index 0.
    const int other = at == 0 ? 1 : 0;
    set_purse(level(), 100000);
    const int before = game::rift_boon_data::price(broker.offer()[static_cast<std::size_t>(other)], 4, mods);
    broker.buy(at);
    // The same card is priced through the same live stack, which now holds the broker, so the drop
    // comes from that boon alone.
    const int after = game::rift_boon_data::price(broker.offer()[static_cast<std::size_t>(other)], 4, mods);
    EXPECT_LT(after, before);
    EXPECT_EQ(buy_text(broker, other), fmt::format("Buy  \u00b7  {} shards", after)) << "shown at once";
    broker.dismiss();
    stage.run(FRAME);

    // The search has to come after the broker is bought, because the draw is made against the
    // current stack and a seed found earlier might deal different cards.
    RiftBoonPicker& windfall = open(seed_offering(mods, "windfall"));
    const int wat = index_of(windfall, "windfall");
    ASSERT_GE(wat, 0);
    const int cost = game::rift_boon_data::price(windfall.offer()[static_cast<std::size_t>(wat)], 4, mods);
    // Exactly the card's price, so buying it takes the purse to zero and the 2500 found afterwards
    // is purely what the boon paid.
    set_purse(level(), cost);
    windfall.buy(wat);
    ASSERT_EQ(level().battle().gold(), 2500) << "the whole purse went on it and the shards came at once";
    EXPECT_EQ(windfall.purse_label()->text(), "Rift Shards:  2500");
    EXPECT_FALSE(windfall.reroll_button()->disabled());
    // Cards dearer than 2500 are passed over, since their buttons may rightly stay disabled.
    for (int i = 0; i < 3; ++i)
        if (i != wat && game::rift_boon_data::price(windfall.offer()[static_cast<std::size_t>(i)], 4, mods) <= 2500) {
            EXPECT_FALSE(windfall.buy_button(i)->disabled()) << i;
        }
}

TEST_F(RiftBoonPickerTest, BargainWithTheEyeBarsRerollsAndRDoesNothing) {
    game::RunModifiers* mods = level().battle().run_mods();
    RiftBoonPicker& picker = open(seed_offering(mods, "bargain_with_the_eye"));
    const int at = index_of(picker, "bargain_with_the_eye");
    ASSERT_GE(at, 0);
    EXPECT_EQ(picker.card(at)->find<engine::Label>("Tag")->text(), "CURSED");
    set_purse(level(), 100000);
    picker.buy(at);
    EXPECT_EQ(picker.reroll_button()->text(), "No Rerolls");
    EXPECT_TRUE(picker.reroll_button()->disabled());
    const std::vector<std::string> before = ids(picker);
    const int purse = level().battle().gold();
    // Both ways in are tried, the key and the direct call, and neither may change the cards, the
    // count or the purse.
    press(stage, SDLK_r);
    picker.reroll();
    EXPECT_EQ(ids(picker), before);
    EXPECT_EQ(picker.rerolls(), 0);
    EXPECT_EQ(level().battle().gold(), purse);
}

TEST_F(RiftBoonPickerTest, ItOwnsThePauseItTakesAndOnlyThat) {
    // Opened over a pause held elsewhere: it leaves at once, rolls nothing and never closes.
    {
        engine::PauseHold held = stage.tree.hold_pause();
        // The comma expression seeds first and then reads the state, giving the value that must
        // still be there if nothing is drawn.
        const std::uint64_t state = (rng.set_seed(3), rng.state());
        // Built by hand instead of through open(), which would return a reference to a picker that
        // has already left the level.
        auto made = std::make_unique<RiftBoonPicker>();
        made->setup(level(), 4, rng);
        made->closed.connect([this] { ++closed; });
        level().add_child_node(std::move(made));
        stage.run(FRAME, 2);
        EXPECT_EQ(level().find_node(RiftBoonPicker::NAME, false), nullptr);
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(rng.state(), state) << "nothing was rolled";
        // The outer hold is still in scope here; it ends with the block, and the check after the
        // block shows that the picker left no pause of its own.
        EXPECT_TRUE(stage.tree.paused());
    }
    EXPECT_FALSE(stage.tree.paused());

    // Taken off the screen some other way: the pause goes back all the same.
    RiftBoonPicker& picker = open(3);
    EXPECT_TRUE(picker.owns_pause());
    EXPECT_TRUE(stage.tree.paused());
    // Leaving the tree this way releases the pause without emitting closed, which is why the count
    // stays at 0.
    level().remove_child(picker);
    EXPECT_FALSE(stage.tree.paused());
    EXPECT_EQ(closed, 0);

    // Dismissed: once, with closed.
    RiftBoonPicker& again = open(3);
    again.dismiss();
    // The second call must not emit closed again; no frame has run yet, so the picker can still be
    // asked whether it is closing.
    again.dismiss();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(again.closing());
    EXPECT_FALSE(stage.tree.paused());
}

TEST_F(RiftBoonPickerTest, KeysBuyRerollAndCloseAreConsumedAndWaitForTheLedger) {
    set_purse(level(), 100000);
    RiftBoonPicker& picker = open(9);
    for (std::int32_t code : {SDLK_4, SDLK_5}) {
        engine::KeyEvent ev(code, true);
        // Dispatched directly because press() gives its event away, and the handled flag could not
        // be read afterwards.
        stage.tree.dispatch_to_nodes(ev, true);
        EXPECT_TRUE(ev.handled()) << "consumed though there is no such card: " << code;
        press(stage, code);
    }
    // The last argument marks the event as a key repeat, the kind sent while a key is held down.
    engine::KeyEvent repeat(SDLK_1, true, {}, true);
    stage.tree.dispatch_to_nodes(repeat, true);
    EXPECT_FALSE(picker.taken(0)) << "a held key's repeats buy nothing";
    EXPECT_EQ(level().battle().gold(), 100000) << "keys 4 and 5 buy nothing without such cards";
    EXPECT_FALSE(level().battle().state().level_over);

    press(stage, SDLK_b);
    ASSERT_NE(level().boon_ledger(), nullptr) << "B opens the ledger over the offer";
    const std::vector<std::string> before = ids(picker);
    for (std::int32_t code : {SDLK_1, SDLK_r}) press(stage, code);
    EXPECT_FALSE(picker.taken(0));
    EXPECT_EQ(ids(picker), before);
    // Enter closes the ledger, not the offer under it.
    press(stage, SDLK_RETURN);
    stage.run(FRAME);
    EXPECT_EQ(closed, 0) << "no key of the offer acts while the ledger is open";
    ASSERT_EQ(level().boon_ledger(), nullptr);
    // The offer underneath keeps its own hold, so closing the ledger does not set the battle
    // running.
    EXPECT_TRUE(stage.tree.paused());

    press(stage, SDLK_1);
    EXPECT_TRUE(picker.taken(0));
    press(stage, SDLK_r);
    EXPECT_EQ(picker.rerolls(), 1);
    press(stage, SDLK_KP_ENTER);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(stage.tree.paused());
}

TEST_F(RiftBoonPickerTest, EscapeClosesAndTheSameGeneratorStateGivesTheSameCards) {
    RiftBoonPicker& first = open(21);
    const std::vector<std::string> cards = ids(first);
    press(stage, SDLK_ESCAPE);
    EXPECT_EQ(closed, 1);
    // Lets the first offer leave the level before the next opens. Nothing was bought, so the boon
    // stack is unchanged and the seed alone decides the cards.
    stage.run(FRAME);
    RiftBoonPicker& second = open(21);
    EXPECT_EQ(ids(second), cards);
    second.dismiss();
    stage.run(FRAME);
    RiftBoonPicker& third = open(22);
    EXPECT_NE(ids(third), cards);
}
