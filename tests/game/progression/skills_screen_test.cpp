// The skills screen and a tower's talent tree, headless: the header's count, the state words,
// refusals shown where the player looks, refunds, tabs, focus across a rebuild, the tree's
// layout and arrows, and the count the camp's badge and the victory card offer.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/data/skill_table.h"
#include "game/progression/ability_loadout_panel.h"
#include "game/progression/ability_reel.h"
#include "game/progression/skills_fixture.h"
#include "game/progression/talent_tree.h"
#include "game/services/spendable_points.h"

using namespace game;
using test_support::SkillsScreenTest;

namespace {

// Checks what the skills screen shows against what the skill service holds. A test gives stars,
// opens the screen, presses talents, tabs or the refund button, then compares labels, state words
// and ranks. A change of rank or tab replaces the grid's contents, so trees and buttons are looked
// up anew after it and not kept across it. A few checks call the text, state, arrow and
// point-count functions directly, with no press.
TalentTree& shown_tree(SkillsScreen& screen) {
    auto* tree = dynamic_cast<TalentTree*>(screen.grid().find_node("TalentTree"));
    if (!tree) throw std::runtime_error("no talent tree shown");
    return *tree;
}

// The state word is the last line of a button's text. Without a line break rfind gives npos, npos
// + 1 wraps to 0, and the whole text comes back.
std::string state_line(const TalentButton& button) { return button.text().substr(button.text().rfind('\n') + 1); }

TEST_F(SkillsScreenTest, TheHeaderCountsSkillPointsInTheSingularOnlyForOne) {
    EXPECT_EQ(SkillsScreen::points_text(0), "0  SKILL POINTS\nEarn a star. Gain a point.");
    EXPECT_EQ(SkillsScreen::points_text(1), "1  SKILL POINT\nEarn a star. Gain a point.");
    EXPECT_EQ(SkillsScreen::points_text(2), "2  SKILL POINTS\nEarn a star. Gain a point.");
    give_stars(2);
    SkillsScreen& screen = open();
    EXPECT_EQ(screen.points_label().text(), SkillsScreen::points_text(2));
    // A first rank costs one point, so the count goes from 2 to 1 and the caption crosses from
    // plural to singular.
    click(get("Upgrade_sharpened_fangs"));
    EXPECT_EQ(screen.points_label().text(), SkillsScreen::points_text(1)) << "refreshed on skills_changed";
}

TEST_F(SkillsScreenTest, AnEmptyTreeOpensOnlyItsFirstTierAndSaysWhyAPressedGateRefuses) {
    give_stars(3);
    SkillsScreen& screen = open();
    EXPECT_EQ(screen.selected_tower(), "basic_tower");
    EXPECT_TRUE(screen.reset_button().disabled());
    EXPECT_EQ(screen.tower_label().text(),
              "BASIC TOWER · 0 / 30 POINTS   |   Rows unlock every 6 points · Arrows need 2 ranks above");
    EXPECT_EQ(screen.hint().text(), SkillsScreen::TOWER_HINT);
    TalentTree& talents = shown_tree(screen);
    // Five tiers of three, listed tier by tier, so indexes 0 to 2 are the first tier and the
    // others wait behind a gate.
    ASSERT_EQ(talents.nodes().size(), 15u);
    for (std::size_t i = 0; i < talents.nodes().size(); ++i) {
        const TalentButton& node = *talents.nodes()[i];
        SCOPED_TRACE(node.name());
        EXPECT_FALSE(node.disabled()) << "talents are never disabled";
        EXPECT_EQ(state_line(node), i < 3 ? "+ TRAIN · 1 POINT" : "LOCKED");
    }
    EXPECT_EQ(talents.gates()[0]->text(), "TIER 1\nStart here");
    // Tier 5 has four rows above it at 6 points a row: 4 x 6 = 24.
    EXPECT_EQ(talents.gates()[4]->text(), "TIER 5\n24 points");
    for (const auto& arrow : talents.arrows()) EXPECT_FALSE(arrow.met) << arrow.from << " -> " << arrow.to;

    // This talent sits in the second tier. Three points are in hand, so the refusal comes from the
    // gate and not from a lack of points; it takes the place of the tower line's usual text.
    click(get("Upgrade_stone_knuckles"));
    EXPECT_EQ(screen.tower_label().text(), "Requires 6 points in this tower (0 / 6)");
    EXPECT_EQ(skills().get_rank("stone_knuckles"), 0);
}

// The state is worked out from the rank and the service's refusal text, so the wording of the
// refusals is part of what is tested. An empty refusal means the talent can be trained, and both
// kinds of "Requires" end as LOCKED.
TEST_F(SkillsScreenTest, StateWordsFollowTheFirstRuleThatApplies) {
    struct Case {
        int rank;
        const char* refusal;
        TalentState state;
        const char* word;
    };
    const Case cases[] = {
        {3, "Maxed", TalentState::Mastered, "MASTERED"},
        {0, "", TalentState::Trainable, "+ TRAIN · 1 POINT"},
        {1, "Requires 6 points in this tower (0 / 6)", TalentState::Locked, "LOCKED"},
        {0, "Requires Stone Knuckles 2", TalentState::Locked, "LOCKED"},
        {2, "Not enough points", TalentState::NoPoints, "NO POINTS"},
        {1, "30-point limit reached. Refund this tree to rebuild.", TalentState::BuildComplete, "BUILD COMPLETE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(talent_state(c.rank, c.refusal), c.state);
        EXPECT_EQ(talent_state_word(c.state), c.word);
    }
}

TEST_F(SkillsScreenTest, TheThirtiethPointCompletesTheBuildAndTheRefundGivesEveryPointBack) {
    give_stars(40);
    // Forty stars leave ten points over, so what stops the next rank is the cap and not an empty
    // purse. The order of the ids matters: two talents at rank 3 bring 6 points, enough for the
    // next row's gate at 6, 12, 18 and 24.
    SkillsScreen& screen = open();
    // Thirty ranks down the tree, tier by tier: ten talents to rank 3.
    for (const char* id : {"sharpened_fangs", "quick_paws", "stone_knuckles", "heavy_arm", "troop_strength",
                           "swift_hands", "savage_throws", "battle_rhythm", "alpha_baboon", "relentless"})
        for (int r = 0; r < 3; ++r) ASSERT_TRUE(skills().upgrade(id)) << id;
    // These ranks went in through the service and not by a press, so a frame is stepped before the
    // shown tree is looked up.
    frames(1);
    EXPECT_EQ(skills().tower_points("basic_tower"), 30);
    TalentTree& talents = shown_tree(screen);
    // Ten of the fifteen talents are at rank 3; the other five are at 0 and blocked by the cap.
    for (const TalentButton* node : talents.nodes()) {
        SCOPED_TRACE(node->name());
        EXPECT_EQ(state_line(*node), node->rank() == 3 ? "MASTERED" : "BUILD COMPLETE");
    }
    // A first-tier talent at rank 0 with points to spare: no gate or shortage can be the reason,
    // which leaves the cap.
    click(get("Upgrade_keen_eyes"));
    EXPECT_EQ(screen.tower_label().text(), "30-point limit reached. Refund this tree to rebuild.");

    // A mastered talent's tooltip gives the rank-3 effect as now and next, and says Maxed.
    EXPECT_EQ(get("Upgrade_sharpened_fangs").tooltip_text(),
              "Sharpened Fangs\nCurrent: +9.0% damage\nNext: +9.0% damage\nMaxed");
    EXPECT_EQ(get<TalentButton>("Upgrade_sharpened_fangs").state(), TalentState::Mastered);

    EXPECT_FALSE(screen.reset_button().disabled());
    click(screen.reset_button());
    EXPECT_EQ(skills().tower_points("basic_tower"), 0) << "refunded at once, without a question";
    // The 10 points never spent and the 30 refunded.
    EXPECT_EQ(skills().available_points(), 40);
    EXPECT_TRUE(screen.reset_button().disabled());
    EXPECT_EQ(state_line(get<TalentButton>("Upgrade_sharpened_fangs")), "+ TRAIN · 1 POINT");
}

TEST_F(SkillsScreenTest, ATalentButtonReadsItsRankEffectAndTooltip) {
    give_stars(3);
    open();
    TalentButton& fangs = get<TalentButton>("Upgrade_sharpened_fangs");
    // The second line gives the gain per rank, while the tooltip gives totals: 0 x 3.0 now and 1 x
    // 3.0 next.
    EXPECT_EQ(fangs.text(), "Sharpened Fangs   0 / 3\n+3.0% damage per rank\n+ TRAIN · 1 POINT");
    EXPECT_EQ(fangs.tooltip_text(),
              "Sharpened Fangs\nCurrent: +0.0% damage\nNext: +3.0% damage\nSpend one star to train this talent.");
    EXPECT_EQ(fangs.emblem(), "assets/ui/talent_emblems/ferocity_1.svg");
    EXPECT_EQ(get<TalentButton>("Upgrade_canopy_sentinel").emblem(), "assets/ui/talent_emblems/vigilance_5.svg");
}

TEST_F(SkillsScreenTest, TheTreeLaysOutItsLanesAndArrowsAtItsWidth) {
    give_stars(3);
    SkillsScreen& screen = open();
    // A tree of its own, outside the grid's layout, 1656 wide: lanes of 500.
    auto& holder = screen.add_child<engine::Control>("Holder");
    auto& talents = holder.add_child<TalentTree>("basic_tower", skills_look::GOLD, skills(), nullptr);
    // No frame is stepped between this and the checks, so setting the size has to lay the tree out
    // at once.
    talents.set_size({1656, TalentTree::MIN_HEIGHT});
    // The gates' column takes 156 and the three lanes share the rest: (1656 - 156) / 3 = 500.
    // Lanes therefore start at 156, 656 and 1156.
    EXPECT_EQ(talents.headings()[1]->rect(), (engine::Rect2{{656, 0}, {500, 36}}));
    // Rows are 140 apart, so the third gate lies 2 x 140 = 280 below the first.
    EXPECT_EQ(talents.gates()[2]->position(), (engine::Vec2{8, 67 + 280}));
    // A node keeps 10 px free on both sides of its lane: 1156 + 10 = 1166 and 500 - 20 = 480.
    EXPECT_EQ(talents.node("trail_watcher")->rect(), (engine::Rect2{{1166, 184}, {480, 104}}));

    auto arrow = [&talents](std::string_view from, std::string_view to) -> const TalentTree::Arrow* {
        for (const auto& a : talents.arrows())
            if (a.from == from && a.to == to) return &a;
        return nullptr;
    };
    // Straight down: bottom centre to top centre.
    const auto* straight = arrow("sharpened_fangs", "stone_knuckles");
    ASSERT_NE(straight, nullptr);
    // The first node spans 44 to 148 and the next begins at 184. The arrow starts 2 px under the
    // one and ends 3 px above the other, at the node's middle: 166 + 240 = 406.
    EXPECT_EQ(straight->start, (engine::Vec2{406, 150}));
    EXPECT_EQ(straight->end, (engine::Vec2{406, 181}));
    // Slanted right: 14 px inside the sides that face each other.
    const auto* right = arrow("stone_knuckles", "swift_hands");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->start, (engine::Vec2{166 + 480 - 14, 184 + 104 + 2}));
    EXPECT_EQ(right->end, (engine::Vec2{666 + 14, 324 - 3}));
    const auto* left = arrow("trail_watcher", "swift_hands");
    ASSERT_NE(left, nullptr);
    // The mirror image: it leaves by the left side of its talent and arrives inside the right side
    // of the other.
    EXPECT_EQ(left->start, (engine::Vec2{1166 + 14, 290}));
    EXPECT_EQ(left->end, (engine::Vec2{666 + 480 - 14, 321}));

    // A prerequisite in another tree draws nothing.
    skills::SkillRecord crossing = *skills::find_skill("stone_knuckles");
    crossing.requires_all = {{"deep_chill", 1}, {"sharpened_fangs", 2}};
    const skills::SkillRecord& fangs = *skills::find_skill("sharpened_fangs");
    // Records and rectangles pair up by position. deep_chill is not among the records, so it has
    // no rectangle to start from, and the rank of 2 given for any id just meets what
    // sharpened_fangs asks.
    const auto arrows = TalentTree::lay_arrows({&fangs, &crossing}, {{{0, 0}, {100, 50}}, {{0, 100}, {100, 50}}},
                                               [](std::string_view) { return 2; });
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].from, "sharpened_fangs");
    EXPECT_TRUE(arrows[0].met);
}

