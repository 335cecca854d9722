// The camp map's dock in a real window, pressed with the pointer as a player would.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/camp/camp_dock.h"
#include "game/camp/camp_menu_button.h"
#include "game/camp/home_base.h"
#include "game/data/favour_table.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

// Opens the camp map in a game window and checks its dock and the note about a spent favour, using
// the pointer where a player would. Progress and favours are set through the level manager before
// the map is opened, since the map is expected to show the state it finds then. Each visit goes
// through one helper, and tests use the map pointer it returns, not one from an earlier visit.
class CampDockWindowTest : public test_support::GameWindowTest {
protected:
    // Three frames let the new screen come up before the tutorial is dismissed, and twenty more
    // let it settle. The result is null if another screen is showing, so callers check it first.
    HomeBase* open_map() {
        EXPECT_TRUE(services().screens().change_to_screen(HomeBase::NAME).accepted());
        frames(3);
        services().tutorials().dismiss_active("got_it");
        frames(20);
        return dynamic_cast<HomeBase*>(screen());
    }
};

TEST_F(CampDockWindowTest, RankingsOpensTheLeaderboardsAndComesBackToTheMap) {
    services().levels().complete_level(1, 3);
    HomeBase* map = open_map();
    ASSERT_NE(map, nullptr);
    auto* rankings = map->get_node_as<engine::Control>("CampNavigation/MenuButtons/RankingsButton");
    ASSERT_NE(rankings, nullptr);
    click(centre_of(*rankings));
    frames(3);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->name(), screen_names::LEADERBOARDS);
    // The way back is recorded by the screen switcher; this reads that record and does not press a
    // back button.
    EXPECT_EQ(services().screens().return_of(screen_names::LEADERBOARDS), screen_names::HOME_BASE);
}

TEST_F(CampDockWindowTest, EveryMedallionOfTheDockStandsAtTheSameHeight) {
    HomeBase* map = open_map();
    ASSERT_NE(map, nullptr);
    move_pointer({960, 300});  // over the map, so no medallion is lit
    frames(40);
    ASSERT_TRUE(screenshot(std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "camp_dock.png"));
    // The first entry is the yardstick for the whole row, so a dock moved as a whole still passes.
    const auto* first =
        map->get_node_as<CampMenuButton>("CampNavigation/MenuButtons/" + dock_button_name(DOCK[0].caption));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->badge(), nullptr);
    const double height = first->badge()->global_rect().center().y;
    for (const DockEntry& entry : DOCK) {
        SCOPED_TRACE(entry.caption);
        const auto* button =
            map->get_node_as<CampMenuButton>("CampNavigation/MenuButtons/" + dock_button_name(entry.caption));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->badge(), nullptr);
        // The medallion's centre and the button's top edge are compared separately, so a medallion
        // shifted inside a well-placed button is caught too.
        EXPECT_NEAR(button->badge()->global_rect().center().y, height, 0.5);
        EXPECT_NEAR(button->global_rect().position.y, first->global_rect().position.y, 0.5);
    }
}

TEST_F(CampDockWindowTest, AFavourUsedUpOnABattleIsToldOnTheMapOnce) {
    LevelManager& levels = services().levels();
    levels.complete_level(1, 3);
    levels.carry_favour("old_wardens_trick");
    HomeBase* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->find_node(HomeBase::FAVOUR_NOTE), nullptr) << "a carried favour is not spent yet";

    // The battle's start uses it up, whatever the battle's end; the player comes back to the map.
    levels.consume_favour("rowan_thorn", campfire_data::REST_BATTLES);
    // The note appears only on a fresh visit after the favour was used.
    map = open_map();
    ASSERT_NE(map, nullptr);
    auto* note = map->find<engine::Label>(HomeBase::FAVOUR_NOTE);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(),
              "Old Warden's Trick was used up on your last march, won or lost. Rowan Thorn rests for 3 more battles.");
    EXPECT_TRUE(note->is_visible_in_tree());
    ASSERT_TRUE(screenshot(std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "camp_favour_spent.png"));
    // The reference turns false when the label is freed, whereas the plain pointer must not be
    // touched after that.
    engine::NodeRef<engine::Label> shown(*note);
    // Waits one second longer than the note's own time, counted at 60 frames a second.
    frames(static_cast<int>((HomeBase::FAVOUR_NOTE_SEC + 1.0) * 60));
    EXPECT_FALSE(shown) << "the line goes once read";

    map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->find_node(HomeBase::FAVOUR_NOTE), nullptr) << "told once";
}

}  // namespace
