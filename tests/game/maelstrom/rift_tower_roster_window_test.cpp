// The tower roster and the pickups in a real window (run under xvfb-run), by mouse alone: towers
// built on their plots, PICK A GROUP pressed and two towers clicked on the battlefield, the group
// surged with its button, the roster dragged by its header and folded by HIDE and unfolded by a tap
// on its tab, a shard cache clicked and a wisp run down an arm. Set GLOAMRIDE_ROSTER_PICTURES_DIR
// to a folder to keep the pictures there (docs/ for docs/rift_tower_roster.png and
// docs/rift_pickups.png).
#include <gtest/gtest.h>

#include "game/battle/basic_tower.h"
#include "game/kit/panel_mover.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/rift_shard_cache.h"
#include "game/maelstrom/rift_tower_roster.h"
#include "game/maelstrom/rift_wisp.h"
#include "game/services/screen_switcher.h"
#include "game/support/battle_window.h"

using namespace game;

namespace {

class RiftTowerRosterWindowTest : public test_support::BattleWindowTest {
protected:
    RiftScreen* open_descent() {
        if (!services().screens().change_to_scene(RIFT_SCENE).accepted()) return nullptr;
        RiftScreen* level = wait_for_screen<RiftScreen>();
        if (!level) return nullptr;
        frames(10);
        while (services().tutorials().dismiss_active("got_it")) frames(2);
        return level;
    }
    void dismiss_tips() {
        while (services().tutorials().dismiss_active("got_it")) frames(2);
    }
    engine::Vec2 on_roster(const TowerRoster& roster, engine::Vec2 local) const { return on_screen(roster, local); }
    // A press, a move in steps and a release, as a hand drags.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        window_play::push_motion(from);
        frames(1);
        window_play::push_button(from, true);
        frames(1);
        for (int step = 1; step <= 10; ++step) {
            window_play::push_motion(from + (to - from) * (step / 10.0));
            frames(1);
        }
        window_play::push_button(to, false);
        frames(2);
    }
};

