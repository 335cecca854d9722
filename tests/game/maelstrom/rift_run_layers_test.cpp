// The descent's run layers: the offer schedule and its pause, heralds and their relics, the
// mutation cycle and its chip, a boon's instant lives, Stormside, surging and AUTO, the chips'
// texts, the leave warnings and the ledger's refusals. The rules' cases run on the small rift
// field; what shows runs on the Maelstrom scene with its real screen.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"
#include "game/data/rift_tide.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/maelstrom/mutation_banner.h"
#include "game/maelstrom/rift_boon_ledger.h"
#include "game/maelstrom/rift_boon_picker.h"
#include "game/maelstrom/rift_field.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/warning_log.h"
#include "game/stage/stage_fixture.h"

using battle_test::RecordingServices;
using battle_test::Stage;
using game::EffectEntry;
using rift_test::RiftField;
using rift_test::WarningLog;

namespace {

constexpr double FRAME = 1.0 / 60.0;
const std::string RIFT = "scenes/levels/rift";

// Works only on a Stage loaded with the RIFT scene: for another screen the pointer cast gives
// null, and the result is dereferenced without a check.
game::RiftScreen& rift(const Stage& stage) { return *dynamic_cast<game::RiftScreen*>(stage.level); }

// Clears wave `wave` of the descent: the wave before it counts as done, then it runs to its end.
void clear_wave_number(Stage& stage, int wave) {
    // The counter holds the last wave started, and starting a wave raises it by one, so wave 8 is
    // reached by setting 7. Nothing is played for the skipped waves; only the counter moves.
    stage.level->battle().edit_state().wave_index = wave - 1;
    stage.clear_wave();
    // One more frame gives the screen a chance to react to the cleared wave before the caller
    // looks for an offer.
    stage.run(FRAME);
}

// Counts among the direct children only, not deeper. The tests use a count rather than a lookup
// because a lookup would pass just as well with two windows open.
std::size_t children_named(const engine::Node& node, std::string_view name) {
    return static_cast<std::size_t>(std::count_if(node.children().begin(), node.children().end(),
                                                  [name](const auto& child) { return child->name() == name; }));
}

// A tower built on plot `plot` of the rift field.
game::BasicTower* build(RiftField& field, int plot) {
    // The plot number is an index into the field's plot list and is not range-checked. The purse
    // has to cover the tower, so tests that build several add shards first.
    const auto& plots = field.battle->plot_nodes();
    if (field.battle->build_tower(plots[static_cast<std::size_t>(plot)].get(), 0) != game::BuildResult::Built)
        return nullptr;
    // A new tower is appended to the list, so the last entry is the one just built. This must be
    // read before another tower goes up.
    return field.battle->tower_plots().back().first;
}

}  // namespace

// ---- the offer schedule --------------------------------------------------------------------

TEST(RiftRunLayersTest, OffersFollowWavesFourEightAndTwelveOnly) {
    Stage stage(RIFT);
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    // The waves run in order on one stage, so each pass also shows that the offer before it left
    // nothing behind: after wave 4 is dismissed, waves 5, 6 and 7 must end with no picker and no
    // offer due.
    for (int wave = 1; wave <= 12; ++wave) {
        clear_wave_number(stage, wave);
        const bool due = wave % 4 == 0;
        game::RiftBoonPicker* picker = level.boon_picker();
        ASSERT_EQ(picker != nullptr, due) << "after wave " << wave;
        EXPECT_EQ(level.rift().boon_offer_due, due) << "after wave " << wave;
        if (!picker) continue;
        EXPECT_EQ(picker->wave(), wave);
        EXPECT_TRUE(stage.tree.paused()) << "the offer pauses the battle";
        EXPECT_TRUE(picker->relic().empty()) << "no herald fell";
        stage.level->request_back();
        EXPECT_NE(level.boon_picker(), nullptr) << "the back chain swallows the request while the offer is open";
        // The offer has to be gone before the next pass, since it holds the tree paused and the
        // next wave needs running frames. The due mark and the pause are checked one frame after
        // the dismissal.
        picker->dismiss();
        stage.run(FRAME);
        EXPECT_FALSE(level.rift().boon_offer_due);
        EXPECT_FALSE(stage.tree.paused());
    }
}

