/*
 * Drives a panel mover with hand-made mouse events and checks where the panel ends up and what is
 * stored for it. The fixture builds a 1920 x 1080 screen, and make() hangs a panel with its mover
 * under a chosen parent. Events go straight to panel_input(), so a test can look at the mode
 * between press, move and release. The in-memory settings hold the layout record that the mover
 * reads for placing and writes after a gesture. The last tests cover the grip's strokes and the
 * scaled HUD holder by themselves.
 */
#include "game/kit/panel_mover.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "game/kit/hud_scale.h"
#include "game/kit/ui_settings.h"

using namespace game;
using engine::GuiEvent;
using engine::Vec2;

namespace {

class PanelMoverTest : public ::testing::Test {
protected:
    PanelMoverTest() {
        gui.set_viewport_size({1920, 1080});
        auto root = std::make_unique<engine::Control>("Screen");
        root->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        // The tree takes ownership of the scene; the fixture keeps a plain pointer to it, valid
        // while that scene stays current.
        screen = &dynamic_cast<engine::Control&>(tree.set_current_scene(std::move(root)));
    }
    // A 300 x 200 panel under parent with a mover of the options.
    PanelMover& make(engine::Control& parent, std::optional<PanelSpot> spot, PanelMoverOptions options = {}) {
        panel = &parent.add_child<engine::Control>("Panel");
        panel->set_size({300, 200});
        auto m = std::make_unique<PanelMover>(settings);
        // The mover is set up and its signals are connected before it joins the panel, so notices
        // sent on joining would be counted too. The panel then owns it, and mover stays a plain
        // pointer. The frame stepped below lets the layout settle before a test reads a position.
        m->setup(*panel, "supplies", spot, std::move(options));
        mover = m.get();
        mover->layout_changed.connect([this] { ++changes; });
        mover->tapped.connect([this] { ++taps; });
        panel->add_child_node(std::move(m));
        tree.step(1.0 / 60);
        return *mover;
    }
    GuiEvent at(GuiEvent ev, Vec2 screen_point) {
        ev.global_position = screen_point;
        // The local point depends on where the panel is and how it is scaled at this moment, so an
        // event must be built just before it is sent, not kept from before a move.
        ev.position = HudScale::to_local_point(*panel, screen_point);
        return ev;
    }
    bool press(Vec2 p, bool double_click = false) {
        GuiEvent ev = at(GuiEvent::mouse_button({}, engine::GuiMouseButton::Left, true), p);
        ev.double_click = double_click;
        return mover->panel_input(ev);
    }
    bool move(Vec2 p) { return mover->panel_input(at(GuiEvent::motion({}), p)); }
    bool release(Vec2 p) {
        return mover->panel_input(at(GuiEvent::mouse_button({}, engine::GuiMouseButton::Left, false), p));
    }
    void drag(Vec2 from, Vec2 to) {
        press(from);
        move(to);
        release(to);
    }
    nlohmann::json layout() const { return settings.panel_layout("supplies"); }

