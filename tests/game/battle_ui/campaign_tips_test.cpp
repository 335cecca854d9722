// The campaign battle's coaching over a fake battle: the first battle's walkthrough, the
// one-shot tips in their order, the plot the first tip picks and the result cards' tips.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/label.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/battle_tips.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/level_victory.h"
#include "game/battle_ui/support/battle_ui_fixture.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/store_review.h"

using namespace game;

namespace {

// Runs the battle tips in a fake battle and records the id of every tip shown, in order, in
// `shown`. Tests alter the level's state, step some frames and compare that list.
class CampaignTipsTest : public test_support::BattleUiFixture {
protected:
    // The touch flag goes to the base fixture when it is built, which is why touch tests need a
    // fixture class of their own.
    explicit CampaignTipsTest(bool touch = false) : BattleUiFixture(touch) {
        services->tutorials().tip_shown.connect([this](const std::string& id) { shown.push_back(id); });
    }

    TutorialManager& tips() const { return services->tutorials(); }
    // Starts a battle on the stage and puts the menu and the tips into it. The replay flag is set
    // before the tips are set up, so they know from their first frame whether to teach. Plots and
    // other state are added by the tests afterwards, and the tips pick them up while running.
    BattleTips& coach(int stage, bool replay = false) {
        start_battle(stage);
        level->battle->edit_state().is_replay = replay;
        auto& menu = level->add_child<BattleMenu>(services->screens().context().input);
        menu.setup(*level->battle, level->menu_hooks());
        auto& t = level->add_child<BattleTips>();
        t.tutorials = tips();
        t.setup(*level->battle, level->tips_widgets());
        return t;
    }
    // The card of the tip on screen (an earlier one may still be fading out).
    TipCallout* card() const {
        // The last match wins, so a newer card is preferred to an older one. The result is null
        // when no card is open, and tests assert on that before reading it.
        TipCallout* found = nullptr;
        for (const auto& child : level->children())
            if (auto* c = child->find<TipCallout>("TipCallout"); c && !c->is_closing()) found = c;
        return found;
    }
    // Closes the tip on screen as its button would, and lets it fade.
    void got_it() {
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(tips().dismiss_active("got_it"));
        step(12);
    }

    std::vector<std::string> shown;
};

class TouchCampaignTipsTest : public CampaignTipsTest {
protected:
    TouchCampaignTipsTest() : CampaignTipsTest(true) {}
};

// Each step of the walkthrough is done by changing the level, never by closing a tip, so the next
// id appearing proves that the previous tip closed itself. The countdown is checked along the way,
// since it must stay held until the tip about starting the wave.
TEST_F(CampaignTipsTest, TheFirstBattleWalksFromThePlotToTheStartOfTheWave) {
    coach(1);
    // The far plot is added first, so a choice made by order alone would pick the wrong one.
    level->add_plot("FarPlot", {400, 580});
    auto& near_plot = level->add_plot("NearPlot", {900, 530});
    step(3);
    ASSERT_EQ(shown, std::vector<std::string>{"fb_plot"});
    EXPECT_TRUE(level->countdown_held()) << "the first wave waits while the walkthrough teaches";
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->options().portrait, BattleTips::PORTRAIT);
    EXPECT_EQ(card()->options().radius, 56);
    const engine::Rect2 ring = card()->target_rect();
    EXPECT_EQ(ring.center(), near_plot.global_position()) << "the plot nearest the road";

    level->set_tower_menu_open(true);  // the player taps the plot
    // Several frames, so that the finished tip can fade out and the next one can open before the
    // card is read.
    step(12);
    ASSERT_EQ(shown.back(), "fb_buy");
    EXPECT_EQ(tips().active_id(), "fb_buy");
    EXPECT_TRUE(level->countdown_held());
    EXPECT_NE(card()->options().avoid, nullptr) << "kept clear of the build menu";
    EXPECT_EQ(card()->target_rect(), level->first_build_slot()->global_rect());

    level->build_tower(near_plot);
    level->set_tower_menu_open(false);
    step(12);
    ASSERT_EQ(shown.back(), "fb_inspect");
    EXPECT_TRUE(level->countdown_held());
    EXPECT_EQ(card()->options().radius, 72);
    // The ring sits 40 above the plot's position, around the tower standing on it and not around
    // its foot.
    EXPECT_EQ(card()->target_rect().center(), (near_plot.global_position() + engine::Vec2{0, -40}));

    level->set_tower_card_open(true);
    step(12);
    ASSERT_EQ(shown.back(), "fb_card");
    EXPECT_TRUE(level->countdown_held());
    EXPECT_EQ(card()->options().button, "Next");
    EXPECT_EQ(card()->options().gap, 4);
    EXPECT_EQ(card()->target_rect(), level->tower_card()->global_rect());

