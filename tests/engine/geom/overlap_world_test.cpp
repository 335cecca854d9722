/*
 * Builds small fields of areas around an OverlapWorld and checks what monitors hear and what
 * queries and picks find. Areas are moved, switched or removed between steps; the world works out
 * the changed overlaps during tree.step and emits entered and exited signals, which the tests
 * collect as text in a log. Queries and picks are called directly and answer without a step. Order
 * is part of the contract: results and signals follow the order in which areas joined, so whole
 * lists are compared. The last test holds the signals against a plain check of every pair under
 * seeded random movement.
 */
#include "engine/geom/overlap_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/geom/area_2d.h"
#include "engine/input/input_events.h"

using namespace engine;

namespace {

// The tree owns the nodes, and scene and world only point into it. The signal handlers capture
// this, so a Field must stay where it was built and not be copied or moved.
struct Field {
    std::vector<std::string> log;  // before the tree: monitors still hear leavers as the tree goes
    SceneTree tree;
    Node* scene = nullptr;
    OverlapWorld* world = nullptr;

    Field() {
        scene = &tree.root().add_child<Node>("Battle");
        world = &scene->add_child<OverlapWorld>(64.0);
    }

    // Areas join the world in the order of these calls, and that order decides the order of
    // results and signals. The returned reference is good until the area is freed.
    Area2D& circle(const std::string& name, Vec2 at, double r) {
        auto& a = scene->add_child<Area2D>(name);
        a.set_position(at);
        a.add_circle(r);
        return a;
    }
    // Logs what a monitor hears as "reach+walker" / "reach-walker".
    void listen(Area2D& monitor) {
        monitor.area_entered.connect([this, &monitor](Area2D& o) { log.push_back(monitor.name() + "+" + o.name()); });
        monitor.area_exited.connect([this, &monitor](Area2D& o) { log.push_back(monitor.name() + "-" + o.name()); });
    }
};

// Compares by name so that a failure prints readable lists. The areas must still be alive, as each
// pointer is followed.
std::vector<std::string> names(const std::vector<Area2D*>& areas) {
    std::vector<std::string> out;
    for (auto* a : areas) out.push_back(a->name());
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(OverlapWorldTest, AreaWalkingThroughAReachIsReportedOnceEachWay) {
    Field f;
    auto& reach = f.circle("reach", {0, 0}, 100);
    auto& walker = f.circle("walker", {-300, 0}, 10);
    // The walker is listened to all the same, which shows that only a monitoring area hears about
    // an overlap.
    walker.set_monitoring(false);
    f.listen(reach);
    f.listen(walker);
    // The radii add up to 110, so at 20 px a frame the walker first touches at x = -100 and last
    // at x = 100. The frames in between must add nothing to the log.
    for (int x = -300; x <= 300; x += 20) {
        walker.set_position({double(x), 0});
        f.tree.step(1.0 / 60);
    }
    EXPECT_EQ(f.log, (Names{"reach+walker", "reach-walker"}));
    EXPECT_TRUE(reach.overlapping_areas().empty());
}

TEST(OverlapWorldTest, SignalsComeAfterTheFramesMovesInAStableOrder) {
    Field f;
    auto& b = f.circle("b", {0, 0}, 50);
    auto& a = f.circle("a", {1000, 0}, 50);
    auto& x = f.circle("x", {500, 500}, 5);
    auto& y = f.circle("y", {600, 600}, 5);
    for (Area2D* s : {&x, &y}) s->set_monitoring(false);
    f.listen(b);
    f.listen(a);
    f.tree.step(0.1);
    // Moved in reverse of their joining order: signals still follow it (monitor, then other).
    y.set_position({1000, 10});
    x.set_position({1010, 0});
    y.set_position({0, 10});  // a move later in the frame wins
    f.tree.step(0.1);
    // b joined before a, so its signal leads whichever area moved first. y ended the frame inside
    // b, and its earlier spot inside a leaves no trace.
    EXPECT_EQ(f.log, (Names{"b+y", "a+x"}));
    f.log.clear();
    x.set_position({5, 0});
    y.set_position({1000, 0});
    f.tree.step(0.1);
    // Signals are grouped by monitor: b hears all of its changes before a hears any.
    EXPECT_EQ(f.log, (Names{"b-y", "b+x", "a-x", "a+y"})) << "a monitor hears leavers before arrivals";
}

TEST(OverlapWorldTest, LeavingTheTreeOrBecomingUnseenCountsAsExit) {
    Field f;
    auto& reach = f.circle("reach", {0, 0}, 100);
    auto& ghost = f.circle("ghost", {10, 0}, 10);
    auto& doomed = f.circle("doomed", {-10, 0}, 10);
    f.listen(reach);
    f.tree.step(0.1);
    EXPECT_EQ(f.log, (Names{"reach+ghost", "reach+doomed"}));
    f.log.clear();

    // The free is only queued here and takes effect in the step. Both departures are heard then,
    // in joining order, although doomed was dealt with first.
    doomed.queue_free();
    ghost.set_monitorable(false);
    f.tree.step(0.1);
    EXPECT_EQ(f.log, (Names{"reach-ghost", "reach-doomed"}));
    EXPECT_TRUE(reach.overlapping_areas().empty());
    f.log.clear();

    reach.set_monitoring(false);
    // The ghost still lies inside the reach, so this would be heard as an arrival if the reach
    // were monitoring.
    ghost.set_monitorable(true);
    f.tree.step(0.1);
    EXPECT_TRUE(f.log.empty()) << "a monitor that is switched off hears nothing";
}

TEST(OverlapWorldTest, MasksChooseWhichLayersAMonitorNotices) {
    Field f;
    auto& reach = f.circle("reach", {0, 0}, 100);
    // A monitor notices an area when its mask shares a bit with the area's layer: 0b10 meets the
    // enemy's 0b10 but not the plot's 0b100.
    reach.set_collision_mask(0b10);
    reach.set_collision_layer(0);  // a pure sensor: no one notices it
    auto& enemy = f.circle("enemy", {0, 0}, 10);
    enemy.set_collision_layer(0b10);
    auto& plot = f.circle("plot", {0, 0}, 10);
    plot.set_collision_layer(0b100);
    f.tree.step(0.1);
    EXPECT_EQ(names(reach.overlapping_areas()), (Names{"enemy"}));
    EXPECT_EQ(names(enemy.overlapping_areas()), (Names{})) << "the enemy's mask (1) matches no other layer";
}

TEST(OverlapWorldTest, CircleQueryTouchesARectangleCornerOrMissesIt) {
    Field f;
    auto& plot = f.scene->add_child<Area2D>("plot");
    plot.set_position({50, 50});
    // The rectangle is centred on the node, so at (50, 50) it covers (0, 0) to (100, 100).
    plot.add_rect({100, 100});
    // The corner is (100, 100); (103, 104) lies exactly 5 px from it.
    EXPECT_EQ(names(f.world->intersect_circle({103, 104}, 5.0)), (Names{"plot"}));
    EXPECT_EQ(names(f.world->intersect_circle({103, 104}, 4.99)), (Names{}));
    // Running-time scale grows the shape.
    plot.set_scale({1.1, 1.1});
    EXPECT_EQ(names(f.world->intersect_circle({103, 104}, 4.99)), (Names{})) << "read once per frame";
    // Scaled by 1.1 the half size is 55 and the corner moves to (105, 105), so the point (103,
    // 104) now lies inside. Queries see the new scale only after this step.
    f.tree.step(0.1);
    EXPECT_EQ(names(f.world->intersect_circle({103, 104}, 4.99)), (Names{"plot"}));
}

TEST(OverlapWorldTest, QueriesHonourMasksExclusionsAndTheCap) {
    Field f;
    std::vector<Area2D*> areas;
    for (int i = 0; i < 6; ++i) areas.push_back(&f.circle("e" + std::to_string(i), {i * 150.0, 0}, 10));
    areas[3]->set_collision_layer(0b10);
    areas[4]->set_monitorable(false);
    OverlapWorld::Query all;
    // The centres are at 0, 150, up to 750, and the circle covers -25 to 775. The default query
    // takes any layer, so e3 is found, but e4 is left out for not being monitorable.
    EXPECT_EQ(names(f.world->intersect_circle({375, 0}, 400, all)), (Names{"e0", "e1", "e2", "e3", "e5"}));
    OverlapWorld::Query q;
    q.mask = 0b1;
    q.exclude = {areas[1]};
    // The cap counts accepted results only: the excluded e1 and the masked-out e3 use no place, so
    // e0 and e2 fill it and e5 is cut off.
    q.max_results = 2;
    EXPECT_EQ(names(f.world->intersect_circle({375, 0}, 400, q)), (Names{"e0", "e2"}));
    // e2 is centred at (300, 0) with radius 10. This point is about 7 px away, the next one 20 px.
    EXPECT_EQ(names(f.world->intersect_point({305, 5})), (Names{"e2"}));
    EXPECT_EQ(names(f.world->intersect_point({320, 0})), (Names{}));
}

TEST(OverlapWorldTest, HugeAndFarShapesAreStillFound) {
    Field f;
    auto& sky = f.scene->add_child<Area2D>("sky");
    // Centred on the origin, it spans -5e5 to 5e5 on both axes, so the small circle at x = -5e5
    // sits on its left edge.
    sky.add_rect({1e6, 1e6});
    auto& far = f.circle("far", {-5e5, 3e5}, 10);
    (void)far;
    EXPECT_EQ(names(f.world->intersect_point({4e5, -4e5})), (Names{"sky"}));
    EXPECT_EQ(names(f.world->intersect_circle({-5e5, 3e5}, 1)), (Names{"sky", "far"}));
    EXPECT_EQ(names(f.world->intersect_circle({0, 0}, 1e9)), (Names{"sky", "far"}));
    // Comparisons with NaN are false, so a test that only skips areas farther than the radius
    // would let them all through. The answer must be empty.
    EXPECT_EQ(names(f.world->intersect_circle({0, 0}, std::nan(""))), (Names{}));
}

TEST(OverlapWorldTest, PressGoesToTheUpperPickableFirstAndOnWhenDeclined) {
    Field f;
    auto& lower = f.scene->add_child<Area2D>("plot");
    lower.add_rect({100, 100});
    auto& upper = f.scene->add_child<Area2D>("tower");
    upper.add_circle(30);
    auto& unpickable = f.scene->add_child<Area2D>("decor");
    unpickable.add_circle(30);
    // The decor logs too but is never made pickable, so its absence from the log shows that it is
    // passed over although it was added last.
    for (Area2D* a : {&lower, &upper, &unpickable}) {
        a->input_event.connect([&f, a](InputEvent&) { f.log.push_back(a->name()); });
    }
    lower.set_pickable(true);
    upper.set_pickable(true);
    // Connected after the logging handler, so the plot first logs the press and then marks it
    // handled. That ends the pick with true.
    lower.input_event.connect([](InputEvent& ev) { ev.set_handled(); });

    MouseButtonEvent press(MouseButton::Left, true, {0, 0});
    EXPECT_TRUE(f.world->pick(press, {0, 0}));
    EXPECT_EQ(f.log, (Names{"tower", "plot"})) << "the tower declined, the plot took it";

    // Raised by z, the plot is on top and takes it first.
    f.log.clear();
    lower.set_z_index(1);
    // A fresh event is needed because the first one is already marked as handled.
    MouseButtonEvent again(MouseButton::Left, true, {0, 0});
    EXPECT_TRUE(f.world->pick(again, {0, 0}));
    EXPECT_EQ(f.log, (Names{"plot"}));

    f.log.clear();
    // Only the tower still hears the press. It leaves the event unhandled, so pick returns false.
    lower.set_pickable(false);
    MouseButtonEvent third(MouseButton::Left, true, {0, 0});
    EXPECT_FALSE(f.world->pick(third, {0, 0}));
    EXPECT_EQ(f.log, (Names{"tower"}));
}

TEST(OverlapWorldTest, AHandlerMayRemoveTheNextPickable) {
    Field f;
    auto& lower = f.scene->add_child<Area2D>("lower");
    lower.add_circle(10);
    lower.set_pickable(true);
    auto& upper = f.scene->add_child<Area2D>("upper");
    upper.add_circle(10);
    upper.set_pickable(true);
    bool lower_heard = false;
    lower.input_event.connect([&](InputEvent&) { lower_heard = true; });
    // gone owns the removed node and destroys it as the handler returns. pick must therefore
    // notice the removal before it goes on to the next area, or it would use a dead one.
    upper.input_event.connect([&](InputEvent&) { auto gone = f.scene->remove_child(lower); });
    MouseButtonEvent press(MouseButton::Left, true, {0, 0});
    EXPECT_FALSE(f.world->pick(press, {0, 0}));
    EXPECT_FALSE(lower_heard);
}

TEST(OverlapWorldTest, AreasJoinTheWorldOfTheirFieldWhicheverCameFirst) {
    SceneTree tree;
    auto& scene = tree.root().add_child<Node>("Battle");
    auto& lane = scene.add_child<Node2D>("Lane");
    // Added while the field has no world. The world added later must take in areas that are
    // already there, even when they sit deeper under a sibling.
    auto& early = lane.add_child<Area2D>("early");
    early.add_circle(10);
    EXPECT_EQ(early.world(), nullptr);
    auto& world = scene.add_child<OverlapWorld>();
    auto& late = lane.add_child<Area2D>("late");
    late.add_circle(10);
    EXPECT_EQ(early.world(), &world);
    EXPECT_EQ(late.world(), &world);
    EXPECT_EQ(world.area_count(), 2u);
    tree.step(0.1);
    EXPECT_TRUE(early.overlaps_area(late));

    // Removal alone clears the areas' world and their overlaps, with no step needed. The world
    // itself lives on in gone until the reset.
    auto gone = scene.remove_child(world);
    EXPECT_EQ(early.world(), nullptr);
    EXPECT_TRUE(early.overlapping_areas().empty());
    gone.reset();
    tree.step(0.1);  // the areas live on without a world
}

TEST(OverlapWorldTest, APausedWorldHoldsItsSignals) {
    Field f;
    auto& reach = f.circle("reach", {0, 0}, 100);
    auto& walker = f.circle("walker", {500, 0}, 10);
    f.listen(reach);
    f.tree.step(0.1);
    engine::PauseHold hold = f.tree.hold_pause();
    // The move itself is not held back. The world notices the overlap in the first step after the
    // release, so the arrival is heard late but not lost.
    walker.set_position({0, 0});
    f.tree.step(0.1);
    EXPECT_TRUE(f.log.empty());
    hold.release();
    f.tree.step(0.1);
    EXPECT_EQ(f.log, (Names{"reach+walker"}));
}

// A crowd that walks, hides, leaves and joins at random, watched by reaches that switch on and
// off: every frame each reach hears exactly what a plain check of every pair says changed, those
// who left before those who came, each in joining order; one taken out hears its leaving at once.
TEST(OverlapWorldTest, ACrowdHearsWhatAPlainPairCheckSays) {
    Field f;
    Random rng(5);
    // The test's own model of one monitor. inside is worked out from positions and radii, never
    // copied from the world, so it can serve as an independent check.
    struct Reach {
        Area2D* area;
        double r;
        std::vector<Area2D*> inside;  // in joining order
    };
    std::vector<Reach> reaches;
    for (int i = 0; i < 4; ++i) {
        // Brace initialisers run left to right, so the area is made before its radius is drawn. It
        // starts with radius 0, and set_shape then gives it the real one.
        Reach r{&f.circle("r" + std::to_string(i), {rng.range_real(0, 600), rng.range_real(0, 600)}, 0),
                rng.range_real(40, 220),
                {}};
        r.area->set_shape(0, AreaShape::circle(r.r));
        r.area->set_monitorable(false);  // the reaches hear only the crowd
        f.listen(*r.area);
        reaches.push_back(r);
    }
    std::vector<Area2D*> crowd;  // in joining order
    int made = 0;
    // made only grows, so a name is not used again after a removal and a log line points to one
    // walker. The radius of 8 comes back in the pair check below and must match it.
    auto join = [&] {
        auto& w = f.circle("w" + std::to_string(made++), {rng.range_real(-50, 650), rng.range_real(-50, 650)}, 8);
        w.set_monitoring(false);
        crowd.push_back(&w);
    };
    for (int i = 0; i < 60; ++i) join();

    for (int frame = 0; frame < 300; ++frame) {
        Names expected;
        // One taken out of the field is heard leaving by every reach that held it, at once.
        if (rng.chance(0.2)) {
            // Both ends of range_int can be drawn, hence the size less one.
            const auto at = static_cast<std::size_t>(rng.range_int(0, static_cast<int>(crowd.size()) - 1));
            Area2D* gone = crowd[at];
            // std::erase returns how many entries it removed, so a line is expected only from a
            // reach that held the walker.
            for (Reach& r : reaches)
                if (std::erase(r.inside, gone)) expected.push_back(r.area->name() + "-" + gone->name());
            crowd.erase(crowd.begin() + static_cast<std::ptrdiff_t>(at));
            // The node is destroyed with removed at the end of this block. The crowd and the
            // inside lists have dropped it by then, so no dangling pointer stays in the model.
            auto removed = f.scene->remove_child(*gone);
            ASSERT_EQ(f.log, expected) << "frame " << frame;
            f.log.clear();
            expected.clear();
        }
        if (rng.chance(0.3)) join();
        for (Area2D* w : crowd) {
            w->set_position(w->position() + Vec2{rng.range_real(-40, 40), rng.range_real(-40, 40)});
            if (rng.chance(0.02)) w->set_monitorable(!w->monitorable());
        }
        if (rng.chance(0.05)) {
            Area2D* m = reaches[static_cast<std::size_t>(rng.range_int(0, 3))].area;
            m->set_monitoring(!m->monitoring());
        }
        f.tree.step(1.0 / 60);

        for (Reach& r : reaches) {
            // For a reach that is switched off this stays empty, so whatever it held before is
            // expected as leaving. Touching counts as inside, hence the <=.
            std::vector<Area2D*> now;
            if (r.area->monitoring())
                for (Area2D* w : crowd)
                    if (w->monitorable() && w->position().distance_to(r.area->position()) <= r.r + 8.0)
                        now.push_back(w);
            // Leavers are listed before arrivals, as the world sends them. Both lists are filtered
            // from crowd, which grows only at its end, so they keep joining order without sorting.
            for (Area2D* w : r.inside)
                if (std::find(now.begin(), now.end(), w) == now.end())
                    expected.push_back(r.area->name() + "-" + w->name());
            for (Area2D* w : now)
                if (std::find(r.inside.begin(), r.inside.end(), w) == r.inside.end())
                    expected.push_back(r.area->name() + "+" + w->name());
            // Becomes the baseline for the next frame, including a removal at its start.
            r.inside = now;
            EXPECT_EQ(r.area->overlapping_areas(), now) << "frame " << frame << ", " << r.area->name();
        }
        // Stops at the first frame that differs, since later frames would only repeat or build on
        // the same mismatch.
        ASSERT_EQ(f.log, expected) << "frame " << frame;
        f.log.clear();
    }
}