TEST(RiftRunLayersTest, AnOfferAskedWhilePausedOpensOnTheNextUnpausedFrame) {
    Stage stage(RIFT);
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    level.battle_menu()->open();
    ASSERT_TRUE(stage.tree.paused());
    // With the tree paused the request is not lost and not obeyed at once: it is remembered as
    // pending. Opening here would put the offer over the pause menu.
    level.offer_boons();
    EXPECT_EQ(level.boon_picker(), nullptr);
    EXPECT_TRUE(level.pending_boon_offer());
    // This frame passes with the menu still open, to show that the pending request survives it
    // rather than being used up or opening early.
    stage.run(FRAME);
    EXPECT_EQ(level.boon_picker(), nullptr) << "still paused";
    level.battle_menu()->close();
    stage.run(FRAME);
    EXPECT_FALSE(level.pending_boon_offer());
    ASSERT_NE(level.boon_picker(), nullptr);
    // The repeat comes while the first offer is open. The frame after it matters: a request
    // wrongly kept as pending would need a frame to open its second picker.
    level.offer_boons();
    stage.run(FRAME);
    EXPECT_EQ(children_named(level, "RiftBoonPicker"), 1u) << "a second offer is dropped";
}

// ---- heralds and relics --------------------------------------------------------------------

TEST(RiftRunLayersTest, TheWaveThirtyHeraldsRelicJoinsTheOfferAfterWaveThirtyTwoAndClearsUnbought) {
    // The tide is handed in through the setup callback, not set on the finished stage, and the
    // tide_number assertion below confirms that the level took it up.
    Stage stage(RIFT, [](game::StageScreen&, RecordingServices& s) { s.tide = 1; });
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    game::Battle& battle = level.battle();
    ASSERT_EQ(level.rift().tide_number, 1);
    // 29 makes the next start wave 30, the herald's wave.
    battle.edit_state().wave_index = 29;
    battle.start_wave_now();
    // Only the escorts are killed, step after step as they spawn, so the boss is still alive and
    // can be inspected when the wait ends. The huge damage is meant to outweigh any health an
    // escort has by this wave.
    ASSERT_TRUE(stage.run_until([&] {
        for (engine::Node2D* node : battle.enemies())
            if (auto* enemy = static_cast<game::BasicEnemy*>(node); !enemy->is_boss()) enemy->take_damage(1e12);
        return battle.active_boss() != nullptr;
    }));
    game::ZoneBoss& herald = *battle.active_boss();
    EXPECT_EQ(herald.boss_index, game::boss_catalog::index_of("ashen_marshal")) << "the Herald of Ash's boss";
    EXPECT_EQ(herald.get_meta("rift_title"), "Herald of Ash");
    EXPECT_DOUBLE_EQ(herald.shield_ratio, 0.25) << "its affix";
    EXPECT_TRUE(level.rift().boss_is_herald);
    // Killing is repeated each step because a wave may still be spawning when the first kill
    // lands. The herald reference above belongs to a living boss and must not be used after this
    // loop.
    stage.run_until([&] {
        stage.kill_all();
        return !battle.state().wave_in_progress;
    });
    stage.run(FRAME);
    // The relic is earned on wave 30, but 30 is not a multiple of 4, so there is no offer to carry
    // it. The mark has to survive waves 30 and 31 until the offer after wave 32.
    EXPECT_TRUE(level.rift().relic_due);
    EXPECT_EQ(level.boon_picker(), nullptr) << "no offer after wave 30";
    const std::vector<std::string> calls = stage.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "record_tide_wave 1 30"), calls.end());
    EXPECT_TRUE(level.rift().new_tidemark) << "the tide's deepest wave so far";

    clear_wave_number(stage, 31);
    EXPECT_EQ(level.boon_picker(), nullptr);
    clear_wave_number(stage, 32);
    game::RiftBoonPicker* picker = level.boon_picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->relic().id, "relic_ember_crown");
    EXPECT_EQ(picker->relic_accent(), "f0934f");
    picker->dismiss();
    // Passing the offer by costs the player the relic: the mark is cleared when the offer closes,
    // not when the relic is bought, so it does not turn up again in the offer after wave 36.
    stage.run(FRAME);
    EXPECT_FALSE(level.rift().relic_due) << "the mark clears though the relic was not bought";
    EXPECT_FALSE(level.rift().boon_offer_due);
}

