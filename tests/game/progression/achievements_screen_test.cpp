// The Hall of Honors on the game's real stores (a temp user folder): the families and their
// featured tiers, the filters, one family open at a time, the diamond milestones and their
// claims (also when the wallet cannot be saved), the catalogue the title opens, and the way
// back over the battle.
#include "game/progression/achievements_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "engine/ui/scroll_container.h"
#include "game/app/app_runner.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/honors_screens.h"
#include "game/services/achievement_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/shop_manager.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

using namespace game;
using honors::Filter;

namespace {

// Runs the honours screen on real stores in a scene tree that is stepped by hand. Stats go in
// through honours(), where one unlocked tier is one honour; five honours make a milestone, and
// claiming it adds 25 diamonds to the wallet held by shop(). open() goes through the screen
// switcher, and buttons are worked by emitting their pressed signal, so no pointer is involved.
// After a stat unlocks something with the screen open, a frame must pass before the cards are read
// again.
constexpr double FRAME = 1.0 / 60.0;

class AchievementsScreenTest : public ::testing::Test {
protected:
    AchievementsScreenTest() {
        services_ = std::make_unique<Services>(tree, dir, Platform{os, content});
        add_input_stages(tree, {1920, 1080});
        services_->tutorials().force_enabled = true;
        // Bare controls under the two names that open() passes as return_to, so the back button
        // has a screen to land on and current_name() can tell which one it was.
        services_->screens().add_screen("home_base", [] { return std::make_unique<engine::Control>("home_base"); });
        services_->screens().add_screen("main_menu", [] { return std::make_unique<engine::Control>("main_menu"); });
    }
    // Runs before the members are destroyed, so the services go while the tree, content, OS
    // services and user folder they were built with still exist.
    ~AchievementsScreenTest() override { services_.reset(); }

    AchievementManager& honours() { return services_->achievements(); }
    ShopManager& shop() { return services_->shop(); }
    ScreenSwitcher& screens() { return services_->screens(); }

