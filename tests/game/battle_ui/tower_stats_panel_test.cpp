/*
 * Runs the tower card in a live tree with real towers, pressing it through the Gui and listening
 * to the requests it emits. Opening a card fills its model from the tower and the battle's purse,
 * and presses on the model's rectangles become signals, targeting steps, folding or dragging. The
 * tests share one order: build the tower, add the card, open it and wait, then press. Nothing here
 * carries out an upgrade or a sale, so the purse and the tower change just when a test changes
 * them.
 */
#include "game/battle_ui/tower_stats_panel.h"

#include <gtest/gtest.h>

#include "engine/core/timer.h"
#include "engine/geom/overlap_world.h"
#include "game/battle/basic_tower.h"
#include "game/battle/collision_shape.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/support/hud_fixture.h"
#include "game/data/run_modifiers.h"
#include "game/kit/panel_mover.h"
#include "game/kit/ui_settings.h"
#include "support/gui_fixture.h"

using engine::GuiEvent;
using engine::Rect2;
using engine::Vec2;
using game::BasicTower;
using game::battle_ui::TowerCardModel;
using game::battle_ui::TowerStatsPanel;

namespace {

class TowerStatsPanelTest : public hud_test::HudFixture {
protected:
    // Runs after the base constructor has made the level and before any tower is built, since
    // tower() hands out the modifiers made here. With level_number 1, a rank 2 tower reads as
    // capped until stage 6.
    void SetUp() override {
        level->set_meta("level_number", 1);
        level->add_child<engine::OverlapWorld>();
        mods = &level->add_child<game::RunModifiers>();
    }
    // The tower gets its id, position, modifiers, shape and attack timer before it enters the
    // level. The reference is taken before the pointer is moved away and stays good while the
    // level owns the tower.
    BasicTower& tower(Vec2 at = {960, 700}, int rank = 1) {
        auto t = std::make_unique<BasicTower>();
        t->tower_id = "basic_tower";
        t->display_name = "Basic Tower";
        t->set_position(at);
        t->run_mods = mods;
        t->add_child<game::CollisionShape>(engine::AreaShape::circle(170));
        t->add_child<engine::Timer>(1.0).set_name("AttackTimer");
        BasicTower& made = *t;
        level->add_child_node(std::move(t));
        // Upgrades are applied after the tower has entered the level; for rank 1 the loop does
        // nothing.
        for (int r = 1; r < rank; ++r) made.apply_upgrade();
        // Booked as built for 50 gold on a plot of its own.
        auto& plot = level->add_child<game::TowerPlot>();
        level->battle.edit_ledger().book_build(made, plot, 50);
        return made;
    }
    // The battle is set before add() runs the first frame. Each signal is written down as a verb
    // and the node's name, which is BasicTower and not the display name with a space.
    TowerStatsPanel& card(hud_test::FakeLevel* source = nullptr) {
        auto c = std::make_unique<TowerStatsPanel>(settings);
        c->battle = &(source ? source : level)->battle;
        TowerStatsPanel& made = add(std::move(c));
        made.upgrade_requested.connect([this](BasicTower& t) { heard.push_back("upgrade " + t.name()); });
        made.sell_requested.connect([this](BasicTower& t) { heard.push_back("sell " + t.name()); });
        made.overcharge_requested.connect([this](BasicTower& t) { heard.push_back("overcharge " + t.name()); });
        made.auto_overcharge_toggled.connect([this](BasicTower& t) { heard.push_back("auto " + t.name()); });
        return made;
    }
    void open(TowerStatsPanel& c, BasicTower& t) {
        c.show_for(&t);
        // 18 frames are 0.3 s; the pop-in itself is done within 0.17 s.
        step(1.0 / 60, 18);  // past the pop-in, and long enough on screen to take a press
    }
    // A point of the card's own frame on the screen (the pop-in has settled).
    static Vec2 on_screen(const TowerStatsPanel& c, Vec2 local) { return c.global_position() + local * c.scale().x; }
    // Takes card-local points, such as those from button_rects(), and tells whether the Gui
    // consumed the click. Use it after open(), because a card still popping in is not yet at its
    // final scale.
    bool press_at(const TowerStatsPanel& c, Vec2 local) { return test_support::click(gui, on_screen(c, local)); }

