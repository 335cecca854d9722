// The title crow: its four poses cut from the sheet along outlines that stay simple shapes,
// its 22-second flight onto the perch and away, the wing tucking, and motion off.
#include "game/front/title_crow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "game/front/title_crow_shape.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;
namespace shape = game::title_crow_shape;

namespace {

// Whether segments ab and cd cross at a point inside both.
bool cross(shape::Point a, shape::Point b, shape::Point c, shape::Point d) {
    // Tells on which side of the line pq the point r lies, by the sign of a cross product; 0 means
    // on the line. For p (0, 0) and q (10, 0), r (5, 3) gives 30 and r (5, -3) gives -30.
    auto side = [](shape::Point p, shape::Point q, shape::Point r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    // Each segment's ends must lie on opposite sides of the other's line. The comparisons are
    // strict, so segments that only touch, or that lie along one line, do not count as crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Edge i runs from p[i] to the next point, and the last edge returns to p[0]. Edges that share a
// corner are left out, which is why j starts at i + 2. Five points give five pairs to try: 0-2,
// 0-3, 1-3, 1-4 and 2-4.
bool simple(const std::vector<shape::Point>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (cross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

TEST(TitleCrowTest, EachPoseIsASimpleOutlineOnItsPartOfTheSheet) {
    for (int pose = 0; pose < shape::POSES; ++pose) {
        SCOPED_TRACE(pose);
        const auto outline = shape::outline(pose);
        EXPECT_EQ(static_cast<int>(outline.size()), shape::OUTLINE_POINTS[static_cast<std::size_t>(pose)]);
        EXPECT_TRUE(simple(outline)) << "a self-crossing outline would cut the drawing wrongly";
        for (const auto& p : outline) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, shape::SHEET_WIDTH);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, shape::SHEET_HEIGHT);
        }
        // Poses keep to their own quarter of the sheet.
        for (int other = 0; other < shape::POSES; ++other) {
            if (other == pose) continue;
            // A point counts as too near only when it is less than 40 away both across and down:
            // 39 and 39 fails, 40 and 0 passes.
            const shape::Point head = shape::HEAD_POINTS[static_cast<std::size_t>(other)];
            for (const auto& p : outline)
                EXPECT_FALSE(std::abs(p.x - head.x) < 40 && std::abs(p.y - head.y) < 40) << "near pose " << other;
        }
    }
    // The landing pose's wing must still be a simple shape when it is fully tucked.
    auto tucked = shape::outline_from_head(3);
    // Works out the full tuck apart from the crow's own code: y is turned into the crow's
    // coordinates, moved 78% of the way to TUCK_Y and turned back, so a point 100 away ends 22
    // away. Both FIRST_WING and LAST_WING belong to the wing.
    for (int v = shape::FIRST_WING; v <= shape::LAST_WING; ++v) {
        auto& p = tucked[static_cast<std::size_t>(v)];
        const double local = p.y * TitleCrow::SHEET_SCALE + TitleCrow::HEAD_OFFSET.y;
        p.y = (local + (TitleCrow::TUCK_Y - local) * 0.78 - TitleCrow::HEAD_OFFSET.y) / TitleCrow::SHEET_SCALE;
    }
    EXPECT_TRUE(simple(tucked));
}

TEST(TitleCrowTest, ItFliesOntoThePerchSitsAndLeavesOnItsCycle) {
    TitleCrow crow;
    // A pose of -1 means that no pose is shown. An at of {0, 0} means that the position is not
    // checked for that row, so a real position at the origin could not be tested this way.
    struct Case {
        double clock;
        int pose;
        double fold;
        engine::Vec2 at;
    } cases[] = {
        {0.0, 0, 0.0, {-240, 240}},
        {2.0, 0, 0.0, {0, 0}},                   // mid-arrival: pose by the wing beat
        {3.2, 3, 0.6238425926, {0, 0}},          // landing pose from 2.92 s, folding
        {8.0, 3, 1.0, TitleCrow::PERCH},         // perched, wing tucked
        {14.25, 3, 0.5, {0, 0}},                 // the wing opens as it leaves
        {19.0, -1, 0.0, {0, 0}},                 // away until 22 s
        {22.0 + 8.0, 3, 1.0, TitleCrow::PERCH},  // the cycle repeats
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        // The position in the flight follows from the clock alone, so the test can jump about in
        // time. 30 s is 8 s into the second round of 22 and must match the 8.0 row.
        crow.pose_at(c.clock);
        if (c.clock == 2.0) {
            // Twelve wing beats a second over four poses: at 2.0 s that is beat 24, and 24 % 4 is
            // pose 0. The pose in the table is not read for this row.
            EXPECT_EQ(crow.visible_pose(), static_cast<int>(std::floor(12 * 2.0)) % 4);
        } else {
            EXPECT_EQ(crow.visible_pose(), c.pose);
        }
        if (c.clock != 2.0 && c.clock != 19.0) {
            // The value for 3.2 s fits a smoothstep from 2.92 to 3.4: t = 0.28 / 0.48 = 7/12, and
            // t * t * (3 - 2t) = 0.62384.
            EXPECT_NEAR(crow.fold(), c.fold, 1e-6);
        }
        if (c.at.x != 0 || c.at.y != 0) {
            EXPECT_NEAR(crow.picture_position().x, c.at.x, 1e-6);
            EXPECT_NEAR(crow.picture_position().y, c.at.y, 1e-6);
        }
    }
    crow.pose_at(3.4 * 0.5);
    // Halfway through the 3.4 s arrival three quarters of the growth is done, as the approach
    // slows down: 0.65 + 0.2625 = 0.9125.
    EXPECT_NEAR(crow.size_factor(), 0.65 + 0.35 * 0.75, 1e-9);
    crow.pose_at(16.0);
    // At 16.0 s the crow has lost half of the 0.45 it shrinks by on leaving, which makes 0.775.
    EXPECT_NEAR(crow.size_factor(), 1.0 - 0.45 * 0.5, 1e-9);
    EXPECT_LT(crow.picture_position().y, TitleCrow::PERCH.y) << "lifted as it climbs away";
}

TEST(TitleCrowTest, TheWingTucksTowardTheBackByTheFold) {
    TitleCrow crow;
    crow.pose_at(8.0);  // fold 1
    // landing_shape() keeps the wing spread whatever the fold is, so it serves as the starting
    // point for the vertices that pose_at has moved.
    const auto& spread = crow.landing_shape();
    const auto& tucked = crow.pose(3).vertices;
    for (int v = 0; v < static_cast<int>(spread.size()); ++v) {
        const auto& a = spread[static_cast<std::size_t>(v)];
        const auto& b = tucked[static_cast<std::size_t>(v)];
        // Compared exactly, because the tuck moves points up or down only and x must come through
        // untouched.
        EXPECT_EQ(a.x, b.x);
        if (v >= shape::FIRST_WING && v <= shape::LAST_WING) {
            EXPECT_NEAR(b.y, a.y + (TitleCrow::TUCK_Y - a.y) * 0.78, 1e-9) << v;
        } else {
            EXPECT_EQ(a.y, b.y) << v;
        }
    }
    // The head point of each pose sits at (70, -45) from the crow's origin.
    for (int pose = 0; pose < shape::POSES; ++pose) {
        const auto outline = shape::outline(pose);
        const shape::Point head = shape::HEAD_POINTS[static_cast<std::size_t>(pose)];
        // Only the first vertex of each pose is checked. One that is 100 right of and 100 below
        // the head on the sheet lands at (31 + 70, 31 - 45) = (101, -14). Pose 3 is still tucked
        // here, so vertex 0 has to stay outside the wing's range.
        const auto& v0 = crow.pose(pose).vertices.front();
        EXPECT_NEAR(v0.x, (outline.front().x - head.x) * 0.31 + 70, 1e-9);
        EXPECT_NEAR(v0.y, (outline.front().y - head.y) * 0.31 - 45, 1e-9);
    }
}

TEST(TitleCrowTest, WithMotionOffItSitsStillOnThePerch) {
    test_support::TempDir tmp;
    engine::SceneTree tree;
    auto& settings = tree.root().add_child<SettingsManager>(engine::UserDir(tmp.path()));
    auto& crow = tree.root().add_child<TitleCrow>();
    for (int i = 0; i < 60; ++i) tree.step(1.0 / 60.0);
    EXPECT_NEAR(crow.clock_sec(), 1.0, 1e-6);
    // A plain field is written and the crow is not told, so it has to look at the setting while
    // the tree runs.
    settings.motion_effects_enabled = false;
    for (int i = 0; i < 60; ++i) tree.step(1.0 / 60.0);
    // Another 60 steps would have brought a running clock to about 2.0. With motion off it is set
    // to a fixed time instead of being stopped where it was, hence the exact comparisons here and
    // below.
    EXPECT_EQ(crow.clock_sec(), TitleCrow::STILL_SEC);
    EXPECT_EQ(crow.visible_pose(), 3);
    EXPECT_EQ(crow.picture_position(), TitleCrow::PERCH);
    EXPECT_EQ(crow.fold(), 1.0);
}

// The cache holds pictures weakly; a sheet let go after each frame would be read from disk,
// decoded and uploaded again on every frame the title shows.
TEST(TitleCrowTest, TheSheetIsHeldAcrossFramesAndLetGoWithTheCrow) {
    test_support::TempDir tmp;
    engine::Image sheet;
    sheet.width = 64;
    sheet.height = 32;
    sheet.rgba.assign(64 * 32 * 4, 200);
    // The picture goes into the generated directory under the sheet's own name. The content
    // directory given below is never created, so the sheet can only be found here.
    const auto png = tmp.path() / "generated" / (std::string(TitleCrow::SHEET) + ".png");
    std::filesystem::create_directories(png.parent_path());
    ASSERT_TRUE(engine::save_png(sheet, png));
    engine::Content content(tmp.path() / "content", tmp.path() / "generated");
    engine::TextureCache textures{content};
    engine::SceneTree tree;
    tree.set_context(engine::RuntimeContext{&content, nullptr, &textures, nullptr});
    auto* crow = &tree.root().add_child<TitleCrow>();
    // Weak, so that the test does not itself keep the sheet alive and spoil the checks after the
    // loop.
    std::weak_ptr<engine::Texture> first;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // A new canvas for each frame: its record holds the texture too, and both it and drawn let
        // go at the end of the pass. What keeps the sheet between frames must then be outside the
        // loop.
        engine::RecordingCanvas canvas;
        crow->pose(crow->visible_pose()).draw(canvas);
        ASSERT_EQ(canvas.records().size(), 1u);
        const engine::TexturePtr drawn = canvas.records()[0].command.texture;
        ASSERT_NE(drawn, nullptr);
        if (frame == 0) first = drawn;
        EXPECT_EQ(drawn, first.lock()) << "the same sheet every frame";
    }
    EXPECT_FALSE(first.expired()) << "held between frames";
    crow->queue_free();
    // queue_free only marks the crow; the step removes it, and its hold on the sheet ends with it.
    tree.step(1.0 / 60.0);
    EXPECT_TRUE(first.expired()) << "the title's crow gone, its sheet goes with it";
}

}  // namespace