TEST_F(SkillsScreenTest, TabsShowEachTreeAndTheShownTabDoesNothing) {
    give_stars(3);
    SkillsScreen& screen = open();
    const char* ids[] = {"basic_tower", "frost_tower", "cannon_tower", "sniper_tower", "player"};
    const char* captions[] = {"Basic", "Frost", "Cannon", "Sniper", "Player Abilities"};
    for (std::size_t i = 0; i < 5; ++i) {
        engine::Button* tab = screen.tab(ids[i]);
        ASSERT_NE(tab, nullptr) << ids[i];
        EXPECT_EQ(tab->text(), captions[i]);
        EXPECT_GE(tab->size().y, 88);
    }
    EXPECT_EQ(screen.tab("frost_tower")->tooltip_text(), "Frost Tower");

    // The screen's own count of rebuilds shows whether a press on the tab already open did any
    // work.
    const int builds = screen.builds();
    click(*screen.tab("basic_tower"));
    EXPECT_EQ(screen.builds(), builds) << "the shown tab neither scrolls nor rebuilds";
    EXPECT_TRUE(screen.tab("basic_tower")->is_pressed());

    click(*screen.tab("frost_tower"));
    EXPECT_EQ(screen.selected_tower(), "frost_tower");
    EXPECT_TRUE(screen.tab("frost_tower")->is_pressed());
    EXPECT_FALSE(screen.tab("basic_tower")->is_pressed());
    EXPECT_EQ(screen.scroll().scroll().y, 0);
    EXPECT_NE(find("Upgrade_deep_chill"), nullptr);
    // The old tree must be gone as well as the new one present.
    EXPECT_EQ(find("Upgrade_sharpened_fangs"), nullptr);
    EXPECT_TRUE(screen.tower_label().text().starts_with("FROST TOWER · 0 / 30 POINTS"));

    click(*screen.tab("player"));
    EXPECT_EQ(screen.tower_label().text(), "PLAYER ABILITIES  /  5 SKILLS  /  0 OF 3 EQUIPPED — Unequip one to swap");
    EXPECT_EQ(screen.hint().text(), SkillsScreen::PLAYER_HINT);
}

