// The tower roster: its layout and hit order, the buttons' texts and what their presses ask of the
// descent, group picking from the battlefield and from the tiles, folding, hiding when the last
// tower goes, and the folded state kept for the next battle. It runs on the Maelstrom scene with
// its real screen; presses go to the panel in its own coordinates.
#include "game/maelstrom/rift_tower_roster.h"

#include <gtest/gtest.h>

#include "engine/ui/gui_event.h"
#include "game/battle/basic_tower.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/kit/panel_mover.h"
#include "game/maelstrom/rift_screen.h"
#include "game/stage/stage_fixture.h"

using battle_test::RecordingServices;
using battle_test::Stage;
using game::BasicTower;
using game::RosterLayout;
using game::TowerRoster;

namespace {

constexpr double FRAME = 1.0 / 60.0;
const std::string RIFT = "scenes/levels/rift";

game::RiftScreen& rift(const Stage& stage) { return *dynamic_cast<game::RiftScreen*>(stage.level); }

TowerRoster& roster(const Stage& stage) { return *rift(stage).tower_roster(); }

// A left press on the panel at a point of its own.
void press(TowerRoster& panel, engine::Vec2 at, bool shift = false, bool ctrl = false) {
    engine::GuiEvent ev = engine::GuiEvent::mouse_button(at, engine::GuiMouseButton::Left, true);
    ev.shift = shift;
    ev.ctrl = ctrl;
    panel.gui_input(ev);
}

void press_tile(TowerRoster& panel, int index, bool shift = false, bool ctrl = false) {
    press(panel, panel.layout().tile(index).center(), shift, ctrl);
}

// n towers on the first plots, with a deep purse; the panel laid out for them.
std::vector<BasicTower*> build_towers(Stage& stage, int n) {
    stage.level->battle().add_gold(100000);
    std::vector<BasicTower*> out;
    for (int i = 0; i < n; ++i) out.push_back(stage.build(i, i % 4));
    stage.run(FRAME);
    return out;
}

}  // namespace

TEST(RiftTowerRosterTest, TheLayoutGrowsByWholeColumnsAndFindsTargetsInOrder) {
    const double hide = 40;
    const RosterLayout one = RosterLayout::make(1, 1080, 1.0, false, false, hide);
    EXPECT_EQ(one.columns, 3);
    EXPECT_EQ(one.rows, 1);
    EXPECT_EQ(one.size, engine::Vec2(260, 294));
    // 1080 high at scale 1 holds 7 rows: 21 towers stay in 3 columns, 22 take 4 in 6 rows.
    struct Case {
        int towers;
        double height, scale;
        int columns, rows;
    };
    for (const Case c : {Case{0, 1080, 1.0, 3, 0}, Case{21, 1080, 1.0, 3, 7}, Case{22, 1080, 1.0, 4, 6},
                         Case{22, 1080, 1.4, 6, 4}, Case{5, 300, 1.0, 5, 1}}) {
        const RosterLayout l = RosterLayout::make(c.towers, c.height, c.scale, false, false, hide);
        EXPECT_EQ(l.columns, c.columns) << c.towers << " towers, " << c.height << " high at " << c.scale;
        EXPECT_EQ(l.rows, c.rows) << c.towers << " towers, " << c.height << " high at " << c.scale;
        EXPECT_DOUBLE_EQ(l.size.x, 72.0 * c.columns + 8 * (c.columns - 1) + 28);
    }
    EXPECT_EQ(RosterLayout::make(0, 1080, 1, false, false, hide).size.y, 210);
    const RosterLayout four = RosterLayout::make(22, 1080, 1, false, false, hide);
    EXPECT_EQ(four.tile(5).position, engine::Vec2(14 + 80, 208 + 80));

    // The fold target lies on the header's right end and wins over it; CLEAR only with a group.
    const RosterLayout grouped = RosterLayout::make(4, 1080, 1, true, false, hide);
    EXPECT_EQ(grouped.fold, engine::Rect2({260 - 68, 0}, {68, 42}));
    EXPECT_EQ(grouped.pick.size.x, 232 - 86);
    EXPECT_EQ(grouped.clear, engine::Rect2({14 + 232 - 78, 150}, {78, 46}));
    EXPECT_EQ(one.hit({250, 20}), RosterLayout::HIT_FOLD);
    EXPECT_EQ(one.hit({40, 20}), RosterLayout::HIT_HEADER);
    EXPECT_EQ(one.hit({40, 60}), RosterLayout::HIT_SURGE);
    EXPECT_EQ(one.hit({40, 110}), RosterLayout::HIT_AUTO);
    EXPECT_EQ(one.hit({240, 170}), RosterLayout::HIT_PICK);
    EXPECT_EQ(grouped.hit({240, 170}), RosterLayout::HIT_CLEAR);
    EXPECT_EQ(grouped.hit({100, 240}), 1);
    EXPECT_EQ(grouped.hit({100, 300}), RosterLayout::HIT_NONE) << "no fifth tower";
    EXPECT_EQ(one.hit({100, 240}), RosterLayout::HIT_NONE) << "no second tower";
    EXPECT_EQ(one.hit({300, 20}), RosterLayout::HIT_NONE);
    const RosterLayout tab = RosterLayout::make(4, 1080, 1, false, true, hide);
    EXPECT_EQ(tab.size, engine::Vec2(88, 42));
    EXPECT_EQ(tab.hit({10, 10}), RosterLayout::HIT_FOLD);
}

