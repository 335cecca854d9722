// The Hall of Honors in a real window (run under xvfb-run), worked by real input: opened from
// the camp's dock, its filter tabs and tier toggles clicked, its list and milestone track
// scrolled by the wheel, milestone 1 claimed by a click, and Back to the camp, whose badge is
// gone; over a paused battle it opens from the pause menu and Esc closes it. With
// GLOAMRIDE_HONORS_SCREENSHOTS_OUT set to a folder the pictures are kept there (docs/honors.png
// and docs/honors_catalogue.png are made this way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/battle_ui/battle_menu.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/achievements_screen.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/shop_manager.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"

using namespace game;
using engine::Vec2;

namespace {

class AchievementsWindowTest : public test_support::GameWindowTest {
protected:
    std::filesystem::path shot(const char* name) {
        std::filesystem::path dir = std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots";
        if (const char* kept = std::getenv("GLOAMRIDE_HONORS_SCREENSHOTS_OUT")) dir = kept;
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    // One notch of the wheel over a point (negative: towards the player, scrolling down).
    void wheel(Vec2 at, int notches) {
        move_pointer(at);
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = notches;
        ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ev.wheel.mouseX = static_cast<Sint32>(at.x);
        ev.wheel.mouseY = static_cast<Sint32>(at.y);
        SDL_PushEvent(&ev);
        frames(1);
    }
    // Some honours of a profile part-way through the campaign: 7 of them, nothing claimed.
    void earn_seven() {
        AchievementManager& honours = services().achievements();
        honours.add_stat("enemies_killed", 30);  // First Blood to Trail Sweeper
        honours.add_stat("levels_completed", 1);
        honours.add_stat("towers_built", 1);
    }
    void close_tips() {
        while (services().tutorials().dismiss_active("got_it")) frames(2);
    }
    HomeBase* open_camp() {
        for (int stage = 1; stage <= 50; ++stage) services().levels().mark_stage_tutorial_seen(stage);
        EXPECT_TRUE(services().screens().open(HomeBase::NAME).accepted());
        HomeBase* camp = wait_for_screen<HomeBase>();
        frames(30);
        close_tips();
        return camp;
    }
};

TEST_F(AchievementsWindowTest, FromTheCampAPlayerBrowsesTheFamiliesClaimsAMilestoneAndGoesBack) {
    earn_seven();
    ASSERT_EQ(services().achievements().unlocked_count(), 7);
    HomeBase* camp = open_camp();
    ASSERT_NE(camp, nullptr);
    auto* badge = camp->find<engine::Control>("AchievementRewardBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->is_visible_in_tree()) << "one milestone waits to be claimed";

    key(SDLK_5);  // the dock's key for the hall
    AchievementsScreen* hall = wait_for_screen<AchievementsScreen>();
    ASSERT_NE(hall, nullptr);
    frames(3);
    EXPECT_FALSE(hall->catalogue_only());
    close_tips();

    // Switch families: EARNED keeps the three begun, IN PROGRESS all eight, each from the top.
    click(centre_of(*hall->filter_tab(honors::Filter::Earned)));
    frames(2);
    EXPECT_EQ(hall->filter(), honors::Filter::Earned);
    EXPECT_EQ(hall->grid().child_count(), 3u);
    EXPECT_TRUE(hall->filter_tab(honors::Filter::Earned)->is_pressed());
    EXPECT_FALSE(hall->filter_tab(honors::Filter::All)->is_pressed());
    click(centre_of(*hall->filter_tab(honors::Filter::All)));
    frames(2);
    EXPECT_EQ(hall->grid().child_count(), 8u);

    // The wheel over the list scrolls it.
    const Vec2 over_list = hall->list().global_rect().center();
    wheel(over_list, -2);
    EXPECT_GT(hall->list().scroll().y, 0) << "the wheel scrolls the honours";
    wheel(over_list, 4);
    EXPECT_EQ(hall->list().scroll().y, 0);

    // Open the slayer's tiers: one column, that card at the top.
    engine::Control* slayer = hall->family_card("enemies_killed");
    ASSERT_NE(slayer, nullptr);
    click(centre_of(*slayer->find<engine::Button>("TierToggle")));
    frames(3);
    EXPECT_EQ(hall->open_family(), "enemies_killed");
    EXPECT_EQ(hall->grid().columns(), 1);
    slayer = hall->family_card("enemies_killed");
    ASSERT_NE(slayer, nullptr);
    ASSERT_NE(slayer->find<engine::Control>("Honor_first_blood"), nullptr);
    ASSERT_TRUE(screenshot(shot("honors.png")));
    const double at_card = hall->list().scroll().y;
    wheel(over_list, -3);
    EXPECT_GT(hall->list().scroll().y, at_card) << "down the open family's tiers";

    // The milestone track rolls sideways under the wheel, and back.
    engine::ScrollContainer* track = hall->milestone_track();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->scroll().x, 0) << "the first unclaimed milestone is the first";
    wheel(track->global_rect().center(), -3);
    EXPECT_GT(track->scroll().x, 0);
    wheel(track->global_rect().center(), 6);
    EXPECT_EQ(track->scroll().x, 0);

    // Claim milestone 1 by a click.
    engine::Button* first = hall->milestone_button(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->disabled());
    const long long before = services().shop().diamonds();
    close_tips();
    click(centre_of(*first));
    frames(2);
    EXPECT_EQ(services().shop().diamonds(), before + 25);
    EXPECT_TRUE(services().shop().is_achievement_reward_claimed(1));
    EXPECT_TRUE(first->disabled());
    EXPECT_EQ(hall->milestone_caption(1), "5 HONORS\n✓ CLAIMED\nCOLLECTED");
    EXPECT_EQ(hall->reward_label()->text(),
              "+25 diamonds collected!\nWallet: " + std::to_string(before + 25) + " diamonds");

    // Back to the camp, whose badge has gone.
    close_tips();
    click(centre_of(hall->back_button()));
    camp = wait_for_screen<HomeBase>();
    ASSERT_NE(camp, nullptr) << "Back leads to the camp map";
    frames(5);
    badge = camp->find<engine::Control>("AchievementRewardBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->is_visible_in_tree());
}

TEST_F(AchievementsWindowTest, TheTitlesPlaqueOpensTheCatalogue) {
    ASSERT_TRUE(services()
                    .screens()
                    .open(AchievementsScreen::NAME, {.return_to = "main_menu", .catalogue_only = true})
                    .accepted());
    AchievementsScreen* hall = wait_for_screen<AchievementsScreen>();
    ASSERT_NE(hall, nullptr);
    frames(3);
    ASSERT_TRUE(hall->catalogue_only());
    engine::Control* keeper = hall->family_card("gold_earned");
    ASSERT_NE(keeper, nullptr);
    click(centre_of(*keeper->find<engine::Button>("TierToggle")));
    frames(3);
    EXPECT_EQ(hall->open_family(), "gold_earned");
    ASSERT_TRUE(screenshot(shot("honors_catalogue.png")));
    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(services().screens().current_name(), "main_menu") << "the catalogue goes back to the title";
}

TEST_F(AchievementsWindowTest, OverAPausedBattleThePauseMenuOpensTheHallAndEscClosesIt) {
    services().levels().mark_stage_tutorial_seen(2);
    ASSERT_TRUE(services().screens().change_to_scene("scenes/levels/stage_2").accepted());
    StageScreen* level = wait_for_screen<StageScreen>();
    ASSERT_NE(level, nullptr);
    frames(5);
    close_tips();
    auto* menu = dynamic_cast<BattleMenu*>(level->battle_menu());
    ASSERT_NE(menu, nullptr);
    click(centre_of(*menu->menu_button()));
    frames(2);
    ASSERT_TRUE(menu->is_open());
    auto* entry = menu->find<engine::Button>("AchievementsButton");
    ASSERT_NE(entry, nullptr);
    frames(20);
    click(centre_of(*entry));
    frames(3);
    auto* hall = level->find<AchievementsScreen>("achievements");
    ASSERT_NE(hall, nullptr) << "the hall stands over the battle";
    EXPECT_TRUE(hall->is_visible_in_tree());
    EXPECT_EQ(screen(), level) << "no change of screen";
    EXPECT_TRUE(tree.paused());

    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(level->find<AchievementsScreen>("achievements"), nullptr);
    EXPECT_EQ(screen(), level);
    EXPECT_TRUE(menu->is_open()) << "the pause menu comes back";
    ASSERT_NE(gui->focus_owner(), nullptr);
    EXPECT_EQ(gui->focus_owner()->name(), "AchievementsButton");
}

}  // namespace