TEST(RiftRunLayersTest, AHeldRelicIsNeverOwedAgain) {
    RiftField field([](game::Battle&, RecordingServices& s) { s.tide = 1; });
    field.rules->install_run_layers(*field.battle);
    const game::Boon& relic = game::rift_tide::tide(1).relic;
    EXPECT_EQ(field.rules->tide_relic(*field.battle).id, relic.id);
    // Applying the relic's record puts its id among the held boons, as a purchase would. From then
    // on tide_relic answers empty, and slaying a herald finds nothing to owe, so relic_due stays
    // false.
    field.battle->run_mods()->apply_boon(relic.record());
    EXPECT_TRUE(field.rules->tide_relic(*field.battle).empty());
    field.rules->on_herald_slain(*field.battle);
    EXPECT_FALSE(field.rules->relic_due);

    // The second field leaves the tide unset. Slaying a herald there must be harmless, since there
    // is no relic to look up.
    RiftField untided;
    untided.rules->install_run_layers(*untided.battle);
    EXPECT_TRUE(untided.rules->tide_relic(*untided.battle).empty()) << "no tide, no relic";
    untided.rules->on_herald_slain(*untided.battle);
    EXPECT_FALSE(untided.rules->relic_due);
}

// The boss is chosen from the herald's id with the cycle's boss as the fallback. An unknown id
// falls back and warns, a known id wins over the cycle, and an empty herald simply means the
// cycle's boss.
TEST(RiftRunLayersTest, AnUnknownHeraldBossWarnsAndTheCyclesBossComes) {
    const game::boss_catalog::Boss* cycle = &game::boss_catalog::BOSSES[2];
    // The log has to exist before the call, because it can only hold warnings raised during its
    // lifetime.
    WarningLog warnings;
    EXPECT_EQ(game::RiftRules::herald_boss({"no_such_boss", "Herald of Nothing", {}}, cycle), cycle);
    EXPECT_NE(warnings.text().find("RiftTide: unknown Herald boss no_such_boss"), std::string::npos) << warnings.text();
    EXPECT_EQ(game::RiftRules::herald_boss({"dead_king", "Herald", {}}, cycle)->id, "dead_king");
    EXPECT_EQ(game::RiftRules::herald_boss({}, cycle), cycle);
}

// ---- the mutation cycle --------------------------------------------------------------------

TEST(RiftRunLayersTest, TheCycleStartsAtWaveSixRollsTwoFromThirtyOneNeverRepeatsAndNeverTheTwin) {
    // A single roll could keep the rules by luck, so forty seeds are each taken through eighty
    // waves. The seed and wave in the messages are enough to repeat a failure.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RiftField field([](game::Battle&, RecordingServices& s) { s.tide = 1; });
        field.rules->install_run_layers(*field.battle);
        // Seeded after the layers are installed, so the first roll starts from exactly this state
        // whatever the installation drew.
        field.rules->rift_rng.set_seed(seed);
        const std::string twin = game::rift_tide::tide(1).twin;
        std::vector<std::string> before;
        for (int wave = 1; wave <= 80; ++wave) {
            const auto rolled = field.rules->sync_mutations_for_wave(*field.battle, wave);
            // Cycles start on waves 6, 11, 16 and so on up to 76. On the waves between,
            // sync_mutations_for_wave must return nothing, which tells its caller that there is no
            // new set to announce. Wave 31 is itself a cycle start, (31 - 6) % 5 = 0, so the step
            // from one mutation to two falls cleanly between cycles.
            const bool starts = wave >= 6 && (wave - 6) % 5 == 0;
            ASSERT_EQ(!rolled.empty(), starts) << "seed " << seed << " wave " << wave;
            if (!starts) continue;
            ASSERT_EQ(rolled.size(), wave >= 31 ? 2u : 1u) << "seed " << seed << " wave " << wave;
            std::vector<std::string> ids;
            for (const auto& row : rolled) {
                EXPECT_NE(row.id, twin) << "seed " << seed << " wave " << wave;
                EXPECT_EQ(std::count(before.begin(), before.end(), row.id), 0)
                    << "seed " << seed << " wave " << wave << " repeats " << row.id;
                ids.push_back(row.id);
            }
            // The returned rows and the set held by the run mods must agree in order as well as
            // content, since the vectors are compared whole.
            EXPECT_EQ(field.battle->run_mods()->active_mutations(), ids);
            EXPECT_EQ(field.battle->run_mods()->mutation_cycle_start(), wave);
            // The set is replaced, not added to: the rule bars a repeat from one cycle to the next
            // only. A mutation from wave 6 may come back at wave 16.
            before = ids;
        }
    }
}