    level->set_tower_card_open(false);
    step(12);
    ASSERT_EQ(shown.back(), "fb_start");
    EXPECT_FALSE(level->countdown_held()) << "the last tip says the ring counts down, and it does";
    EXPECT_EQ(card()->options().portrait, BattleTips::PORTRAIT);
    // A running wave ends the last walkthrough tip and makes room for the first ordinary one,
    // battle_menu.
    level->set_waves(1, true);
    step(12);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"fb_plot", "fb_buy", "fb_inspect", "fb_card", "fb_start", "battle_menu"}))
        << "each tip closed by itself as its step was done";
    EXPECT_FALSE(level->countdown_held()) << "a tip in a wave holds nothing";
}

// Asks for the texts directly, without any of these tips having to be shown. The prices,
// percentages and times are spelled out, so a change to a figure or to the wording has to be made
// here too.
TEST_F(CampaignTipsTest, TextsCarryTheirNumbers) {
    const BattleTips& t = coach(1);
    EXPECT_EQ(t.text_for("fb_buy"), "A Basic Tower costs 50 gold. Tap it to build.");
    EXPECT_NE(t.text_for("fb_card").find("[b]Sell[/b] returns 75%."), std::string::npos);
    EXPECT_EQ(t.text_for("fb_start"),
              "Build more if your purse allows, then Start Wave. The ring counts down and starts it for you.\n"
              "H shows the keys.");
    EXPECT_EQ(t.text_for("battle_break"),
              "60 seconds between waves. AUTO cuts that to 2 and stays on for every stage. 1× / 2× speeds the fight.");
    EXPECT_EQ(t.text_for("battle_salvage"),
              "Salvage: 40% of what stood when you fell is back in your purse for this try.");
    EXPECT_EQ(t.text_for("battle_favour"),
              "A guide's favour marches with you. It is spent now; they rest for 3 battles.");
}

TEST_F(TouchCampaignTipsTest, NoKeysLineOnATouchDevice) {
    EXPECT_EQ(coach(1).text_for("fb_start").find("H shows the keys."), std::string::npos);
}

// Three reasons for silence, tried in turn: a replay, a profile that has seen the tips, and a
// stage other than the first.
TEST_F(CampaignTipsTest, NoWalkthroughOnAReplayOrForAProfileThatSawIt) {
    coach(1, true);
    level->add_plot("Plot", {900, 530});
    step(5);
    EXPECT_TRUE(shown.empty());

    // fb_buy is left unmarked and still does not show; in the walkthrough above it follows the
    // opening of the build menu, which stays shut here.
    tips().mark_seen("fb_plot");
    tips().mark_seen("fb_inspect");
    tips().mark_seen("fb_card");
    tips().mark_seen("fb_start");
    coach(1);
    level->add_plot("Plot", {900, 530});
    step(5);
    EXPECT_TRUE(shown.empty());

    // Cleared so that the missing walkthrough below is due to the stage and not to the marks set
    // above. `shown` was empty up to here, so the one id expected comes from this battle.
    tips().seen.clear();
    coach(2);  // only stage 1 has the walkthrough
    level->add_plot("Plot", {900, 530});
    level->set_salvage_carried_in(40);
    step(5);
    EXPECT_EQ(shown, std::vector<std::string>{"battle_salvage"});
    EXPECT_FALSE(level->countdown_held()) << "only the walkthrough holds the countdown";
}