    // Held in memory and made anew with each fixture, so a card folded or pinned in one test does
    // not affect the next.
    game::MemoryUiSettings settings;
    game::RunModifiers* mods = nullptr;
    // In the order heard, so back() is the latest request.
    std::vector<std::string> heard;
};

TEST_F(TowerStatsPanelTest, UpgradeTurnsLiveWhenThePurseCanPay) {
    level->add_gold(100 - level->gold());
    BasicTower& t = tower();
    TowerStatsPanel& c = card();
    open(c, t);
    EXPECT_EQ(c.model().upgrade_label(), "Upgrade   150 gold");
    EXPECT_EQ(c.model().sell_label(), "Sell Tower   +37 gold");
    EXPECT_DOUBLE_EQ(c.size().y, 466.0);
    EXPECT_TRUE(press_at(c, c.button_rects().upgrade.center())) << "a disabled button still takes the press";
    EXPECT_TRUE(heard.empty());
    // 100 + 50 meets the cost of 150 exactly. The check passes the live purse to the model built
    // earlier, so no new stats are needed.
    level->add_gold(50);
    EXPECT_TRUE(c.model().upgrade_enabled(c.gold())) << "green at once, without a rebuild";
    press_at(c, c.button_rects().upgrade.center());
    EXPECT_EQ(heard, std::vector<std::string>{"upgrade BasicTower"});
    // The upgrade was merely requested and cost nothing, so taking 150 leaves exactly 0.
    level->add_gold(-150);
    press_at(c, c.button_rects().sell.center());
    EXPECT_EQ(heard.back(), "sell BasicTower") << "selling is live even with an empty purse";
}

TEST_F(TowerStatsPanelTest, RankCapAndFullyUpgraded) {
    level->add_gold(5000 - level->gold());
    TowerStatsPanel& c = card();
    BasicTower& capped = tower({600, 700}, 2);
    open(c, capped);
    EXPECT_EQ(c.model().upgrade_label(), "Rank 3 unlocks at stage 6");
    EXPECT_TRUE(c.rank_capped());
    // A capped tower counts as maxed even at rank 2, so rank_capped() is what tells it apart from
    // a fully upgraded one.
    EXPECT_TRUE(c.model().maxed());
    press_at(c, c.button_rects().upgrade.center());
    EXPECT_TRUE(heard.empty());

    BasicTower& top = tower({1200, 700}, 1);
    // The cap is raised before the four upgrades that take the tower from rank 1 to 5.
    top.rank_cap = 5;
    for (int r = 1; r < 5; ++r) top.apply_upgrade();
    open(c, top);
    EXPECT_EQ(c.model().upgrade_label(), "Fully upgraded");
    EXPECT_FALSE(c.rank_capped());
    EXPECT_EQ(c.model().rows()[5].label, "Active");
}

TEST_F(TowerStatsPanelTest, TheTargetingBarsEndsStepThePriority) {
    BasicTower& t = tower();
    TowerStatsPanel& c = card();
    open(c, t);
    ASSERT_EQ(c.model().target_name(), "First");
    const Rect2 bar = c.button_rects().target;
    press_at(c, bar.center());
    EXPECT_EQ(c.model().target_name(), "First") << "the middle does nothing";
    // 10 units in is well inside the 48 wide end zone. The left end steps back from First, and the
    // right end returns to it.
    press_at(c, {bar.position.x + 10, bar.center().y});
    EXPECT_EQ(c.model().target_name(), "First in Range");
    press_at(c, {bar.end().x - 10, bar.center().y});
    EXPECT_EQ(c.model().target_name(), "First");
    // Targeting is changed by the card itself, with no request for the battle to handle.
    EXPECT_TRUE(heard.empty());
}

TEST_F(TowerStatsPanelTest, PressesOnTheCardNeverReachTheBattle) {
    BasicTower& t = tower();
    TowerStatsPanel& c = card();
    open(c, t);
    // Between the rows, and on the divider line: nothing to do, but the press is taken.
    EXPECT_TRUE(press_at(c, {40, 120}));
    // y 55 is the first row past the title band, so this press is neither a drag nor a button.
    EXPECT_TRUE(press_at(c, {c.size().x / 2, 55}));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(c.visible());
}

TEST_F(TowerStatsPanelTest, FoldingIsKeptForEveryLaterCard) {
    BasicTower& first = tower({700, 700});
    BasicTower& second = tower({1300, 700});
    TowerStatsPanel& c = card();
    open(c, first);
    press_at(c, c.model().fold_box().center());
    // The frame lets the card take its new size before it is measured.
    step();
    EXPECT_TRUE(c.minimized());
    EXPECT_DOUBLE_EQ(c.size().y, 66.0);
    EXPECT_EQ(c.button_rects().upgrade, Rect2{});
    EXPECT_FALSE(c.mover().grip_enabled);
    // The fold is stored under the card's own key, which is how it outlasts this tower.
    EXPECT_EQ(settings.panel_layout("tower_card").value("min", false), true);
    open(c, second);
    EXPECT_DOUBLE_EQ(c.size().y, 66.0) << "the next card opens folded too";
    press_at(c, c.model().fold_box().center());
    step();
    EXPECT_FALSE(c.minimized());
    EXPECT_DOUBLE_EQ(c.size().y, 466.0);
}

TEST_F(TowerStatsPanelTest, AFollowingCardSitsOverItsTowerWithItsTail) {
    BasicTower& t = tower({960, 700});
    TowerStatsPanel& c = card();
    // open() is avoided here because it would run past the pop-in that the next lines measure.
    c.show_for(&t);
    EXPECT_EQ(c.appear(), 0.0);
    step(0.07);
    EXPECT_GT(c.appear(), 0.5);
    step(0.1);
    EXPECT_EQ(c.appear(), 1.0);
    // The same static placement the model tests pin down, fed with the card's real size, so this
    // checks the card's use of it and not the arithmetic.
    const auto expected = TowerCardModel::place({960, 700}, {1920, 1080}, c.size(), 1.0, 96.0);
    EXPECT_EQ(c.position(), expected.position);
    EXPECT_TRUE(c.tail_shown());
    EXPECT_TRUE(c.tail_down());
    EXPECT_EQ(c.pop_pivot(), expected.pivot);
}

TEST_F(TowerStatsPanelTest, DraggingTheTitlePinsTheCard) {
    BasicTower& t = tower({960, 700});
    TowerStatsPanel& c = card();
    open(c, t);
    // Inside the title band and away from the fold box, so the press starts a drag.
    const Vec2 grab = on_screen(c, {60, 30});
    gui.handle(GuiEvent::mouse_button(grab, engine::GuiMouseButton::Left, true));
    // The motion carries both the new position and the step from the last one, and they have to
    // agree.
    gui.handle(GuiEvent::motion(grab + Vec2{-200, -100}, {-200, -100}));
    gui.handle(GuiEvent::mouse_button(grab + Vec2{-200, -100}, engine::GuiMouseButton::Left, false));
    step();
    EXPECT_TRUE(c.mover().pinned());
    EXPECT_TRUE(heard.empty());
    // A second tower far from the first shows that the pin belongs to the card and not to the
    // tower it was dragged over.
    BasicTower& other = tower({300, 800});
    open(c, other);
    EXPECT_FALSE(c.tail_shown()) << "a pinned card has no tail";
    EXPECT_EQ(c.pop_pivot(), c.size() / 2.0) << "and pops from its centre";
}

TEST_F(TowerStatsPanelTest, AFreedTowerLeavesNothingToRead) {
    BasicTower& t = tower();
    TowerStatsPanel& c = card();
    open(c, t);
    // Saved while the tower still exists, so the later press lands where the button was.
    const Vec2 upgrade = c.button_rects().upgrade.center();
    // The tower is freed during the next step, after which the card must report null and not a
    // stale pointer.
    t.queue_free();
    step();
    EXPECT_EQ(c.tower(), nullptr);
    c.refresh();
    EXPECT_FALSE(c.rank_capped());
    EXPECT_TRUE(press_at(c, upgrade)) << "still taken, so the battle below is not clicked";
    EXPECT_TRUE(heard.empty());
    c.show_for(nullptr);
    EXPECT_FALSE(c.visible());
}

TEST_F(TowerStatsPanelTest, TheMaelstromCardCountsTheSurgeEveryFrame) {
    // This level is outside the tree and serves as the purse and currency source, while the tower
    // stands in the fixture's level. Its purse is 0.
    hud_test::FakeLevel rift(0, true);
    BasicTower& t = tower();
    TowerStatsPanel& c = card(&rift);
    open(c, t);
    EXPECT_TRUE(c.model().overcharge_row());
    EXPECT_DOUBLE_EQ(c.size().y, 528.0);
    EXPECT_EQ(c.model().upgrade_label(), "Upgrade   150 shards");
    // The times are set by hand and read after one frame. Even if that frame took 1/60 s off, 2.98
    // would still print as 3.0 and 7.48 as 7.5.
    t.overcharge_left = 3.0;
    step();
    EXPECT_EQ(c.model().overcharge_label(), "OVERCHARGED   3.0s");
    t.overcharge_left = 0.0;
    t.overcharge_down_left = 7.5;
    step();
    EXPECT_EQ(c.model().overcharge_label(), "Cooling   7.5s");
    press_at(c, c.button_rects().overcharge.center());
    EXPECT_TRUE(heard.empty()) << "cooling ignores presses";
    press_at(c, c.button_rects().auto_pip.center());
    EXPECT_EQ(heard, std::vector<std::string>{"auto BasicTower"}) << "AUTO flips whatever the purse holds";
}

}  // namespace