TEST(RiftRunLayersTest, TheChipCountsTheCyclesWavesDownAndHidesAfterIt) {
    RiftField field;
    field.rules->install_run_layers(*field.battle);
    EXPECT_EQ(field.rules->mutation_waves_left(*field.battle), 0) << "no mutation yet";
    field.rules->sync_mutations_for_wave(*field.battle, 6);
    // One point in the descent: the wave counter, whether that wave is still running, and the
    // waves the chip should then show.
    struct Moment {
        int wave_index;
        bool in_wave;
        int left;
    };
    // A set rolled at wave 6 covers waves 6 to 10, and a running wave still counts. With wave 8
    // cleared, waves 9 and 10 remain, so 2. While wave 10 runs 1 is left, and in the break after
    // it 0, though the next set has not been rolled yet.
    const Moment moments[] = {{6, true, 5},  {6, false, 4}, {7, true, 4},  {7, false, 3},
                              {8, false, 2}, {9, false, 1}, {10, true, 1}, {10, false, 0}};
    // The same chip is used for all moments, so the last one has to hide a chip that was showing.
    auto chip = game::make_chip();
    for (const Moment& m : moments) {
        field.battle->edit_state().wave_index = m.wave_index;
        field.battle->edit_state().wave_in_progress = m.in_wave;
        const int left = field.rules->mutation_waves_left(*field.battle);
        EXPECT_EQ(left, m.left) << "wave " << m.wave_index << (m.in_wave ? " running" : " break");
        game::update_chip(chip.get(), field.rules->active_mutations(*field.battle), left);
        EXPECT_EQ(chip->visible(), m.left > 0) << "wave " << m.wave_index;
    }
}

// ---- instant effects -----------------------------------------------------------------------

TEST(RiftRunLayersTest, InstantLivesLeaveOneLifeAreNotLostAndAreNotAppliedOnARestore) {
    RiftField field;
    field.rules->install_run_layers(*field.battle);
    game::Battle& battle = *field.battle;
    // Two lives against a price of two would end at 0, so this is the case where the floor of one
    // life decides. The life paid is a price and not a leak, so the count of lost lives stays 0
    // and the battle runs on.
    battle.edit_state().lives = 2;
    const game::ModifierRecord pact{
        "blood_pact", {EffectEntry::amount("instant.lives", -2.0), EffectEntry::amount("instant.shards", 250.7)}};
    const int gold = battle.gold();
    battle.run_mods()->apply_boon(pact);
    EXPECT_EQ(battle.state().lives, 1);
    EXPECT_EQ(battle.state().lives_lost_this_run, 0);
    EXPECT_EQ(battle.outcome(), game::BattleOutcome::Running);
    EXPECT_EQ(battle.gold(), gold + 250) << "the whole part of the shards";
    // Restoring rebuilds what a saved run held: the stack count rises to 2, but the lives and
    // shards are not paid again. Otherwise each reload would hand out another 250 shards.
    battle.run_mods()->restore_boon(pact, 1);
    EXPECT_EQ(battle.state().lives, 1);
    EXPECT_EQ(battle.gold(), gold + 250);
    EXPECT_EQ(battle.run_mods()->stacks("blood_pact"), 2);
}

// ---- Stormside -----------------------------------------------------------------------------

TEST(RiftRunLayersTest, StormsideSlowsTowersWithinReachOfArmBAndLetsGoWhenItEnds) {
    RiftField field;
    field.rules->install_run_layers(*field.battle);
    game::BasicTower* near = build(field, 0);
    game::BasicTower* far = build(field, 1);
    ASSERT_TRUE(near && far);
    // Arm B runs from (1920, 600) to (920, 600).
    near->set_position({1400.0, 600.0 - 220.0});
    // x = 1400 lies between the arm's ends, so the distance to the arm is just the difference in
    // y. One tower stands exactly at the reach of 220 and the other a single pixel outside, which
    // pins the edge as inclusive. Both are moved before the mutation is set, so that they are
    // judged at these places.
    far->set_position({1400.0, 600.0 - 221.0});
    field.battle->run_mods()->set_mutations({game::rift_mutation_data::by_id("stormside").record()}, 6);
    EXPECT_DOUBLE_EQ(near->site_interval_mult, game::RiftRules::STORMSIDE_INTERVAL);
    EXPECT_DOUBLE_EQ(far->site_interval_mult, 1.0);
    // Built while the mutation is already active, so it must be slowed on building and not only
    // when the set changes.
    game::BasicTower* later = build(field, 7);
    ASSERT_NE(later, nullptr);
    EXPECT_DOUBLE_EQ(later->site_interval_mult, game::RiftRules::STORMSIDE_INTERVAL)
        << "plot 7 stands 100 px from arm B";
    // Ending the set has to undo the slowdown on every tower it touched, including the one built
    // midway. A multiplier left behind would slow that tower for the rest of the descent.
    field.battle->run_mods()->clear_mutations();
    EXPECT_DOUBLE_EQ(near->site_interval_mult, 1.0);
    EXPECT_DOUBLE_EQ(later->site_interval_mult, 1.0);
}

