// The Player Abilities tab, headless: what an untrained scroll offers and needs, costs above
// the points left, the full belt, emptying a sheath, the reel's pin, and a missing clip told once.
#include "game/progression/ability_loadout_panel.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/progression/ability_reel.h"
#include "game/progression/skills_fixture.h"
#include "game/progression/skills_label.h"

using namespace game;
using test_support::SkillsScreenTest;

namespace {

// Drives the player abilities tab through the skills screen: stars are granted first, the tab is
// opened by a click, and labels, buttons and tooltips are then read by node name. Training goes
// either through the Upgrade_ buttons or straight through skills(), and both must end in the same
// rows and sheaths. The belt is an ordered list of up to three ids, so a sheath's number is a
// position in that list. The reel follows the pinned portrait first and the row under the pointer
// second.
class AbilityLoadoutPanelTest : public SkillsScreenTest {
protected:
    // Throws when the panel is missing, because a function that returns a reference cannot use
    // gtest's ASSERT macros.
    AbilityLoadoutPanel& open_player_tab() {
        SkillsScreen& screen = open();
        click(*screen.tab("player"));
        auto* panel = dynamic_cast<AbilityLoadoutPanel*>(screen.grid().find_node("AbilityLoadoutPanel"));
        if (!panel) throw std::runtime_error("no loadout shown");
        return *panel;
    }
    AbilityLoadoutPanel& panel() { return get<AbilityLoadoutPanel>("AbilityLoadoutPanel"); }
    // Looks up StatusText inside the row, since the rows share that label name.
    std::string status(const std::string& id) {
        return get<engine::Control>("Row_" + id).find<engine::Label>("StatusText")->text();
    }
};

TEST_F(AbilityLoadoutPanelTest, NothingTrainedOffersTheTwoRootsAndSaysWhatTheOthersNeed) {
    give_stars(3);
    open_player_tab();
    for (const char* sheath : {"Sheath_1", "Sheath_2", "Sheath_3"}) {
        SCOPED_TRACE(sheath);
        EXPECT_EQ(get(sheath).text(), "EMPTY");
        EXPECT_TRUE(get(sheath).disabled());
        EXPECT_EQ(get(sheath).tooltip_text(), AbilityLoadoutPanel::EMPTY_TIP);
    }
    struct Row {
        const char* id;
        const char* train;
        const char* status;
        bool dimmed;
    };
    // One flag covers two effects of a missing requirement: the train button is disabled and the
    // row's alpha falls to 0.6. The last row has two requirements, which are both named, joined by
    // a comma.
    const Row rows[] = {
        {"rallying_cry", "TRAIN · 1 PT", "", false},
        {"vine_snare", "TRAIN · 1 PT", "", false},
        {"marked_prey", "LOCKED", "Needs: Rallying Cry 1", true},
        {"banana_barrage", "LOCKED", "Needs: Vine Snare 1", true},
        {"last_stand", "LOCKED", "Needs: Marked Prey 1, Banana Barrage 1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(get(std::string("Upgrade_") + row.id).text(), row.train);
        EXPECT_EQ(get(std::string("Upgrade_") + row.id).disabled(), row.dimmed);
        EXPECT_EQ(status(row.id), row.status);
        EXPECT_TRUE(get(std::string("Equip_") + row.id).disabled()) << "nothing owned goes on the belt";
        EXPECT_EQ(get<engine::Control>(std::string("Row_") + row.id).modulate().a, row.dimmed ? 0.6 : 1.0);
    }
    EXPECT_EQ(get("Upgrade_marked_prey").tooltip_text(), "Requires Rallying Cry 1");
}

TEST_F(AbilityLoadoutPanelTest, ACostAboveThePointsLeftIsNamedButRefused) {
    // One star pays for rank 1 at 1 point. Nothing is left for rank 2 at 2 points, nor for the
    // first rank of the other root.
    give_stars(1);
    open_player_tab();
    click(get("Upgrade_rallying_cry"));
    ASSERT_EQ(skills().get_rank("rallying_cry"), 1);
    engine::Button& train = get("Upgrade_rallying_cry");
    EXPECT_EQ(train.text(), "TRAIN · 2 PTS");
    EXPECT_TRUE(train.disabled());
    EXPECT_EQ(train.tooltip_text(), "Not enough points");
    EXPECT_EQ(status("rallying_cry"), "Current: +20% firing speed");
    EXPECT_EQ(status("vine_snare"), "Earn more stars to train");
    EXPECT_EQ(get("Sheath_1").tooltip_text(), "Rallying Cry — press to take it off the belt") << "seated by training";
    EXPECT_EQ(get("Equip_rallying_cry").text(), "IN SHEATH 1");
}

TEST_F(AbilityLoadoutPanelTest, MasteryShowsInTheFrameAndTheButton) {
    give_stars(6);
    // The ranks cost 1, 2 and 3 points. Two upgrades use 3 of the 6 stars, so the third rank is
    // just affordable.
    for (int r = 0; r < 2; ++r) ASSERT_TRUE(skills().upgrade("rallying_cry"));
    open_player_tab();
    EXPECT_EQ(get("Upgrade_rallying_cry").text(), "TRAIN · 3 PTS");
    // Trained through the store while the tab is open, so the button must follow a change it did
    // not make itself.
    ASSERT_TRUE(skills().upgrade("rallying_cry"));
    frames(1);
    EXPECT_EQ(get("Upgrade_rallying_cry").text(), "MASTERED");
    EXPECT_TRUE(get("Upgrade_rallying_cry").disabled());
    EXPECT_EQ(get("Upgrade_rallying_cry").tooltip_text(), "Maxed");
}

TEST_F(AbilityLoadoutPanelTest, AFullBeltRefusesAFourthAndEmptyingSheathOneMovesTheRestUp) {
    give_stars(4);
    // The order counts twice: each requirement is trained before the skill that needs it, and
    // training seats a skill in the next free sheath. The fourth finds the belt full and is owned
    // but not equipped.
    for (const char* id : {"rallying_cry", "vine_snare", "marked_prey", "banana_barrage"})
        ASSERT_TRUE(skills().upgrade(id)) << id;
    ASSERT_EQ(skills().equipped_abilities, (std::vector<std::string>{"rallying_cry", "vine_snare", "marked_prey"}));
    SkillsScreen& screen = open();
    click(*screen.tab("player"));
    EXPECT_EQ(screen.tower_label().text(), "PLAYER ABILITIES  /  5 SKILLS  /  3 OF 3 EQUIPPED — Unequip one to swap");
    engine::Button& fourth = get("Equip_banana_barrage");
    EXPECT_EQ(fourth.text(), "EQUIP");
    EXPECT_TRUE(fourth.disabled());
    EXPECT_EQ(fourth.tooltip_text(), AbilityLoadoutPanel::BELT_FULL);

    // Taking out the first id shifts the others down by one, so it is sheath 3 that ends up empty,
    // not sheath 1.
    click(get("Sheath_1"));
    EXPECT_EQ(skills().equipped_abilities, (std::vector<std::string>{"vine_snare", "marked_prey"}));
    EXPECT_EQ(get("Sheath_1").tooltip_text(), "Vine Snare — press to take it off the belt");
    EXPECT_EQ(get("Sheath_2").tooltip_text(), "Marked Prey — press to take it off the belt");
    EXPECT_EQ(get("Sheath_3").text(), "EMPTY");
    EXPECT_TRUE(get("Sheath_3").disabled());
    EXPECT_EQ(get("Equip_banana_barrage").tooltip_text(), "Seat it in the first free sheath");
    EXPECT_FALSE(get("Equip_banana_barrage").disabled());
    click(get("Equip_banana_barrage"));
    EXPECT_EQ(get("Equip_banana_barrage").text(), "IN SHEATH 3");
}

TEST_F(AbilityLoadoutPanelTest, APinnedPreviewStaysUntilItsPortraitIsPressedAgain) {
    give_stars(3);
    open_player_tab();
    const engine::Control& cry = get<engine::Control>("Row_rallying_cry");
    const engine::Control& vine = get<engine::Control>("Row_vine_snare");
    move_to(cry.global_rect().center());
    EXPECT_EQ(panel().hovered_id(), "rallying_cry");
    EXPECT_EQ(panel().reel().title().text(), "RALLYING CRY");

    // The click also leaves the pointer on this row, which matters when the pin is released below.
    click(get("Portrait_vine_snare"));
    EXPECT_EQ(panel().pinned_id(), "vine_snare");
    EXPECT_EQ(panel().reel().shown(), "vine_snare");
    move_to(cry.global_rect().center());
    frames(2);
    EXPECT_EQ(panel().reel().shown(), "vine_snare") << "the pin holds while the pointer roams";

    click(get("Portrait_vine_snare"));
    EXPECT_EQ(panel().pinned_id(), "");
    EXPECT_EQ(panel().reel().shown(), "vine_snare") << "back to the row under the pointer, which is this one";
    move_to(cry.global_rect().center());
    EXPECT_EQ(panel().reel().shown(), "rallying_cry");
    // This point is off both rows. With no pin to fall back on, the reel returns to its idle
    // title.
    move_to({vine.global_rect().position.x, 1070});
    EXPECT_EQ(panel().reel().shown(), "");
    EXPECT_EQ(panel().reel().title().text(), AbilityReel::IDLE_TITLE);
}

TEST_F(AbilityLoadoutPanelTest, AMissingClipIsToldOncePerPanelAndSaysThereIsNoFootage) {
    give_stars(3);
    open_player_tab();
    // Capturing starts after the tab is open, so the count below covers just the calls made here.
    engine::log::Capture log;
    AbilityReel& reel = panel().reel();
    for (int i = 0; i < 3; ++i) {
        reel.show("vine_snare", "Vine Snare");
        // Clears the reel between shows, so the next one asks for the clip again instead of
        // finding it already shown.
        reel.show("", "");
    }
    // A fourth request, still with one warning in total. It leaves the reel on the missing clip
    // for the checks that follow.
    reel.show("vine_snare", "Vine Snare");
    EXPECT_EQ(log.count("Ability clip missing: assets/abilities/clips/vine_snare.ogv"), 1u);
    EXPECT_EQ(reel.caption().text(), AbilityReel::NO_FOOTAGE);
    EXPECT_TRUE(reel.idle().visible());
    EXPECT_EQ(reel.title().text(), "VINE SNARE");
}

}  // namespace
