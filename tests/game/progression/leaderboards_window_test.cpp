// The Hall of Legends in a real window (run under xvfb-run), worked by real input: opened from
// the camp's dock, its tabs, a rail board and the scopes clicked, a player's card opened from
// their row and its tab switched, then Esc twice: the card closes, then the camp comes back.
// Over a paused battle the pause menu opens it and Esc returns to the menu. With
// GLOAMRIDE_LEGENDS_SCREENSHOTS_OUT set to a folder the pictures are kept there
// (docs/rankings.png and docs/rankings_card.png are made this way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle_ui/battle_menu.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/leaderboard_player.h"
#include "game/progression/leaderboards_screen.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class LeaderboardsWindowTest : public test_support::GameWindowTest {
protected:
    std::filesystem::path shot(const char* name) {
        std::filesystem::path dir = std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots";
        if (const char* kept = std::getenv("GLOAMRIDE_LEGENDS_SCREENSHOTS_OUT")) dir = kept;
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    void close_tips() {
        while (services().tutorials().dismiss_active("got_it")) frames(2);
    }
    LeaderboardManager& boards() { return *services().screens().context().leaderboards.get(); }
    // A page of the world's ranking as the Steam link hands it over.
    void answer_with_rows(const LeaderboardsScreen& hall) {
        const std::vector<RankingRow> rows{
            {.rank = 1, .score = 1'284'310, .name = "Morrigan Vale", .id = 76561198000000011ull},
            {.rank = 2, .score = 1'002'775, .name = "[b]Ashwarden[/b]", .id = 76561198000000012ull},
            {.rank = 3, .score = 874'120, .name = "Tester", .you = true, .id = 76561198000000014ull},
            {.rank = 4, .score = 640'004, .name = "Tamsin of the Fen", .id = 76561198000000013ull},
            {.rank = 5, .score = 512'900, .name = "Brannoc", .id = 76561198000000015ull},
            {.rank = 1000, .score = 1'000, .name = "A Wanderer", .id = 0},
        };
        boards().board_loaded.emit(hall.selected_board(), hall.selected_tab(), hall.selected_scope(), rows, "");
        frames(2);
    }
};

TEST_F(LeaderboardsWindowTest, FromTheCampAPlayerBrowsesTheRankingsInspectsAPlayerAndGoesBack) {
    for (int stage = 1; stage <= 50; ++stage) services().levels().mark_stage_tutorial_seen(stage);
    ASSERT_TRUE(services().screens().open(HomeBase::NAME).accepted());
    HomeBase* camp = wait_for_screen<HomeBase>();
    ASSERT_NE(camp, nullptr);
    frames(30);
    close_tips();
    auto* dock = camp->find<engine::Button>("RankingsButton");
    ASSERT_NE(dock, nullptr);
    click(centre_of(*dock));
    LeaderboardsScreen* hall = wait_for_screen<LeaderboardsScreen>();
    ASSERT_NE(hall, nullptr);
    frames(3);
    close_tips();
    EXPECT_EQ(hall->selected_tab(), "normal");
    EXPECT_EQ(hall->back_button().text(), "Back to Map");

    // A tab, a board of the Maelstrom from a campaign tab, and a scope, all by click.
    click(centre_of(*hall->tab_button("hard")));
    frames(2);
    EXPECT_EQ(hall->selected_tab(), "hard");
    EXPECT_TRUE(hall->tab_button("hard")->is_pressed());
    click(centre_of(*hall->rail_button("bosses")));
    frames(2);
    EXPECT_EQ(hall->selected_board(), "bosses");
    click(centre_of(*hall->tab_button("maelstrom")));
    frames(2);
    EXPECT_EQ(hall->selected_board(), "depth");
    EXPECT_FALSE(hall->rail_button("kills")->visible());
    click(centre_of(*hall->tab_button("normal")));
    frames(2);
    EXPECT_EQ(hall->selected_board(), "kills");
    click(centre_of(*hall->scope_button(1)));
    frames(2);
    EXPECT_EQ(hall->selected_scope(), 1);
    click(centre_of(*hall->scope_button(0)));
    frames(2);
    EXPECT_EQ(hall->selected_scope(), 0);

    answer_with_rows(*hall);
    ASSERT_EQ(hall->rows().child_count(), 6u);
    frames(2);
    ASSERT_TRUE(screenshot(shot("rankings.png")));

    // Inspect the second player by a click on their name.
    auto* inspect = hall->rows().child(1)->find<engine::Button>("InspectPlayer");
    ASSERT_NE(inspect, nullptr);
    click(centre_of(*inspect));
    frames(3);
    LeaderboardPlayer* card = hall->player_card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title_label().text(), "[b]Ashwarden[/b]");
    EXPECT_FALSE(hall->page().visible());
    click(centre_of(*card->tab_button("maelstrom")));
    frames(3);
    EXPECT_EQ(card->tab(), "maelstrom");
    const auto id = static_cast<std::int64_t>(card->player_id());
    boards().player_stat_loaded.emit(card->request_id(), id, "maelstrom", "depth",
                                     PlayerStat{.rank = 1000, .score = 87}, "");
    boards().player_stat_loaded.emit(card->request_id(), id, "maelstrom", "run_kills", std::nullopt, "Not ranked");
    frames(2);
    EXPECT_EQ(card->value_label("depth")->text(), "87   ·   Rank #1,000");
    ASSERT_TRUE(screenshot(shot("rankings_card.png")));

    // Esc closes the card; the page is back with the board's rail button focused.
    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(hall->player_card(), nullptr);
    EXPECT_TRUE(hall->page().visible());
    EXPECT_EQ(screen(), hall);
    ASSERT_NE(gui->focus_owner(), nullptr);
    EXPECT_EQ(gui->focus_owner(), hall->rail_button("kills"));

    // Esc again: the camp map.
    key(SDLK_ESCAPE);
    EXPECT_NE(wait_for_screen<HomeBase>(), nullptr) << "Esc leaves for the camp map";
}

TEST_F(LeaderboardsWindowTest, OverAPausedBattleEscReturnsToThePauseMenu) {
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
    auto* entry = menu->find<engine::Button>("RankingsButton");
    ASSERT_NE(entry, nullptr);
    frames(20);
    click(centre_of(*entry));
    frames(3);
    auto* hall = level->find<LeaderboardsScreen>("leaderboards");
    ASSERT_NE(hall, nullptr) << "the rankings stand over the battle";
    EXPECT_EQ(hall->back_button().text(), "Back");
    EXPECT_TRUE(tree.paused());

    hall->open_player(76561198000000011ull, "Morrigan Vale");
    frames(2);
    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(hall->player_card(), nullptr) << "the card closes first";
    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(level->find<LeaderboardsScreen>("leaderboards"), nullptr);
    EXPECT_EQ(screen(), level);
    EXPECT_TRUE(menu->is_open()) << "the pause menu comes back";
    ASSERT_NE(gui->focus_owner(), nullptr);
    EXPECT_EQ(gui->focus_owner()->name(), "RankingsButton");
}

}  // namespace