TEST(RiftTowerRosterTest, ItStandsBeforeTheCardAndShowsOnlyWhileATowerStands) {
    Stage stage(RIFT);
    TowerRoster& panel = roster(stage);
    EXPECT_EQ(panel.name(), "TowerRoster");
    ASSERT_NE(rift(stage).tower_stats_panel(), nullptr);
    EXPECT_EQ(panel.index_in_parent() + 1, rift(stage).tower_stats_panel()->index_in_parent());
    stage.run(FRAME);
    EXPECT_FALSE(panel.visible());

    // While the game is paused the panel stops: a tower built then shows once play goes on.
    std::vector<BasicTower*> towers;
    {
        engine::PauseHold hold = stage.tree.hold_pause();
        towers = build_towers(stage, 1);
        stage.run(FRAME, 2);
        EXPECT_FALSE(panel.visible());
    }
    stage.run(FRAME, 2);
    ASSERT_TRUE(panel.visible());
    EXPECT_EQ(panel.size(), engine::Vec2(260, 294));

    // The last tower sold: it hides and picking ends.
    panel.set_picking(true);
    panel.toggle_pick(*towers[0]);
    EXPECT_TRUE(towers[0]->is_selected);
    stage.level->battle().sell(*towers[0]);
    stage.run(FRAME, 2);
    EXPECT_FALSE(panel.visible());
    EXPECT_FALSE(panel.picking());
    EXPECT_TRUE(panel.picked_towers().empty());
}

TEST(RiftTowerRosterTest, TheButtonsSpeakForTheGroupOrForEveryTower) {
    Stage stage(RIFT);
    TowerRoster& panel = roster(stage);
    std::vector<BasicTower*> towers = build_towers(stage, 3);
    const int ready = rift(stage).rift().ready_surge_count(stage.level->battle(), {});
    ASSERT_EQ(ready, 3);
    EXPECT_EQ(panel.surge_text(), "SURGE ALL READY  (3)");
    EXPECT_TRUE(panel.surge_lit());
    EXPECT_EQ(panel.auto_text(), "AUTO SURGE:  OFF");
    EXPECT_EQ(panel.pick_text(), "PICK A GROUP");
    EXPECT_FALSE(panel.layout().clear_shown);

    panel.toggle_pick(*towers[2]);
    stage.run(FRAME);
    EXPECT_EQ(panel.surge_text(), "SURGE GROUP  (1)");
    EXPECT_EQ(panel.auto_text(), "GROUP AUTO:  OFF");
    EXPECT_EQ(panel.pick_text(), "EDIT GROUP  (1)");
    EXPECT_TRUE(panel.layout().clear_shown);
    EXPECT_FALSE(towers[2]->is_selected) << "rings show only while picking";
    panel.set_picking(true);
    EXPECT_EQ(panel.pick_text(), "DONE  (1)");
    EXPECT_TRUE(towers[2]->is_selected);

    // SURGE acts on the group alone; AUTO too.
    press(panel, panel.layout().surge.center());
    EXPECT_GT(towers[2]->overcharge_left, 0.0);
    EXPECT_EQ(towers[0]->overcharge_left, 0.0);
    press(panel, panel.layout().auto_button.center());
    EXPECT_TRUE(towers[2]->auto_overcharge);
    EXPECT_FALSE(towers[0]->auto_overcharge);
    EXPECT_EQ(panel.auto_text(), "GROUP AUTO:  ALL ON");
    EXPECT_TRUE(panel.auto_lit());
    EXPECT_EQ(panel.surge_text(), "SURGE GROUP  (0)");
    EXPECT_FALSE(panel.surge_lit());

    // CLEAR empties the group and takes its rings off.
    stage.run(FRAME);
    press(panel, panel.layout().clear.center());
    EXPECT_TRUE(panel.picked_towers().empty());
    EXPECT_FALSE(towers[2]->is_selected);
    EXPECT_TRUE(panel.picking());
    EXPECT_EQ(panel.pick_text(), "DONE  (0)");
}

TEST(RiftTowerRosterTest, AutoForEveryTowerFromTwoOfFiveToAllAndBackToNone) {
    Stage stage(RIFT);
    TowerRoster& panel = roster(stage);
    std::vector<BasicTower*> towers = build_towers(stage, 5);
    towers[1]->auto_overcharge = true;
    towers[3]->auto_overcharge = true;
    stage.run(FRAME);
    EXPECT_EQ(panel.auto_text(), "AUTO SURGE:  2 ON");
    EXPECT_FALSE(panel.auto_lit());
    press(panel, panel.layout().auto_button.center());
    for (BasicTower* tower : towers) EXPECT_TRUE(tower->auto_overcharge);
    EXPECT_EQ(panel.auto_text(), "AUTO SURGE:  ALL ON");
    EXPECT_TRUE(panel.auto_lit());
    press(panel, panel.layout().auto_button.center());
    for (BasicTower* tower : towers) EXPECT_FALSE(tower->auto_overcharge);
    EXPECT_EQ(panel.auto_text(), "AUTO SURGE:  OFF");
}

