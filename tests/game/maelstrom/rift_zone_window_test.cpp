// The camp's Maelstrom panel as a player meets it, in a real window: the map scrolled east to the
// panel by its zone arrow, the dock folding itself away there, a saved descent under a tide with five tidemarks
// (kept as docs/maelstrom_panel.png when GLOAMRIDE_BATTLE_PICTURES_DIR names a folder), the
// descent abandoned with two clicks, and a new one entered with the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/label.h"
#include "game/data/rift_tide_calendar.h"
#include "game/maelstrom/rift_tidemarks.h"
#include "game/maelstrom/rift_window.h"

using namespace game;
using rift_test::RiftWindowTest;

namespace {

TEST_F(RiftWindowTest, ThePanelAbandonsASavedDescentByTwoClicksAndEntersANewOneByKey) {
    LevelManager& levels = services().levels();
    for (int stage = 1; stage <= LevelManager::FINAL_LEVEL; ++stage) {
        levels.mark_stage_tutorial_seen(stage);
        levels.complete_level(stage, 3);
    }
    levels.rift_best_wave = 52;
    levels.rift_tide_best = {{"1", 18}, {"2", 34}, {"3", 27}, {"4", 52}, {"5", 41}};
    // The fifth tide runs, twelve days from its end.
    rift_tide::Calendar& tides = services().tides();
    tides.set_start(1'700'000'000);
    const double end = static_cast<double>(tides.ends_at(5));
    tides.set_clock([end] { return end - 11.5 * 86400.0; });
    ASSERT_EQ(tides.current_number(), 5);
    const std::filesystem::path file = user.path() / "rift_run.json";
    std::ofstream(file) << R"({"version": 3, "wave": 23, "lives": 7, "wave_started": true})";

    ASSERT_TRUE(services().screens().open("home_base").accepted());
    HomeBase* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr);
    frames(30);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    RiftZone* panel = scroll_to_panel(*map);
    ASSERT_NE(panel, nullptr) << "the zone arrow reaches the panel";
    expect_dock_folded(*map);
    // A step west brings the dock back as it was; the step east folds it again.
    auto* previous = map->find<engine::Button>("PreviousZone");
    ASSERT_NE(previous, nullptr);
    click(centre_of(*previous));
    frames(60);
    EXPECT_TRUE(map->dock_shown());
    ASSERT_EQ(scroll_to_panel(*map), panel);
    expect_dock_folded(*map);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    frames(20);
    EXPECT_EQ(panel->best_label()->text(), "Saved descent: wave 24 restarts  \u00b7  6 lives  \u00b7  deepest 52");
    EXPECT_EQ(panel->tide_label()->text(), "TIDE V  \u00b7  THE TIDE OF ASH  \u00b7  12 DAYS LEFT");
    ASSERT_TRUE(panel->gauge()->is_visible_in_tree());
    EXPECT_EQ(panel->gauge()->layout().marks.size(), 5u);
    keep("maelstrom_panel.png", "GLOAMRIDE_BATTLE_PICTURES_DIR");
    EXPECT_TRUE(panel->vortex_material()->has_own("backdrop")) << "the void drawn";

    engine::Button& abandon = *panel->abandon_button();
    ASSERT_TRUE(abandon.is_visible_in_tree());
    click(centre_of(abandon));
    frames(2);
    EXPECT_EQ(abandon.text(), "Press again to abandon it");
    EXPECT_TRUE(std::filesystem::exists(file)) << "one click only arms it";
    click(centre_of(abandon));
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(abandon.is_visible_in_tree());
    ASSERT_TRUE(panel->enter_button()->has_focus());
    EXPECT_EQ(panel->enter_button()->text(), "ENTER THE RIFT");

    key(SDLK_RETURN);
    RiftScreen* descent = wait_for_screen<RiftScreen>();
    ASSERT_NE(descent, nullptr) << "the entrance opens the Maelstrom";
    frames(10);
    EXPECT_EQ(descent->wave_label()->text(), "Wave 01") << "a new descent";
    EXPECT_EQ(descent->battle().state().wave_index, 0);
}

}  // namespace