TEST_F(SkillsScreenTest, KeyboardFocusStaysOnAPressedTalentAcrossTheRebuild) {
    give_stars(3);
    SkillsScreen& screen = open();
    get("Upgrade_quick_paws").grab_focus();
    key(SDLK_RETURN);
    EXPECT_EQ(skills().get_rank("quick_paws"), 1);
    // The button that took the key belonged to the replaced tree, so the new one is fetched by
    // name.
    TalentButton& again = get<TalentButton>("Upgrade_quick_paws");
    EXPECT_TRUE(again.has_focus()) << "the new tree's button of the same name";
    EXPECT_EQ(again.rank(), 1);

    // The Player tab: train the last point away; a disabled button gives the focus to the tab.
    click(*screen.tab("player"));
    get("Upgrade_rallying_cry").grab_focus();
    key(SDLK_RETURN);
    EXPECT_EQ(skills().get_rank("rallying_cry"), 1);
    // Talents stay enabled when they refuse, but an ability's button does not, so the focus needs
    // another place to go.
    EXPECT_TRUE(get("Upgrade_rallying_cry").disabled());
    EXPECT_TRUE(screen.tab("player")->has_focus());
}

TEST_F(SkillsScreenTest, RefundingThePlayerTreeEmptiesTheBelt) {
    give_stars(6);
    SkillsScreen& screen = open();
    ASSERT_TRUE(skills().upgrade("rallying_cry"));
    ASSERT_TRUE(skills().upgrade("vine_snare"));
    click(*screen.tab("player"));
    EXPECT_EQ(get("Sheath_1").tooltip_text(), "Rallying Cry — press to take it off the belt");
    click(screen.reset_button());
    // With their ranks refunded the abilities cannot stay equipped, and a sheath with nothing in
    // it has nothing to take off, so it is disabled.
    EXPECT_TRUE(skills().equipped_abilities.empty());
    for (const char* sheath : {"Sheath_1", "Sheath_2", "Sheath_3"}) EXPECT_TRUE(get(sheath).disabled()) << sheath;
    EXPECT_EQ(skills().available_points(), 6);
}