TEST(RiftTowerRosterTest, PickingByTheBattlefieldAndByTilesAndAPlainTileOpensTheCard) {
    Stage stage(RIFT);
    TowerRoster& panel = roster(stage);
    game::RiftScreen& level = rift(stage);
    std::vector<BasicTower*> towers = build_towers(stage, 4);

    // A plain tile press opens that tower's card; a second closes it.
    press_tile(panel, 1);
    EXPECT_EQ(level.selected_tower_node(), towers[1]);
    ASSERT_TRUE(level.tower_stats_panel()->visible());
    // Ctrl or Shift on a tile picks without picking mode, and leaves the card alone.
    press_tile(panel, 2, false, true);
    press_tile(panel, 3, true, false);
    EXPECT_EQ(panel.picked_towers(), (std::vector<BasicTower*>{towers[2], towers[3]}));
    EXPECT_FALSE(panel.picking());
    EXPECT_EQ(level.selected_tower_node(), towers[1]);

    // Picking on closes the card and rings the group.
    press(panel, panel.layout().pick.center());
    EXPECT_TRUE(panel.picking());
    EXPECT_FALSE(level.tower_stats_panel()->visible());
    EXPECT_EQ(level.selected_tower_node(), nullptr);
    EXPECT_TRUE(towers[2]->is_selected && towers[3]->is_selected);
    EXPECT_FALSE(towers[1]->is_selected);

    // A click on a tower on the battlefield joins it to the group instead of opening its card.
    towers[0]->tower_clicked.emit(*towers[0]);
    EXPECT_FALSE(level.tower_stats_panel()->visible());
    EXPECT_EQ(panel.picked_towers(), (std::vector<BasicTower*>{towers[2], towers[3], towers[0]}));
    EXPECT_TRUE(towers[0]->is_selected);
    // A tile press while picking takes a member out.
    press_tile(panel, 2);
    EXPECT_EQ(panel.picked_towers(), (std::vector<BasicTower*>{towers[3], towers[0]}));
    EXPECT_FALSE(towers[2]->is_selected);
    // Shift+O surges the group.
    std::optional<std::vector<engine::Node*>> hotkey = level.roster_picked();
    ASSERT_TRUE(hotkey.has_value());
    EXPECT_EQ(hotkey->size(), 2u);

    // Folding while picking ends it and takes the rings off; the fold is stored.
    press(panel, panel.layout().fold.center());
    EXPECT_TRUE(panel.collapsed);
    EXPECT_FALSE(panel.picking());
    EXPECT_FALSE(towers[3]->is_selected || towers[0]->is_selected);
    EXPECT_TRUE(panel.mover().minimized());
    stage.run(FRAME);
    EXPECT_EQ(panel.size(), engine::Vec2(88, 42));
    EXPECT_FALSE(panel.mover().grip_enabled);
    EXPECT_EQ(panel.picked_towers().size(), 2u) << "the group outlives the fold";
    // Picking on again unfolds the tab.
    panel.set_picking(true);
    EXPECT_FALSE(panel.collapsed);
    EXPECT_FALSE(panel.mover().minimized());
    EXPECT_TRUE(towers[3]->is_selected);

    // A sold member leaves the group at the next frame.
    level.battle().sell(*towers[3]);
    stage.run(FRAME);
    EXPECT_EQ(panel.picked_towers(), (std::vector<BasicTower*>{towers[0]}));
}

TEST(RiftTowerRosterTest, TheFoldedStateSurvivesANewBattleAndTheDeveloperMenusFlipDoesNot) {
    nlohmann::json kept;
    {
        Stage stage(RIFT);
        TowerRoster& panel = roster(stage);
        build_towers(stage, 2);
        press(panel, panel.layout().fold.center());
        kept = stage.services->ui.panel_layout(TowerRoster::PANEL_ID);
    }
    ASSERT_TRUE(kept.value("min", false));
    Stage stage(RIFT, [&](game::StageScreen&, RecordingServices& s) { s.ui.set_panel_layout("rift_roster", kept); });
    TowerRoster& panel = roster(stage);
    EXPECT_TRUE(panel.collapsed);
    build_towers(stage, 2);
    EXPECT_EQ(panel.size(), engine::Vec2(88, 42));
    // The developer menu unfolds it for the eye alone: the stored flag stays.
    panel.collapsed = false;
    stage.run(FRAME);
    EXPECT_EQ(panel.size().x, 260);
    EXPECT_TRUE(panel.mover().minimized());
}
