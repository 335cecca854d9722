/*
 * Checks how a follower turns a distance along its parent's curve into position, rotation and
 * ratio. Most tests share Road, a bent path that runs 400 px along x and then 200 px along y, 600
 * px in all. They set progress directly or step the tree, then read the rider back.
 */
#include "engine/geom/path_follower.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/geom/path_2d.h"

using namespace engine;

namespace {

struct Road {
    SceneTree tree;
    Path2D* path = nullptr;
    PathFollower* rider = nullptr;

    Road() {
        path = &tree.root().add_child<Path2D>("Road");
        path->set_position({1000, 0});  // the follower lives in the path's space
        Curve2D& c = path->ensure_curve();
        c.add_point({0, 0});
        c.add_point({400, 0});
        c.add_point({400, 200});
        rider = &path->add_child<PathFollower>();
    }
};

}  // namespace

TEST(PathFollowerTest, SpeedIsInGameTime) {
    Road r;
    r.rider->set_speed_px_sec(50);
    r.tree.set_time_scale(2.0);
    // Ten steps of 0.1 s at double time scale make 2 s of game time, and 50 px/s over 2 s is 100
    // px.
    for (int i = 0; i < 10; ++i) r.tree.step(0.1);
    EXPECT_NEAR(r.rider->progress_px(), 100.0, 1e-9);
    EXPECT_NEAR(r.rider->progress_ratio(), 100.0 / 600.0, 1e-9);
    EXPECT_TRUE(r.rider->position().is_equal_approx({100, 0}));
    EXPECT_TRUE(r.rider->global_position().is_equal_approx({1100, 0}));
}

TEST(PathFollowerTest, LoopsOrStopsAtTheEnds) {
    Road r;
    r.rider->set_loop(false);
    r.rider->set_progress_px(650);
    EXPECT_DOUBLE_EQ(r.rider->progress_px(), 600.0);
    EXPECT_DOUBLE_EQ(r.rider->progress_ratio(), 1.0);
    // Without looping, progress is held within 0 to 600: 600 - 1000 = -400 stops at 0.
    r.rider->move_by(-1000);
    EXPECT_DOUBLE_EQ(r.rider->progress_px(), 0.0);

    r.rider->set_loop(true);
    // Looping wraps by the road's length: 650 - 600 = 50, and -100 + 600 = 500, which is 100 px
    // into the second leg.
    r.rider->set_progress_px(650);
    EXPECT_NEAR(r.rider->progress_px(), 50.0, 1e-9);
    r.rider->set_progress_px(-100);
    EXPECT_NEAR(r.rider->progress_px(), 500.0, 1e-9);
    EXPECT_TRUE(r.rider->position().is_equal_approx({400, 100}));
}

TEST(PathFollowerTest, TurnsAlongTheRoadOnlyWhenRotating) {
    Road r;
    r.rider->set_progress_ratio(0.75);  // 450 px: on the southward leg
    EXPECT_NEAR(r.rider->rotation(), PI / 2, 1e-9);
    r.rider->set_rotates(false);
    r.rider->set_rotation(0.3);
    // The first leg's own angle is 0, so a rotation still at 0.3 shows that the move left it
    // alone.
    r.rider->set_progress_px(100);
    EXPECT_DOUBLE_EQ(r.rider->rotation(), 0.3);
}

TEST(PathFollowerTest, ProgressSetBeforeJoiningARoadIsKept) {
    Road r;
    auto rider = std::make_unique<PathFollower>("Split");
    // No road is there yet to clamp or wrap against, so the 450 has to be held as given until the
    // node joins.
    rider->set_progress_px(450);
    auto& placed = static_cast<PathFollower&>(r.path->add_child_node(std::move(rider)));
    EXPECT_DOUBLE_EQ(placed.progress_px(), 450.0);
    EXPECT_TRUE(placed.position().is_equal_approx({400, 50}));
}

TEST(PathFollowerTest, RoadWithoutCurveHoldsStill) {
    SceneTree tree;
    auto& path = tree.root().add_child<Path2D>();
    auto& rider = path.add_child<PathFollower>();
    rider.set_speed_px_sec(100);
    tree.step(1.0);
    EXPECT_EQ(rider.progress_px(), 0.0);
    EXPECT_EQ(rider.progress_ratio(), 0.0);
    EXPECT_EQ(rider.road_length_px(), 0.0);
}