    // Opens the hall as the camp does (or as the title's plaque does) and lays it out.
    AchievementsScreen& open(bool catalogue = false) {
        // Both options hold for this opening alone. The catalogue test relies on that when it
        // opens the hall a second time without the flag.
        const ScreenChange change =
            screens().open(AchievementsScreen::NAME,
                           {.return_to = catalogue ? "main_menu" : "home_base", .catalogue_only = catalogue});
        EXPECT_TRUE(change.accepted()) << change.detail;
        // Acceptance alone does not put the screen in place, so frames pass before the current
        // scene is read.
        frames(3);
        auto* hall = dynamic_cast<AchievementsScreen*>(tree.current_scene());
        EXPECT_NE(hall, nullptr);
        return *hall;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    // First Blood to Trail Sweeper, Rookie Defender and Foundation Stone: 7 honours.
    void earn_seven() {
        // The fifth kill tier is reached at 25 and the sixth needs 35, so 30 kills give five
        // honours. The level and the tower add one each.
        honours().add_stat("enemies_killed", 30);
        honours().add_stat("levels_completed", 1);
        honours().add_stat("towers_built", 1);
        ASSERT_EQ(honours().unlocked_count(), 7);
    }
    // Gives a marker text for a missing label, so a comparison fails with the label's name in its
    // message instead of following a null pointer.
    static std::string text_in(const engine::Control& card, const char* label) {
        const auto* l = card.find<engine::Label>(label);
        return l ? l->text() : "<no " + std::string(label) + ">";
    }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::SceneTree tree;
    std::unique_ptr<Services> services_;
};

TEST_F(AchievementsScreenTest, ANewProfileHasEverythingAheadOfIt) {
    AchievementsScreen& hall = open();
    EXPECT_EQ(hall.summary_label()->text(), "00 / 205  honors earned");
    EXPECT_EQ(hall.collection_bar()->max_value(), 205);
    EXPECT_EQ(hall.reward_label()->text(), "5 more honors for +25 diamonds\nEach milestone can be claimed once.");
    EXPECT_EQ(hall.reward_bar()->value(), 0);
    // 205 honours at five a milestone make 41 milestones; the last one reads 205 HONORS.
    for (int m = 1; m <= 41; ++m) {
        engine::Button* b = hall.milestone_button(m);
        ASSERT_NE(b, nullptr) << m;
        EXPECT_EQ(hall.milestone_caption(m), std::to_string(5 * m) + " HONORS\n+25 ◆\nLOCKED");
        EXPECT_TRUE(b->disabled()) << m;
        EXPECT_EQ(b->get_meta("sfx"), "crystal");
    }
    // A number past the last milestone gives null, not a button.
    EXPECT_EQ(hall.milestone_button(42), nullptr);
    // With nothing earned, the number still missing equals the milestone's own threshold: 5 for
    // the first and 205 for the last.
    EXPECT_EQ(hall.milestone_button(1)->tooltip_text(), "Earn 5 more achievements");
    EXPECT_EQ(hall.milestone_button(41)->tooltip_text(), "Earn 205 more achievements");

    // Eight cards in display order, two columns, each with its first tier next and no progress.
    ASSERT_EQ(hall.grid().child_count(), 8u);
    EXPECT_EQ(hall.grid().columns(), 2);
    struct Family {
        const char* stat;
        const char* title;
        int tiers;
        const char* first;
    };
    // The tier counts add up to the total in the summary: 40 + 36 + 36 + 36 + 32 + 15 + 5 + 5 =
    // 205. Adding a tier changes this table, the total and possibly the number of milestones.
    const Family families[] = {{"enemies_killed", "Enemy Slayer", 40, "First Blood"},
                               {"waves_completed", "Wave Defender", 36, "First Watch"},
                               {"levels_completed", "Campaign Victor", 36, "Rookie Defender"},
                               {"gold_earned", "Treasury Keeper", 36, "Loose Change"},
                               {"towers_built", "Tower Architect", 32, "Foundation Stone"},
                               {"flawless_levels", "Flawless Guardian", 15, "Untouchable"},
                               {"rift_deepest_wave", "Maelstrom Walker", 5, "Rift Walker"},
                               {"tales_heard", "Fireside Listener", 5, "Fireside Listener"}};
    for (std::size_t i = 0; i < std::size(families); ++i) {
        const Family& f = families[i];
        auto* card = dynamic_cast<engine::Control*>(hall.grid().child(i));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->name(), std::string("Family_") + f.stat);
        EXPECT_EQ(text_in(*card, "Title"), f.title);
        EXPECT_EQ(text_in(*card, "Tiers"), "0 / " + std::to_string(f.tiers) + " TIERS EARNED");
        EXPECT_EQ(text_in(*card, "Featured"), std::string("NEXT · ") + f.first);
        const auto* track = card->find<engine::Control>("Track");
        ASSERT_NE(track, nullptr);
        // The track holds one step per tier, whether or not the tier is earned.
        EXPECT_EQ(track->child_count(), static_cast<std::size_t>(f.tiers));
        const auto* meter = card->find<engine::Control>("Meter");
        ASSERT_NE(meter, nullptr);
        // Only the start is compared, because the target after the slash differs from family to
        // family.
        EXPECT_TRUE(text_in(*meter, "Count").starts_with("0 / ")) << f.stat;
    }
    auto* first_step = hall.family_card("enemies_killed")->find<engine::Control>("Step1");
    ASSERT_NE(first_step, nullptr);
    EXPECT_EQ(first_step->tooltip_text(), "Tier 1 · First Blood · Locked");
}

TEST_F(AchievementsScreenTest, SevenHonoursLightTheFirstMilestoneAndItsClaimPaysOnce) {
    earn_seven();
    EXPECT_EQ(shop().available_achievement_rewards(), 1) << "the camp's badge shows 1";
    AchievementsScreen& hall = open();
    engine::Button& first = *hall.milestone_button(1);
    EXPECT_EQ(hall.milestone_caption(1), "5 HONORS\n+25 ◆\nCLAIM");
    EXPECT_FALSE(first.disabled());
    EXPECT_EQ(first.tooltip_text(), "Click to collect 25 diamonds");
    EXPECT_TRUE(hall.milestone_button(2)->disabled());
    // The second milestone stands at 10 honours, so 3 are missing from 7.
    EXPECT_EQ(hall.milestone_button(2)->tooltip_text(), "Earn 3 more achievements");
    EXPECT_EQ(hall.reward_label()->text(), "1 reward ready · 25 diamonds\nClick a lit milestone above to claim.");
    // This bar counts from the last milestone passed: 7 - 5 = 2 out of 5. It moves on even though
    // the reward at 5 is still unclaimed. The milestone bar further down shows the whole 7.
    EXPECT_EQ(hall.reward_bar()->value(), 2);
    EXPECT_EQ(hall.reward_bar()->max_value(), 5);
    EXPECT_EQ(hall.milestone_bar()->value(), 7);
    EXPECT_EQ(hall.summary_label()->text(), "07 / 205  honors earned");
    EXPECT_EQ(services_->tutorials().active_id(), AchievementsScreen::CLAIM_TIP) << "the tip points at the claim";

    // Later checks compare with this balance, so the test does not depend on what a new wallet
    // holds.
    const long long before = shop().diamonds();
    first.pressed.emit();
    EXPECT_EQ(shop().diamonds(), before + 25);
    EXPECT_EQ(hall.milestone_caption(1), "5 HONORS\n✓ CLAIMED\nCOLLECTED");
    EXPECT_TRUE(first.disabled());
    EXPECT_EQ(first.tooltip_text(), "25 diamonds collected");
    EXPECT_EQ(hall.reward_label()->text(),
              "+25 diamonds collected!\nWallet: " + std::to_string(before + 25) + " diamonds");
    EXPECT_EQ(shop().available_achievement_rewards(), 0) << "and the badge goes";

    // A second press (not possible from the disabled button) pays nothing.
    EXPECT_EQ(shop().claim_achievement_reward(1), 0);
    EXPECT_EQ(shop().diamonds(), before + 25);
}

TEST_F(AchievementsScreenTest, AClaimThatCannotBeSavedChangesNothingAndSaysSo) {
    earn_seven();
    AchievementsScreen& hall = open();
    const long long before = shop().diamonds();
    // Blocked after the honours are earned and the hall is open, so the failure falls on the
    // claim's own save. The diamonds and the claimed mark must then both stay as they were, or the
    // reward could be lost or paid twice.
    ASSERT_TRUE(test_support::block_writes(dir, ShopManager::SAVE_PATH));
    engine::Button& first = *hall.milestone_button(1);
    first.pressed.emit();
    EXPECT_EQ(shop().diamonds(), before);
    EXPECT_FALSE(shop().is_achievement_reward_claimed(1));
    EXPECT_EQ(hall.reward_label()->text(), "Could not save your reward.\nPlease try claiming it again.");
    EXPECT_FALSE(first.disabled()) << "the milestone stays claimable";
    EXPECT_EQ(hall.milestone_caption(1), "5 HONORS\n+25 ◆\nCLAIM");
}

TEST_F(AchievementsScreenTest, EveryHonourEarnedAndEveryMilestoneClaimed) {
    // Several rows share a stat, and their targets differ. A row is skipped when an earlier one
    // has already raised the stat far enough; otherwise the stat is lifted to this row's target.
    for (const auto& row : AchievementManager::ACHIEVEMENTS())
        if (honours().get_progress(row.id).first < row.target) honours().raise_stat(row.stat, row.target);
    ASSERT_EQ(honours().unlocked_count(), 205);
    // Claimed through the store before the hall opens, so the screen has to build its finished
    // state from saved claims and not from button presses.
    for (int m = 1; m <= 41; ++m) ASSERT_EQ(shop().claim_achievement_reward(m), 25) << m;
    AchievementsScreen& hall = open();
    EXPECT_EQ(hall.summary_label()->text(), "205 / 205  honors earned");
    // 205 is a multiple of 5, so a plain remainder would show an empty bar here; the finished
    // collection must show 5 of 5.
    EXPECT_EQ(hall.reward_bar()->value(), 5) << "full at 205";
    // 41 milestones at 25 diamonds each make 1025.
    EXPECT_EQ(hall.reward_label()->text(), "All diamond rewards claimed!\n1025 diamonds collected");
    for (int m = 1; m <= 41; ++m) EXPECT_TRUE(hall.milestone_button(m)->disabled());
    EXPECT_EQ(hall.milestone_track()->scroll().x, hall.milestone_track()->max_scroll().x)
        << "towards the milestone before the last, as far as the track goes";
    const struct {
        const char* stat;
        const char* last;
    } families[] = {{"enemies_killed", "Peace Through Valor"},
                    {"waves_completed", "Keeper of the Horizon"},
                    {"levels_completed", "Thousandfold Defender"},
                    {"gold_earned", "Empire of Gold"},
                    {"towers_built", "Architect of Ages"},
                    {"flawless_levels", "Perfect Century"},
                    {"rift_deepest_wave", "Unending"},
                    {"tales_heard", "Every Tale Told"}};
    for (const auto& f : families) {
        engine::Control* card = hall.family_card(f.stat);
        ASSERT_NE(card, nullptr) << f.stat;
        EXPECT_EQ(text_in(*card, "Featured"), std::string("MASTERED · ") + f.last);
    }
    // A family with all its tiers earned leaves this filter, so the list is empty and the empty
    // label takes its place.
    hall.filter_tab(Filter::InProgress)->pressed.emit();
    EXPECT_EQ(hall.grid().child_count(), 0u) << "nothing is left in progress";
    EXPECT_TRUE(hall.empty_label()->visible());
}

TEST_F(AchievementsScreenTest, TheFiltersKeepTheFamiliesTheyName) {
    AchievementsScreen& hall = open();
    hall.filter_tab(Filter::Earned)->pressed.emit();
    EXPECT_EQ(hall.grid().child_count(), 0u) << "a new profile has earned nothing";
    ASSERT_TRUE(hall.empty_label()->visible());
    EXPECT_EQ(hall.empty_label()->text(), "No honors here yet.\nYour next battle awaits.");
    EXPECT_TRUE(hall.filter_tab(Filter::Earned)->is_pressed());
    EXPECT_FALSE(hall.filter_tab(Filter::All)->is_pressed());

    // The stat changes while the Earned filter is on, so the rebuild must keep that filter: one
    // card appears, not eight.
    honours().add_stat("enemies_killed", 30);
    frames(1);  // the rebuild after an unlock waits for the frame's end
    ASSERT_EQ(hall.grid().child_count(), 1u);
    EXPECT_FALSE(hall.empty_label()->visible());
    engine::Control* slayer = hall.family_card("enemies_killed");
    ASSERT_NE(slayer, nullptr);
    EXPECT_EQ(text_in(*slayer, "Featured"), "LATEST · Trail Sweeper");
    // Under Earned the card features the latest tier reached, and its count stops at that tier's
    // target: 30 kills read as 25 / 25.
    EXPECT_EQ(text_in(*slayer->find<engine::Control>("Meter"), "Count"), "25 / 25");
    EXPECT_EQ(text_in(*slayer, "Tiers"), "5 / 40 TIERS EARNED");

    hall.filter_tab(Filter::InProgress)->pressed.emit();
    EXPECT_EQ(hall.grid().child_count(), 8u) << "families not yet begun are in progress too";
    // Looked up again because the filter press has filled the grid anew; the earlier pointer
    // belongs to the old list.
    slayer = hall.family_card("enemies_killed");
    EXPECT_EQ(text_in(*slayer, "Featured"), "NEXT · Brush Breaker");
    // The same 30 kills are now measured against the next tier, at 35, and not against the last
    // one earned.
    EXPECT_EQ(text_in(*slayer->find<engine::Control>("Meter"), "Count"), "30 / 35");
    EXPECT_EQ(slayer->find<engine::Control>("Step5")->tooltip_text(), "Tier 5 · Trail Sweeper · Earned");
}

TEST_F(AchievementsScreenTest, OneFamilyIsOpenAtATime) {
    // One tower earns exactly the first tier, which gives the opened family an earned, a next and
    // a locked row to check.
    honours().add_stat("towers_built", 1);
    AchievementsScreen& hall = open();
    // Finds the card by its stat on every call, so no card pointer is carried from one toggle to
    // the next.
    auto toggle = [&](const char* stat) {
        engine::Control* card = hall.family_card(stat);
        ASSERT_NE(card, nullptr) << stat;
        card->find<engine::Button>("TierToggle")->pressed.emit();
    };
    toggle("waves_completed");
    // An open family switches the grid from two columns to one; closing it brings the second
    // column back.
    EXPECT_EQ(hall.grid().columns(), 1);
    EXPECT_EQ(hall.family_card("waves_completed")->find<engine::Button>("TierToggle")->text(), "HIDE TIERS  −");

    toggle("towers_built");
    EXPECT_EQ(hall.open_family(), "towers_built");
    EXPECT_EQ(hall.grid().columns(), 1);
    // The rows of the family that was open are gone from the tree, not merely hidden.
    EXPECT_EQ(hall.family_card("waves_completed")->find<engine::Control>("TierRows"), nullptr);
    engine::Control* architect = hall.family_card("towers_built");
    ASSERT_NE(architect->find<engine::Control>("TierRows"), nullptr);
    EXPECT_EQ(architect->find<engine::Control>("TierRows")->child_count(), 32u);
    // The scroll position depends on the new card's layout, so frames pass before it is read.
    frames(2);
    // A card near the end of the list cannot reach the top, so the expected offset is capped at
    // the largest scroll.
    EXPECT_NEAR(hall.list().scroll().y, std::min(architect->position().y, hall.list().max_scroll().y), 0.5)
        << "the opened card is scrolled to the top";
    EXPECT_GT(hall.list().scroll().y, 0);
    // Its rows: the first earned, the second next, the rest locked, each with its meter.
    auto* rows = architect->find<engine::Control>("TierRows");
    auto* earned = architect->find<engine::Control>("Honor_foundation_stone");
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(text_in(*earned, "State"), "TIER 01 · EARNED");
    EXPECT_EQ(text_in(*earned, "Mark"), "◆");
    auto* second = dynamic_cast<engine::Control*>(rows->child(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(text_in(*second, "State"), "TIER 02 · UP NEXT");
    EXPECT_EQ(text_in(*second, "Mark"), "◇");
    EXPECT_EQ(text_in(*dynamic_cast<engine::Control*>(rows->child(2)), "State"), "TIER 03 · LOCKED");
    EXPECT_NE(second->find<engine::Control>("Meter"), nullptr);

    toggle("towers_built");
    EXPECT_TRUE(hall.open_family().empty());
    EXPECT_EQ(hall.grid().columns(), 2);

    toggle("gold_earned");
    // Besides closing the family, the press takes the list back to its top.
    hall.filter_tab(Filter::All)->pressed.emit();
    EXPECT_TRUE(hall.open_family().empty()) << "a filter press closes the open family";
    EXPECT_EQ(hall.list().scroll().y, 0);
}

TEST_F(AchievementsScreenTest, TheTitlesCatalogueReadsNothingOfTheProfileAndLastsOneOpening) {
    // Honours are earned first on purpose: on an empty profile, a catalogue that did read the
    // profile would look the same.
    earn_seven();
    AchievementsScreen& catalogue = open(true);
    EXPECT_TRUE(catalogue.catalogue_only());
    ASSERT_NE(catalogue.catalogue_label(), nullptr);
    EXPECT_EQ(catalogue.catalogue_label()->text(), "205 HONORS  ·  8 PATHS");
    // The catalogue does not build the milestones, filters, reward text or summary, and their
    // accessors give null. Code that handles both modes must check before using them.
    EXPECT_EQ(catalogue.milestone_track(), nullptr);
    EXPECT_EQ(catalogue.filter_tab(Filter::All), nullptr);
    EXPECT_EQ(catalogue.reward_label(), nullptr);
    EXPECT_EQ(catalogue.summary_label(), nullptr);
    // Without the milestones and filters above it, the list starts higher but ends at the same
    // line: 280 + 660 = 940 here, and 490 + 450 = 940 in the full hall.
    EXPECT_EQ(catalogue.list().position().y, 280);
    EXPECT_EQ(catalogue.list().size().y, 660);
    EXPECT_EQ(catalogue.content().find<engine::Label>("Subtitle")->text(),
              "Every honor in Gloamride. Earn them on your own march.");

    engine::Control* slayer = catalogue.family_card("enemies_killed");
    ASSERT_NE(slayer, nullptr);
    EXPECT_EQ(text_in(*slayer, "Tiers"), "40 TIERS");
    EXPECT_EQ(text_in(*slayer, "Span"), "First Blood  →  Peace Through Valor");
    EXPECT_EQ(slayer->find<engine::Control>("Featured"), nullptr);
    EXPECT_EQ(slayer->find<engine::Control>("Meter"), nullptr);
    EXPECT_EQ(slayer->find<engine::Control>("Step1")->tooltip_text(), "Tier 1 · First Blood") << "no state";
    // Families still open in the catalogue. The card is fetched again after the toggle before its
    // rows are searched.
    slayer->find<engine::Button>("TierToggle")->pressed.emit();
    slayer = catalogue.family_card("enemies_killed");
    auto* first = slayer->find<engine::Control>("Honor_first_blood");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text_in(*first, "State"), "TIER 01");
    EXPECT_EQ(text_in(*first, "Mark"), "◇") << "earned on the profile, but the catalogue does not read it";
    EXPECT_EQ(first->find<engine::Control>("Meter"), nullptr);

    // An unlock while the catalogue shows changes nothing in it (nothing is connected).
    honours().add_stat("tales_heard", 1);
    frames(1);
    // The same card object is still in place, which shows that the grid was not rebuilt.
    EXPECT_EQ(catalogue.family_card("enemies_killed"), slayer);

    // Back goes to the screen named at opening: the title from the catalogue, the camp from the
    // full hall below.
    catalogue.back_button().pressed.emit();
    frames(1);
    EXPECT_EQ(screens().current_name(), "main_menu");

    AchievementsScreen& hall = open();
    EXPECT_FALSE(hall.catalogue_only()) << "the next opening, from the camp, is the full hall";
    EXPECT_NE(hall.milestone_track(), nullptr);
    EXPECT_EQ(hall.list().position().y, 490);
    EXPECT_EQ(hall.list().size().y, 450);
    hall.back_button().pressed.emit();
    frames(1);
    EXPECT_EQ(screens().current_name(), "home_base");
}

TEST_F(AchievementsScreenTest, OverTheBattleBackAsksTheBattleAndChangesNoScreen) {
    // The overlay is placed over a running scene, so this plain control acts as the battle and
    // must still be current at the end.
    tree.set_current_scene(std::make_unique<engine::Control>("Battle"));
    frames(1);
    BattleOverlayScreen overlay = make_honors_overlay(screens().context());
    ASSERT_TRUE(overlay);
    // Taken while the overlay still owns the root. The later move hands over ownership but leaves
    // the object where it is, so the reference stays good.
    auto& hall = dynamic_cast<AchievementsScreen&>(*overlay.root);
    int asked = 0;
    // As an overlay, the hall reports the back press through this signal and leaves the closing to
    // whoever listens.
    overlay.back_requested->connect([&asked] { ++asked; });
    engine::Node& battle = *tree.current_scene();
    // The battle node owns the hall from here on.
    battle.add_child_node(std::move(overlay.root));
    frames(2);
    hall.back_button().pressed.emit();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(screens().change_pending()) << "the battle closes the overlay; no screen changes";
    // A further frame gives a screen change the chance to happen, so the last check would catch
    // one.
    frames(1);
    EXPECT_EQ(tree.current_scene(), &battle);
}

}  // namespace