    engine::SceneTree tree;
    // Initialised from tree, so it has to be declared after it.
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    MemoryUiSettings settings;
    engine::Control* screen = nullptr;
    engine::Control* panel = nullptr;
    PanelMover* mover = nullptr;
    int changes = 0;
    int taps = 0;
};

TEST_F(PanelMoverTest, PlacesAtTheDefaultSpotFromItsEdges) {
    // The first two values choose the edges to measure from, 0 for left or top and 1 for right or
    // bottom. Here y is 100 px up from the bottom: 1080 - 200 - 100 = 780.
    make(*screen, PanelSpot{0, 1, 260, 100});
    EXPECT_EQ(panel->position(), Vec2(260, 1080 - 200 - 100));
    EXPECT_FALSE(mover->pinned());
    // A spot that would leave the screen is held 16 px inside it.
    settings.set_panel_layout("supplies", {{"ax", 1}, {"ay", 0}, {"x", -500}, {"y", 5000}});
    mover->place();
    EXPECT_EQ(panel->position(), Vec2(1920 - 300 - 16, 1080 - 200 - 16));
}

TEST_F(PanelMoverTest, ShortPressIsATapAndALongerMoveADrag) {
    make(*screen, PanelSpot{0, 0, 560, 210});
    const Vec2 grab{600, 250};
    press(grab);
    move(grab + Vec2{5, 5});  // 7.07 px: still a press
    EXPECT_EQ(mover->mode(), PanelMover::Mode::ARMED);
    release(grab + Vec2{5, 5});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(layout().empty());
    EXPECT_EQ(panel->position(), Vec2(560, 210));

    press(grab);
    // Moving 8 px is enough for a drag, while the 7.07 px above was not, so the limit lies between
    // the two.
    move(grab + Vec2{8, 0});
    EXPECT_EQ(mover->mode(), PanelMover::Mode::DRAG);
    EXPECT_TRUE(mover->busy());
    EXPECT_TRUE(layout().empty());  // nothing is written during a gesture
    release(grab + Vec2{8, 0});
    EXPECT_EQ(layout(), (nlohmann::json{{"ax", 0}, {"ay", 0}, {"x", 568.0}, {"y", 210.0}}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(taps, 1);
}

TEST_F(PanelMoverTest, PanelInTheRightHalfKeepsItsDistanceFromTheRightEdge) {
    make(*screen, PanelSpot{0, 0, 100, 100});
    drag({150, 150}, {1550, 850});  // the panel's top-left goes to (1500, 800)
    // The stored edges change with the half in which the panel lands: 1920 - 1500 - 300 = 120 from
    // the right and 1080 - 800 - 200 = 80 from the bottom. That is why it follows the corner when
    // the viewport grows.
    EXPECT_EQ(layout(), (nlohmann::json{{"ax", 1}, {"ay", 1}, {"x", 120.0}, {"y", 80.0}}));
    gui.set_viewport_size({2560, 1440});
    tree.step(1.0 / 60);
    EXPECT_EQ(panel->position(), Vec2(2560 - 120 - 300, 1440 - 80 - 200));
}

TEST_F(PanelMoverTest, InsideTheHudHolderDistancesAreInHudUnits) {
    auto& hud = screen->add_child<HudScale>(settings);
    make(hud, PanelSpot{1, 0, 24, 140});
    EXPECT_EQ(panel->position(), Vec2(1920 - 300 - 24, 140));
    settings.set_hud_scale(1.25);
    tree.step(1.0 / 60);
    // At a scale of 1.25 the holder is 1536 x 864 units and covers the same screen, so the panel's
    // x is 1536 - 300 - 24 = 1212 in those units.
    EXPECT_EQ(hud.size(), Vec2(1920 / 1.25, 1080 / 1.25));
    EXPECT_EQ(panel->position(), Vec2(1536 - 300 - 24, 140));
    // The right edge of the panel is 24 HUD units, 30 px, from the screen's right edge.
    EXPECT_NEAR(HudScale::to_screen_point(*panel, {300, 0}).x, 1920 - 30, 1e-9);
    EXPECT_DOUBLE_EQ(HudScale::factor_of(*panel), 1.25);
}

TEST_F(PanelMoverTest, ResizeStopsAtTheLimitsAndStoresTwoDecimals) {
    PanelMoverOptions grip;
    grip.drawn_grip = true;
    make(*screen, PanelSpot{0, 0, 100, 100}, grip);
    struct Case {
        Vec2 to;
        double scale;
    } cases[] = {
        {{400 + 1000, 300 + 1000}, 1.4},
        {{101, 101}, 0.6},
        // The corner is 360.55 px from the top-left; 1.237 times that distance.
        {{100 + 300 * 1.2371, 100 + 200 * 1.2371}, 1.24},
    };
    for (const Case& c : cases) {
        // Each case needs the unscaled panel at (100, 100), as the corner below is computed for
        // that; a scale left by the case before would put the grip elsewhere.
        settings.layouts.clear();
        mover->place();
        panel->set_scale({1, 1});
        const Vec2 corner{400 - 4, 300 - 4};
        ASSERT_TRUE(press(corner));
        EXPECT_EQ(mover->mode(), PanelMover::Mode::GRIP);
        // Measured from the press point: the scale grows with the distance to the top-left.
        const Vec2 fixed{100, 100};
        // The press is 4 px inside the corner, about 355.01 px from the top-left instead of
        // 360.55. Shrinking the target by the same ratio makes the dragged distance over the
        // pressed distance come out as intended: 1.2371, stored as 1.24. The other two targets
        // give about 4.9 and 0.004 and stop at the limits.
        const Vec2 to = fixed + (c.to - fixed) * ((corner - fixed).length() / (Vec2{300, 200}).length());
        move(to);
        release(to);
        EXPECT_DOUBLE_EQ(layout().value("s", 0.0), c.scale) << c.to.x;
        EXPECT_DOUBLE_EQ(mover->user_scale(), c.scale);
        EXPECT_EQ(panel->position(), Vec2(100, 100));  // the top-left stays put
    }
    // A double click on the grip puts the scale back.
    press({100 + 300 * 1.24 - 4, 100 + 200 * 1.24 - 4}, true);
    EXPECT_FALSE(layout().contains("s"));
    EXPECT_EQ(panel->scale(), Vec2(1, 1));
}

TEST_F(PanelMoverTest, DoubleClickOnTheHandleUnpinsOnlyAPinnedPanel) {
    make(*screen, PanelSpot{0, 0, 560, 210});
    press({600, 250}, true);
    EXPECT_EQ(mover->mode(), PanelMover::Mode::ARMED);
    release({600, 250});
    EXPECT_EQ(changes, 0);

    drag({600, 250}, {700, 350});
    ASSERT_TRUE(mover->pinned());
    // The drag moved the panel by (100, 100), so this is the same spot on it as before. Unpinning
    // does not use up the press, which still arms the mover.
    press({700, 350}, true);
    EXPECT_FALSE(mover->pinned());
    EXPECT_EQ(panel->position(), Vec2(560, 210));
    EXPECT_EQ(mover->mode(), PanelMover::Mode::ARMED);
}

TEST_F(PanelMoverTest, LayoutsResetDuringADragEndsItAtTheDefaultSpot) {
    make(*screen, PanelSpot{0, 0, 560, 210});
    settings.set_panel_layout("supplies", {{"s", 1.2}});
    press({600, 250});
    move({900, 500});
    ASSERT_TRUE(mover->busy());
    // No release and no frame follow: the reset itself has to end the drag, and the whole sequence
    // gives a single change notice.
    settings.reset_panel_layouts();
    EXPECT_EQ(mover->mode(), PanelMover::Mode::NONE);
    EXPECT_EQ(panel->position(), Vec2(560, 210));
    EXPECT_EQ(panel->scale(), Vec2(1, 1));
    EXPECT_EQ(changes, 1);
}

TEST_F(PanelMoverTest, HandleDecidesWherePressesMoveThePanel) {
    PanelMoverOptions titled;
    // The handle is asked in panel coordinates: with the panel at y 100, a press at 180 is local
    // 80 and refused, one at 110 is local 10 and accepted.
    titled.handle = [](Vec2 local) { return local.y < 40; };
    make(*screen, PanelSpot{0, 0, 100, 100}, titled);
    EXPECT_FALSE(press({150, 180}));  // the body: left to the panel's own controls
    EXPECT_EQ(mover->mode(), PanelMover::Mode::NONE);
    EXPECT_TRUE(press({150, 110}));
    EXPECT_EQ(mover->mode(), PanelMover::Mode::ARMED);
}

TEST_F(PanelMoverTest, MinimisedStateAndTheTouchGrip) {
    PanelMoverOptions touch;
    touch.touch = true;
    make(*screen, std::nullopt, touch);
    // The touch grip is a 44 px square in the bottom right corner: 300 - 44 = 256 and 200 - 44 =
    // 156.
    EXPECT_EQ(mover->grip_rect(), engine::Rect2(256, 156, 44, 44));
    mover->set_minimized(true);
    EXPECT_EQ(layout(), (nlohmann::json{{"min", true}}));
    // Setting the state it already has must not send a second notice.
    mover->set_minimized(true);
    EXPECT_EQ(changes, 1);
    mover->set_minimized(false);
    EXPECT_TRUE(settings.layouts.empty());  // an empty record is removed
    auto& grip = mover->make_grip(*panel);
    EXPECT_EQ(grip.custom_minimum_size(), Vec2(44, 33));
    // Without a default spot the owner places the panel.
    panel->set_position({333, 444});
    mover->place();
    EXPECT_EQ(panel->position(), Vec2(333, 444));
}

TEST(PanelMoverGripTest, StrokesAtTheBottomRightCorner) {
    const auto g = PanelMover::grip_strokes({0, 0, 100, 50}, false);
    EXPECT_EQ(g.colour, PanelMover::GRIP_COLOUR);
    // The strokes are diagonals that end 6 px inside the right and bottom edges, at x 94 and y 44;
    // this one spans 6 px and the last 16 px.
    EXPECT_EQ(g.lines[0], (std::pair<Vec2, Vec2>{{88, 44}, {94, 38}}));
    EXPECT_EQ(g.lines[2], (std::pair<Vec2, Vec2>{{78, 44}, {94, 28}}));
    EXPECT_EQ(PanelMover::grip_strokes({0, 0, 100, 50}, true).colour, PanelMover::GRIP_HOT);
}

TEST(HudScaleTest, FitsTheVisibleAreaAndKeepsEdgeWidgetsOnTheEdge) {
    engine::SceneTree tree;
    auto& gui = tree.root().add_child<engine::Gui>();
    gui.set_viewport_size({1280, 720});
    MemoryUiSettings settings;
    // Set before the holder is added, so its first size already has the scale: 1280 / 1.25 = 1024.
    settings.hud_scale = 1.25;
    auto& hud = tree.root().add_child<HudScale>(settings);
    EXPECT_EQ(hud.name(), "HudScale");
    EXPECT_EQ(hud.size(), Vec2(1024, 576));
    EXPECT_EQ(hud.mouse_filter(), engine::MouseFilter::Ignore);
    auto& corner = hud.add_child<engine::Control>("Speed");
    // Anchored to the bottom right with offsets of -200 and -80, the widget is 200 x 80 units and
    // its far corner lies on the holder's corner.
    corner.set_anchors_preset(engine::LayoutPreset::BottomRight);
    corner.set_offset(engine::Side::Left, -200);
    corner.set_offset(engine::Side::Top, -80);
    corner.set_offset(engine::Side::Right, 0);
    corner.set_offset(engine::Side::Bottom, 0);
    EXPECT_NEAR(HudScale::to_screen_point(corner, corner.size()).x, 1280, 1e-9);
    EXPECT_NEAR(HudScale::to_screen_point(corner, corner.size()).y, 720, 1e-9);
    EXPECT_NEAR(HudScale::to_local_point(corner, {1280, 720}).x, 200, 1e-9);

    // A scale change is expected to act at once, while the viewport change further down is given a
    // frame first.
    settings.set_hud_scale(0.75);
    EXPECT_NEAR(HudScale::to_screen_point(corner, corner.size()).x, 1280, 1e-9);
    gui.set_viewport_size({1920, 1080});
    tree.step(1.0 / 60);
    EXPECT_EQ(hud.size(), Vec2(2560, 1440));
}

}  // namespace