// ---- surging and AUTO ----------------------------------------------------------------------

TEST(RiftRunLayersTest, ASurgeStartsTheStrongestThePurseCoversAndSkipsWhatItCannotPay) {
    // One purse of 200 against several towers: their surge prices from the hardest hitter down,
    // which of them should start, and the shards left over.
    struct Case {
        std::vector<int> prices;  // in damage order
        std::vector<bool> started;
        int left;
    };
    // A basic tower's 50 shards plus raises: 343 → 120, 257 → 90, 50 → the floor of 60.
    const std::map<int, int> raise_for{{120, 293}, {90, 207}, {60, 0}};
    // From 200 the first tower takes 120 and leaves 80. The 90 is too dear and is skipped, but the
    // walk goes on: the weaker tower at 60 still surges and leaves 20. Stopping at the first price
    // out of reach would fail the second case.
    const Case cases[] = {{{120, 90}, {true, false}, 80}, {{120, 90, 60}, {true, false, true}, 20}};
    for (const Case& c : cases) {
        RiftField field;
        field.rules->install_run_layers(*field.battle);
        std::vector<game::BasicTower*> towers;
        field.battle->add_gold(10000);
        for (std::size_t i = 0; i < c.prices.size(); ++i) {
            game::BasicTower* tower = build(field, static_cast<int>(i));
            ASSERT_NE(tower, nullptr);
            // Built weakest first, so the damage order is not the build order.
            tower->damage = 10.0 * static_cast<double>(i + 1);
            towers.push_back(tower);
        }
        // Now the list runs from most to least damage, matching prices and started. With three
        // towers the damages 30, 20 and 10 meet the prices 120, 90 and 60.
        std::reverse(towers.begin(), towers.end());
        for (std::size_t i = 0; i < towers.size(); ++i) {
            // Raising the tower's booked spending is what moves its surge price, so no real
            // upgrade is bought. The assertion keeps the table honest if the pricing changes.
            field.battle->edit_ledger().book_upgrade(*towers[i], raise_for.at(c.prices[i]));
            ASSERT_EQ(game::RiftRules::overcharge_price(*field.battle, *towers[i]), c.prices[i]);
        }
        // Adds the difference, usually negative here, so the purse is exactly 200 whatever the
        // towers cost.
        field.battle->add_gold(200 - field.battle->gold());
        const int ready = static_cast<int>(std::count(c.started.begin(), c.started.end(), true));
        // The count is taken before the surge and must predict it without spending anything; if it
        // charged the purse, the surge after it would fall short. The empty group stands for all
        // towers.
        EXPECT_EQ(field.rules->ready_surge_count(*field.battle, {}), ready);
        EXPECT_EQ(field.rules->surge_all_ready(*field.battle, {}), ready);
        for (std::size_t i = 0; i < towers.size(); ++i)
            EXPECT_EQ(towers[i]->overcharge_left > 0.0, c.started[i]) << "tower priced " << c.prices[i];
        EXPECT_EQ(field.battle->gold(), c.left);
    }
}