TEST_F(RiftTowerRosterWindowTest, PickTwoSurgeThemDragAndFoldTheRosterAndClickACache) {
    RiftScreen* level = open_descent();
    ASSERT_NE(level, nullptr);
    TowerRoster* roster = level->tower_roster();
    ASSERT_NE(roster, nullptr);
    EXPECT_FALSE(roster->visible());

    // Five towers on the plots left of the roster, built with the mouse.
    level->battle().add_gold(5000);
    std::vector<std::size_t> open;
    for (std::size_t i : plots_top_down(*level))
        if (on_screen(plot(*level, i)).x < 1350 && open.size() < 5) open.push_back(i);
    ASSERT_EQ(open.size(), 5u);
    for (std::size_t k = 0; k < open.size(); ++k) {
        build(*level, open[k], static_cast<int>(k % 4));
        dismiss_tips();
    }
    frames(3);
    ASSERT_TRUE(roster->visible());
    EXPECT_EQ(roster->towers().size(), 5u);
    // It stands at its default spot: 24 from the right edge, 140 from the top.
    EXPECT_NEAR(on_roster(*roster, {roster->size().x, 0}).x, 1920 - 24, 1.0);
    EXPECT_NEAR(on_roster(*roster, {}).y, 140, 1.0);

    // PICK A GROUP, then two towers clicked where they stand.
    click(on_roster(*roster, roster->layout().pick.center()));
    frames(2);
    ASSERT_TRUE(roster->picking());
    BasicTower* first = tower_on(*level, open[0]);
    BasicTower* second = tower_on(*level, open[2]);
    click(on_screen(*first));
    frames(2);
    click(on_screen(*second));
    frames(2);
    EXPECT_EQ(roster->picked_towers(), (std::vector<BasicTower*>{first, second}));
    EXPECT_FALSE(level->tower_stats_panel()->visible()) << "picking opens no card";
    EXPECT_TRUE(first->is_selected && second->is_selected);
    click(on_roster(*roster, roster->layout().pick.center()));
    frames(2);
    EXPECT_FALSE(roster->picking());
    EXPECT_FALSE(first->is_selected) << "DONE takes the rings off";

    // SURGE GROUP overcharges the two and no other tower.
    ASSERT_EQ(roster->surge_text(), "SURGE GROUP  (2)");
    click(on_roster(*roster, roster->layout().surge.center()));
    frames(2);
    EXPECT_GT(first->overcharge_left, 0.0);
    EXPECT_GT(second->overcharge_left, 0.0);
    for (std::size_t k : {1u, 3u, 4u}) EXPECT_EQ(tower_on(*level, open[k])->overcharge_left, 0.0);

    // The picture: the group, two AUTO marks and every bar state (overcharged, cooling, ready, short).
    BasicTower* cooling = tower_on(*level, open[1]);
    BasicTower* ready = tower_on(*level, open[3]);
    BasicTower* poor = tower_on(*level, open[4]);
    cooling->overcharge_down_left = 3.0;
    level->battle().add_gold(5000);
    for (int rank = 0; rank < 3; ++rank) level->battle().upgrade(*poor);
    level->battle().upgrade(*cooling);
    ready->auto_overcharge = true;
    first->auto_overcharge = true;
    second->auto_overcharge = true;
    const int ready_price = RiftRules::overcharge_price(level->battle(), *ready);
    const int poor_price = RiftRules::overcharge_price(level->battle(), *poor);
    ASSERT_LT(ready_price, poor_price) << "the fifth tower costs more to overcharge";
    level->battle().add_gold(ready_price - level->battle().gold());
    move_pointer(on_roster(*roster, roster->layout().tile(2).center()));
    frames(60);  // the purse has rolled to its new figure
    EXPECT_EQ(roster->auto_text(), "GROUP AUTO:  ALL ON");
    EXPECT_TRUE(roster->auto_lit());
    EXPECT_EQ(roster->hot(), 2);
    EXPECT_EQ(roster->bar_for(*first).colour, TowerRoster::BAR_OVERCHARGED);
    EXPECT_EQ(roster->bar_for(*cooling).colour, TowerRoster::BAR_COOLING);
    EXPECT_EQ(roster->bar_for(*ready).colour, TowerRoster::BAR_READY);
    EXPECT_EQ(roster->bar_for(*poor).colour, TowerRoster::BAR_POOR);
    keep("rift_tower_roster.png", "GLOAMRIDE_ROSTER_PICTURES_DIR");

    // Dragged by its header 300 px left and 120 down; the spot is kept.
    const engine::Vec2 before = on_roster(*roster, {});
    drag(on_roster(*roster, {40, 20}), on_roster(*roster, {40, 20}) + engine::Vec2{-300, 120});
    EXPECT_NEAR(on_roster(*roster, {}).x, before.x - 300, 1.0);
    EXPECT_NEAR(on_roster(*roster, {}).y, before.y + 120, 1.0);
    EXPECT_TRUE(roster->mover().pinned());
    EXPECT_EQ(roster->picked_towers().size(), 2u) << "a drag is no press";

    // HIDE folds it to its tab; a tap on the tab unfolds it; a drag of the tab moves it folded.
    click(on_roster(*roster, roster->layout().fold.center()));
    frames(2);
    ASSERT_TRUE(roster->collapsed);
    EXPECT_EQ(roster->size(), engine::Vec2(88, 42));
    const engine::Vec2 tab = on_roster(*roster, {44, 21});
    drag(tab, tab + engine::Vec2{0, 200});
    EXPECT_TRUE(roster->collapsed) << "a drag does not unfold";
    EXPECT_NEAR(on_roster(*roster, {44, 21}).y, tab.y + 200, 1.0);
    click(on_roster(*roster, {44, 21}));
    frames(2);
    EXPECT_FALSE(roster->collapsed);
    EXPECT_EQ(roster->size().x, 260) << "five towers in three columns";

    // Folded again for the pickups' picture; the wisp's arm comes from a known seed.
    click(on_roster(*roster, roster->layout().fold.center()));
    frames(2);
    ASSERT_TRUE(roster->collapsed);
    level->rift().rift_rng.set_seed(7);

    // A shard cache clicked on the battlefield pays its shards.
    const int purse = level->battle().gold();
    ShardCache* cache = level->rift().spawn_cache(level->battle(), {760, 520});
    ASSERT_NE(cache, nullptr);
    RiftWisp* wisp = level->rift().spawn_wisp(level->battle());
    ASSERT_NE(wisp, nullptr);
    frames(70);  // grown in, the wisp well down its arm
    EXPECT_GE(wisp->trail().size(), 3u);
    move_pointer({1900, 1000});
    frames(1);
    keep("rift_pickups.png", "GLOAMRIDE_ROSTER_PICTURES_DIR");
    const int value = cache->value();
    EXPECT_EQ(value, 52);
    click(on_screen(*cache));
    frames(2);
    EXPECT_EQ(level->battle().gold(), purse + value);
    EXPECT_TRUE(level->find_first<ShardCache>() == nullptr || level->find_first<ShardCache>()->collected());
}

}  // namespace
