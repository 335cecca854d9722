// A stage reached from the camp map in a real window, through the pointer: the Start Wave
// button's tooltip goes with the button when the wave it offered starts.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class StageWindowTest : public test_support::GameWindowTest {
protected:
    // Stage 2, opened from the camp map by a click, its tips dismissed.
    StageScreen* open_stage_two();
};

StageScreen* StageWindowTest::open_stage_two() {
    LevelManager& levels = services().levels();
    for (int stage : {1, 2}) levels.mark_stage_tutorial_seen(stage);
    levels.complete_level(1, 3);
    if (!services().screens().open("home_base").accepted()) return nullptr;
    HomeBase* map = wait_for_screen<HomeBase>();
    EXPECT_NE(map, nullptr);
    if (!map) return nullptr;
    frames(30);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    click(centre_of(*map->stage_button(2)));
    StageScreen* level = wait_for_screen<StageScreen>();
    if (!level) return nullptr;
    frames(10);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    return level;
}

TEST_F(StageWindowTest, TheStartWaveTooltipGoesWhenItsWaveStarts) {
    StageScreen* level = open_stage_two();
    ASSERT_NE(level, nullptr);

    auto* start = level->hud_layer()->find<engine::Button>("StartWaveButton", false);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->is_visible_in_tree());
    move_pointer(centre_of(*start));
    frames(45);  // resting on the button
    ASSERT_TRUE(gui->tooltip_visible());
    EXPECT_TRUE(gui->tooltip_text().starts_with("Start wave 1")) << gui->tooltip_text();

    click(centre_of(*start));
    frames(45);  // the wave runs; the pointer rests where the button was
    EXPECT_FALSE(start->visible()) << "the button goes while its wave runs";
    EXPECT_FALSE(gui->tooltip_visible()) << gui->tooltip_text();
    EXPECT_FALSE(gui->tooltip_panel().is_visible_in_tree());
}

}  // namespace