TEST(RiftRunLayersTest, TheAutoToggles) {
    RiftField field;
    field.rules->install_run_layers(*field.battle);
    field.battle->add_gold(1000);
    game::BasicTower* a = build(field, 0);
    game::BasicTower* b = build(field, 1);
    game::BasicTower* c = build(field, 2);
    ASSERT_TRUE(a && b && c);
    game::RiftRules& rules = *field.rules;
    game::Battle& battle = *field.battle;
    using Group = std::vector<game::BasicTower*>;
    // One toggle and the state expected after it: each tower's own AUTO and the all-towers flag.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool a, b, c, all;
    };
    // The steps run in order on the same three towers, so each starts from what the last one left,
    // and moving one changes the rest. A group goes off only if every member is on; otherwise all
    // its members go on. With only a on, toggling a and b turns b on and leaves a on.
    const Step steps[] = {
        {"all on", [&] { rules.toggle_auto_all(battle, {}); }, true, true, true, true},
        {"all off", [&] { rules.toggle_auto_all(battle, {}); }, false, false, false, false},
        {"one of a group", [&] { rules.toggle_auto_all(battle, Group{a}); }, true, false, false, false},
        {"a group not all on goes on",
         [&] {
             rules.toggle_auto_all(battle, Group{a, b});
         },
         true, true, false, false},
        {"the card's pip completes the roster", [&] { rules.on_auto_overcharge_toggled(battle, *c); }, true, true, true,
         true},
        {"a group all on goes off",
         [&] {
             rules.toggle_auto_all(battle, Group{b, c});
         },
         true, false, false, false},
        {"the pip again", [&] { rules.on_auto_overcharge_toggled(battle, *a); }, false, false, false, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(a->auto_overcharge, step.a) << step.what;
        EXPECT_EQ(b->auto_overcharge, step.b) << step.what;
        EXPECT_EQ(c->auto_overcharge, step.c) << step.what;
        // The flag has to follow the towers however they were switched. The pip on c completes the
        // set and raises it, and taking b and c off drops it again.
        EXPECT_EQ(rules.auto_overcharge_all, step.all) << step.what;
        EXPECT_EQ(rules.all_towers_auto(battle, {}), step.all) << step.what;
    }
    // The last step left all towers off, so this turns them all on and raises the flag that the
    // next tower built inherits.
    rules.toggle_auto_all(battle, {});
    game::BasicTower* built_later = build(field, 3);
    ASSERT_NE(built_later, nullptr);
    EXPECT_TRUE(built_later->auto_overcharge) << "a new tower takes the all-towers AUTO";
    EXPECT_TRUE(rules.all_towers_auto(battle, Group{a, built_later}));
    battle.lose();
    // While the battle ran, this would have switched a off, so its staying on shows that the call
    // was ignored.
    rules.on_auto_overcharge_toggled(battle, *a);
    EXPECT_TRUE(a->auto_overcharge) << "ignored once the descent is over";
}

// ---- what shows ----------------------------------------------------------------------------

TEST(RiftRunLayersTest, TheChipsLeadTheStatusBarAndSayWhatIsHeldAndWhatMutates) {
    Stage stage(RIFT, [](game::StageScreen&, RecordingServices& s) { s.tide = 1; });
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    auto* bar = level.hud_layer()->find<engine::Control>("Hud", false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->child(0)->name(), "BoonChip");
    EXPECT_EQ(bar->child(1)->name(), "MutationChip");
    engine::PanelContainer& boons = *level.boon_chip();
    EXPECT_TRUE(boons.visible()) << "shown from the start";
    // Reads a label by its path inside a chip. The path must exist, as the node found is used
    // without a check.
    const auto line = [](engine::Control& chip, const char* path) {
        return chip.get_node_as<engine::Label>(path)->text();
    };
    // The key hint belongs to desktop play, so the expected caption is chosen by the same switch
    // the screen uses and the test holds either way.
    EXPECT_EQ(line(boons, "Readout/Caption"),
              game::DesktopHotkeys::enabled(level) ? "YOUR BOONS  \u00b7  B" : "YOUR BOONS");
    EXPECT_EQ(line(boons, "Readout/Names"), "NONE YET  \u203a");
    // The same boon is taken twice, which gives one id with two stacks. No frame runs before the
    // text is read, so the chip has to refresh as soon as a boon is applied.
    level.battle().run_mods()->apply_boon({"sharpened_arrows", {EffectEntry::factor("tower.damage", 1.1)}});
    level.battle().run_mods()->apply_boon({"sharpened_arrows", {EffectEntry::factor("tower.damage", 1.1)}});
    EXPECT_EQ(line(boons, "Readout/Names"), "2 HELD  \u203a") << "stacks are summed";
    auto* open = boons.find<engine::Button>("Open", false);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->tooltip_text(), "Every boon held and what they add up to");
    EXPECT_EQ(open->focus_mode(), engine::FocusMode::None);

    engine::Label* tide = level.tide_label();
    ASSERT_NE(tide, nullptr);
    EXPECT_EQ(tide->text(), "TIDE I  \u00b7  THE TIDE OF ASH");
    EXPECT_TRUE(tide->visible());
    EXPECT_EQ(level.battle().run_mods()->tide_name(), "Tide I  \u00b7  The Tide of Ash  \u00b7  The Ash Runs Hot");
    EXPECT_EQ(level.battle().state().leaderboard_run.tide, 1);
    EXPECT_EQ(level.battle().run_mods()->rules_name(), "Maelstrom attunement");
    // The 3.0 is there before any boon, and the stacks multiply on top of it: 3.0 x 1.1 x 1.1 =
    // 3.63. Adding the two bonuses together would give 3.6.
    EXPECT_DOUBLE_EQ(level.battle().run_mods()->tower_mult("basic_tower", "damage"), 3.0 * 1.1 * 1.1);

    engine::PanelContainer& mutations = *level.mutation_chip();
    EXPECT_FALSE(mutations.visible());
    // Starting from 5 brings wave 6, the first of the mutation cycle. It rolls a single mutation,
    // so front() below is the whole set.
    level.battle().edit_state().wave_index = 5;
    level.battle().start_wave_now();
    stage.run(FRAME);
    EXPECT_TRUE(mutations.visible());
    EXPECT_EQ(line(mutations, "Readout/Caption"), "MUTATION  \u00b7  5 WAVES LEFT");
    EXPECT_TRUE(level.mutation_banner()->band().visible()) << "the banner announces the new set";
    EXPECT_NE(game::rift_mutation_data::by_id(level.battle().run_mods()->active_mutations().front()).id, "haste")
        << "never the tide's twin";
}