// Every row starts with a clean record and a new battle, and names the complete sequence it
// expects.
TEST_F(CampaignTipsTest, OneShotsComeOneAtATimeInTheirOrder) {
    // The first and third rows carry the same salvage, favour and abilities; with a wave running
    // none of those tips comes, and battle_menu does instead. A break is a row with a wave behind
    // it and none running: stage 2 adds battle_items there, stage 1 does not.
    const struct Case {
        const char* what;
        int stage, waves;
        bool running;
        int salvage;
        bool favour, abilities;
        std::vector<std::string> order;
    } cases[] = {
        {"before the first wave", 3, 0, false, 40, true, true, {"battle_salvage", "battle_favour", "battle_abilities"}},
        {"no salvage carried in", 3, 0, false, 0, true, false, {"battle_favour"}},
        {"a wave running", 3, 1, true, 40, true, true, {"battle_menu"}},
        {"a break on stage 2", 2, 1, false, 0, false, false, {"battle_break", "battle_items"}},
        {"a break on stage 1", 1, 1, false, 0, false, false, {"battle_break"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tips seen in the previous row would not come again, so both the marks and the record are
        // emptied.
        tips().seen.clear();
        shown.clear();
        coach(c.stage);
        level->set_waves(c.waves, c.running);
        level->set_salvage_carried_in(c.salvage);
        level->favour = c.favour;
        level->abilities_equipped = c.abilities;
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            step(2);
            // Two steps bring exactly one more tip: with i = 1 the count must be 2. The next one
            // waits until got_it() has closed the current one.
            ASSERT_EQ(shown.size(), i + 1) << "one tip at a time";
            got_it();
        }
        // A few idle frames more, to catch a tip that should not follow the last one.
        step(5);
        EXPECT_EQ(shown, c.order);
    }
}

TEST_F(CampaignTipsTest, TheRankCapTipPointsAtTheUpgradeButtonOfAnUnfoldedCard) {
    coach(4);
    // Marked so that this tip cannot come up in place of the one under test.
    tips().mark_seen("battle_abilities");
    level->rank_capped = true;
    level->set_tower_card_open(true);
    level->card_folded = true;
    step(3);
    EXPECT_TRUE(shown.empty()) << "not on a folded card";
    level->card_folded = false;
    step(3);
    ASSERT_EQ(shown, std::vector<std::string>{"battle_rank_cap"});
    EXPECT_EQ(card()->target_rect(), level->find<engine::Control>("UpgradeButton")->global_rect());
    level->set_tower_card_open(false);
    step();
    EXPECT_FALSE(tips().busy()) << "closes with the card";
}

// Distance is taken to the road's line, not to its start or centre. With the road level at y =
// 500, plot A at y = 620 is 120 away and B at y = 470 is 30 away, so B wins; 560 and 440 are both
// 60 away, and the plot added first is kept.
TEST_F(CampaignTipsTest, TheNearestBarePlotToTheRoad) {
    const struct Case {
        const char* what;
        std::vector<std::pair<const char*, engine::Vec2>> plots;
        const char* built;  // a plot with a tower is not bare
        const char* expected;
    } cases[] = {
        {"the closer of two", {{"A", {300, 620}}, {"B", {1500, 470}}}, nullptr, "B"},
        {"a tie goes to the first", {{"A", {300, 560}}, {"B", {1500, 440}}}, nullptr, "A"},
        {"a built plot is skipped", {{"A", {300, 620}}, {"B", {1500, 470}}}, "B", "A"},
        {"past the road's end, measured to its end", {{"A", {2300, 500}}, {"B", {1000, 700}}}, nullptr, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stage 2 has no walkthrough, so nearest_plot() is asked directly and no tip needs to be
        // open.
        BattleTips& t = coach(2);
        for (const auto& [name, at] : c.plots) {
            TowerPlot& plot = level->add_plot(name, at);
            if (c.built && std::string(c.built) == name) level->build_tower(plot);
        }
        step();
        ASSERT_NE(t.nearest_plot(), nullptr);
        EXPECT_EQ(t.nearest_plot()->name(), c.expected);
    }
    // Back on stage 1, where fb_plot would come up if a plot were found. `shown` is never cleared
    // in this test, so its being empty also covers the rows above.
    BattleTips& t = coach(1);
    level->add_plot("A", {300, 560});
    level->battle->main_road()->clear_curve();
    step(3);
    EXPECT_EQ(t.nearest_plot(), nullptr);
    EXPECT_TRUE(shown.empty()) << "no road, no plot tip";
}

// A result card sits on a canvas layer that would cover a tip shown in the level, so its tip needs
// a layer with a higher number.
TEST_F(CampaignTipsTest, TheResultCardsGetTheirTipOnALayerAboveThem) {
    coach(3);
    level->favour = true;
    step(2);
    // An ordinary tip has to be open at this point, or the check that the result tip replaces it
    // would prove nothing.
    ASSERT_EQ(tips().active_id(), "battle_favour");
    level->lose();
    auto& victory = level->add_child<LevelVictory>();
    victory.show_result(3, 2, 3, 10, 2, false, 0);
    step(2);
    EXPECT_EQ(shown.back(), "battle_victory") << "the open tip made way";
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->target_rect(), victory.find<engine::Control>("StarsLabel")->global_rect());
    EXPECT_EQ(card()->options().side.front(), "below");
    auto* layer = dynamic_cast<engine::CanvasLayer*>(card()->parent());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->layer(), BattleTips::RESULT_TIP_LAYER);
    EXPECT_GT(layer->layer(), victory.layer().layer());

    coach(4);
    level->lose();
    auto& defeat = level->add_child<DefeatScreen>();
    // The defeat tip points at the refund label, so the card gets its figures before the frames in
    // which the tip looks for it.
    defeat.set_progress(4, 2, 3, 48, 0);
    step(2);
    EXPECT_EQ(shown.back(), "battle_defeat");
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->target_rect(), defeat.refund_label()->global_rect());
    EXPECT_GT(dynamic_cast<engine::CanvasLayer*>(card()->parent())->layer(), defeat.layer().layer());
}

// Offers a walkthrough plot, carried salvage and a victory card, which would each bring a tip.
// Nothing may be marked as seen either, so that a player who turns tips on later still gets them.
TEST_F(CampaignTipsTest, TipsTurnedOffAskForNothingAndMarkNothing) {
    settings().set_show_tips(false);
    coach(1);
    level->add_plot("Plot", {900, 530});
    level->set_salvage_carried_in(40);
    step(5);
    level->lose();
    level->add_child<LevelVictory>().show_result(1, 3, 0, 10, 3, false, 3);
    step(3);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(tips().seen.empty());
}

}  // namespace