TEST_F(SkillsScreenTest, BackLeavesForTheReturnPathByButtonAndEsc) {
    // A bare control under the camp's name gives the screen somewhere to return to without
    // building the real camp. The factory makes a new one per call, as the loop comes back here
    // twice.
    services().screens().add_screen("home_base", [] { return std::make_unique<engine::Control>("home_base"); });
    for (const bool by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "Esc" : "Back");
        services().screens().set_return(SkillsScreen::NAME, "home_base");
        SkillsScreen& screen = open();
        if (by_key)
            key(SDLK_ESCAPE);
        else
            click(screen.back_button());
        frames(2);
        // The skills screen has been left by now, so the check reads the tree's current scene and
        // not the reference from open().
        ASSERT_NE(tree.current_scene(), nullptr);
        EXPECT_EQ(tree.current_scene()->name(), "home_base");
    }
}

TEST_F(SkillsScreenTest, TheSpendableCountIsZeroWhileNothingCanBeTrained) {
    EXPECT_EQ(spendable_points(skills()), 0) << "no stars";
    give_stars(4);
    EXPECT_EQ(spendable_points(skills()), 4);

    // Every tree at its cap, four abilities mastered and Last Stand at rank 2: its third rank
    // costs 3 and only 2 points are left.
    give_stars(149);
    // Ranks are written straight into the map, past the checks in upgrade(). Ten talents of a tree
    // reach rank 3 before spent hits 30, and the rest stay untrained.
    for (const auto& tower : skills::TOWERS) {
        int spent = 0;
        for (const auto* talent : skills().skills_for_tower(tower.id))
            for (int r = 0; r < 3 && spent < 30; ++r, ++spent) skills().ranks[talent->id] = r + 1;
    }
    for (const char* id : {"rallying_cry", "vine_snare", "marked_prey", "banana_barrage"}) skills().ranks[id] = 3;
    skills().ranks["last_stand"] = 2;
    // Four trees at 30 make 120. A mastered ability costs 6, so four make 24, and the first two
    // ranks of Last Stand cost 3: 149 - 120 - 24 - 3 = 2.
    ASSERT_EQ(skills().available_points(), 2);
    // Points in hand are not enough to be counted; something must be able to take them.
    EXPECT_EQ(spendable_points(skills()), 0);
}

}  // namespace