TEST(RiftRunLayersTest, WithoutATideTheNameplateHasNoTideLine) {
    Stage stage(RIFT);
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    // The label exists without a tide too and is merely hidden, so its visibility is what tells
    // the two cases apart.
    ASSERT_NE(level.tide_label(), nullptr);
    EXPECT_FALSE(level.tide_label()->visible());
    EXPECT_FALSE(level.battle().run_mods()->has_tide());
}

TEST(RiftRunLayersTest, TheLeaveWarningNamesTheWaveInAWaveAndTheSaveInABreak) {
    Stage stage(RIFT);
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    level.battle_menu()->confirm_return();
    EXPECT_EQ(level.battle_menu()->detail()->text(), "Your descent is saved. Continue it from the Maelstrom in camp.");
    // The menu is closed and a frame run before the wave starts, so the second warning is written
    // afresh for a battle in a wave and not left over from the break.
    level.battle_menu()->close();
    stage.run(FRAME);
    // 6 makes the next start wave 7, the number the warning must name.
    level.battle().edit_state().wave_index = 6;
    level.battle().start_wave_now();
    stage.run(FRAME);
    ASSERT_TRUE(level.battle().state().wave_in_progress);
    level.battle_menu()->confirm_return();
    EXPECT_EQ(level.battle_menu()->detail()->text(),
              "Your descent is saved at the start of wave 7. Leaving now replays that wave and costs 1 life.");
}

TEST(RiftRunLayersTest, TheLedgerIsRefusedOverThePauseMenuAndOpensOverTheOffer) {
    Stage stage(RIFT);
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    level.battle_menu()->open();
    level.open_boon_ledger();
    EXPECT_EQ(level.boon_ledger(), nullptr) << "refused over the pause menu";
    level.battle_menu()->close();
    stage.run(FRAME);

    level.open_boon_ledger();
    ASSERT_NE(level.boon_ledger(), nullptr);
    EXPECT_TRUE(stage.tree.paused());
    level.open_boon_ledger();
    EXPECT_EQ(children_named(level, "RiftBoonLedger"), 1u) << "not twice";
    // The ledger was opened on a running battle, so it took the pause itself and closing it has to
    // let the battle go on.
    level.request_back();
    stage.run(FRAME);
    EXPECT_EQ(level.boon_ledger(), nullptr) << "the back chain dismisses the ledger";
    EXPECT_FALSE(stage.tree.paused());

    level.offer_boons();
    stage.run(FRAME);
    ASSERT_NE(level.boon_picker(), nullptr);
    level.open_boon_ledger();
    ASSERT_NE(level.boon_ledger(), nullptr) << "opens over the offer";
    // Here the tree was already paused by the offer. If the ledger claimed that pause too, closing
    // it would set the battle running behind an open offer.
    EXPECT_FALSE(level.boon_ledger()->owns_pause()) << "the offer holds the pause";
    // One request closes the topmost window only: the ledger goes, and the offer beneath it stays.
    level.request_back();
    stage.run(FRAME);
    EXPECT_EQ(level.boon_ledger(), nullptr);
    EXPECT_NE(level.boon_picker(), nullptr);
    EXPECT_TRUE(stage.tree.paused()) << "the offer still holds the battle";

    // The loss comes while the offer is open and holding the pause, so the offer must close and
    // release the tree, or the end of the descent would stay frozen behind it.
    level.battle().lose();
    stage.run(FRAME);
    EXPECT_EQ(level.boon_picker(), nullptr) << "a lost descent dismisses the offer";
    EXPECT_FALSE(stage.tree.paused());
    level.open_boon_ledger();
    EXPECT_EQ(level.boon_ledger(), nullptr) << "refused once over";
}

