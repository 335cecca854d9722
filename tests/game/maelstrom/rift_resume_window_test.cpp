// A saved descent as a player meets it, in a real window: towers built with the mouse in the
// break after the first wave, the descent left from the pause menu, and the camp's Maelstrom
// panel opening it again with the towers on their plots and the shards in the purse. Set
// GLOAMRIDE_BATTLE_PICTURES_DIR to a folder to keep the resumed descent's picture there.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/battle_ui/battle_menu.h"
#include "game/maelstrom/resume_notice.h"
#include "game/maelstrom/rift_window.h"

using namespace game;
using rift_test::RiftWindowTest;

namespace {

TEST_F(RiftWindowTest, TowersBuiltInABreakAreBackWhenTheCampOpensTheDescentAgain) {
    RiftScreen* descent = open_descent();
    ASSERT_NE(descent, nullptr);
    key(SDLK_SPACE);
    frames(2);
    ASSERT_TRUE(descent->battle().state().wave_in_progress);
    // The first wave is cleared; the descent now has a file to keep.
    for (int i = 0; i < 60 * 120 && descent->battle().state().wave_in_progress; ++i) {
        for (engine::Node2D* enemy : descent->battle().enemies()) static_cast<BasicEnemy*>(enemy)->take_damage(1e12);
        frames(1);
    }
    ASSERT_FALSE(descent->battle().state().wave_in_progress);
    ASSERT_EQ(descent->battle().state().wave_index, 1);

    const std::vector<std::size_t> top_down = plots_top_down(*descent);
    const std::size_t first = top_down[1];
    const std::size_t second = top_down[top_down.size() - 2];
    build(*descent, first, 2);
    build(*descent, second, 1);
    ASSERT_EQ(descent->battle().tower_plots().size(), 2u);
    const int shards = descent->battle().gold();
    const int lives = descent->battle().state().lives;

    // The pause menu, its way back to the map, and the question's yes.
    auto* menu = dynamic_cast<BattleMenu*>(descent->battle_menu());
    ASSERT_NE(menu, nullptr);
    click(centre_of(*menu->menu_button()));
    frames(5);
    ASSERT_TRUE(menu->is_open());
    auto* back = menu->column()->find<engine::Button>("BackToMapButton");
    ASSERT_NE(back, nullptr);
    click(centre_of(*back));
    frames(5);
    ASSERT_TRUE(menu->question_shown());
    auto* leave = menu->confirmation()->find<engine::Button>("LeaveButton");
    ASSERT_NE(leave, nullptr);
    click(centre_of(*leave));
    HomeBase* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr) << "leaving reaches the camp map";
    frames(30);
    while (services().tutorials().dismiss_active("got_it")) frames(2);

    RiftScreen* resumed = enter_from(*map);
    ASSERT_NE(resumed, nullptr);
    ASSERT_NE(resumed, descent);
    EXPECT_EQ(resumed->battle().state().wave_index, 1);
    EXPECT_EQ(resumed->battle().gold(), shards) << "the shards are back";
    EXPECT_EQ(resumed->battle().state().lives, lives) << "a break save costs no life";
    ASSERT_EQ(resumed->battle().tower_plots().size(), 2u);
    ASSERT_NE(tower_on(*resumed, first), nullptr);
    EXPECT_EQ(tower_on(*resumed, first)->tower_id, "cannon_tower");
    ASSERT_NE(tower_on(*resumed, second), nullptr);
    EXPECT_EQ(tower_on(*resumed, second)->tower_id, "frost_tower");
    auto* notice = resumed->hud_layer()->find<ResumeNotice>(ResumeNotice::NAME);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->find<engine::Label>("Heading")->text(), "DESCENT RESUMED  \u00b7  WAVE 02");
    frames(30);
    keep("maelstrom_resumed.png", "GLOAMRIDE_BATTLE_PICTURES_DIR");

    // A click on a restored tower opens its card, as on any built tower.
    click(on_screen(*tower_on(*resumed, first)));
    frames(10);
    EXPECT_EQ(resumed->selected_tower(), tower_on(*resumed, first));
}

}  // namespace