TEST(RiftRunLayersTest, AutoOverchargesInBuildOrderOnlyTowersWithACreatureInReachThatThePurseCovers) {
    RiftField field;
    field.rules->install_run_layers(*field.battle);
    field.battle->add_gold(1000);
    game::BasicTower* first = build(field, 0);
    game::BasicTower* second = build(field, 1);
    game::BasicTower* idle = build(field, 2);
    game::BasicTower* manual = build(field, 3);
    ASSERT_TRUE(first && second && idle && manual);
    for (game::BasicTower* tower : {first, second, idle}) tower->auto_overcharge = true;
    field.battle->start_wave_now();
    ASSERT_TRUE(field.run_until([&] { return !field.enemies().empty(); }));
    // A live creature from the wave stands in for whatever a tower would have in reach.
    engine::NodeRef<engine::Area2D> creature(*field.enemies().front());
    // The lists are filled by hand, so the result does not depend on where the plots lie. No frame
    // runs before auto_overcharge, so nothing can refresh them in between.
    for (game::BasicTower* tower : {first, second, manual}) tower->enemies_in_range = {creature};
    idle->enemies_in_range.clear();
    // The purse covers one surge of 60 only.
    field.battle->add_gold(90 - field.battle->gold());
    // The towers are served in build order: the first takes 60 of the 90 shards, and the 30 left
    // cannot pay for the second. This differs from a surge of all towers, which goes by damage.
    field.rules->auto_overcharge(*field.battle);
    EXPECT_GT(first->overcharge_left, 0.0) << "first built, first served";
    EXPECT_EQ(second->overcharge_left, 0.0) << "the purse ran short";
    EXPECT_EQ(idle->overcharge_left, 0.0) << "nothing in reach";
    EXPECT_EQ(manual->overcharge_left, 0.0) << "no AUTO";
    EXPECT_EQ(field.battle->gold(), 30);
}

TEST(RiftRunLayersTest, ThePauseMenusBoonsRowOpensTheLedgerAndTheDeveloperMenuForcesASet) {
    Stage stage(RIFT);
    stage.run(FRAME);
    game::RiftScreen& level = rift(stage);
    level.battle_menu()->open();
    auto* row = level.battle_menu()->column()->find<engine::Button>("BoonsButton", false);
    ASSERT_NE(row, nullptr) << "the Maelstrom's pause menu offers the ledger";
    // The ledger is refused while the pause menu is open, so the row must close the menu before
    // asking for the ledger. In the other order the press would do nothing.
    row->pressed.emit();
    stage.run(FRAME);
    EXPECT_FALSE(level.battle_menu()->is_open());
    ASSERT_NE(level.boon_ledger(), nullptr) << "the menu closed first, so the ledger may open";
    level.boon_ledger()->dismiss();
    stage.run(FRAME);

    // Wave 12 falls in the cycle that began at 11 and runs to 15. A forced set takes that start
    // rather than the current wave, so with wave 12 done, waves 13, 14 and 15 are left.
    level.battle().edit_state().wave_index = 12;
    // The unknown id is dropped without spoiling the others. Two mutations hold here although a
    // rolled set this early has one, as the forced set skips the roll.
    level.set_mutations_by_id({"fog", "no_such_mutation", "haste"});
    EXPECT_EQ(level.battle().run_mods()->active_mutations(), (std::vector<std::string>{"fog", "haste"}));
    EXPECT_EQ(level.battle().run_mods()->mutation_cycle_start(), 11);
    EXPECT_TRUE(level.mutation_banner()->band().visible());
    EXPECT_EQ(level.mutation_chip()->get_node_as<engine::Label>("Readout/Caption")->text(),
              "MUTATION  \u00b7  3 WAVES LEFT");
    EXPECT_EQ(level.mutation_chip()->get_node_as<engine::Label>("Readout/Names")->text(), "FOG + HASTE");
}
