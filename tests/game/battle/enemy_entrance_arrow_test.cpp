// The entrance arrow: its real-time scroll, its faint ends and its fade.
#include "game/battle/enemy_entrance_arrow.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/geom/path_2d.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"

using game::EnemyEntranceArrow;

namespace {

// Steps a bare scene tree by hand and reads the arrow's scroll, chevron strength, visibility and
// fade after each step. The struct lays one straight road from the origin to `length`; the tree
// owns the scene, so `road` is only a borrowed pointer that lasts as long as that scene does. An
// arrow finds its road through its parent, so the tests hang it under `road`, or elsewhere to see
// it hide.
struct Field {
    engine::SceneTree tree;
    engine::Path2D* road = nullptr;
    explicit Field(double length) {
        auto root = std::make_unique<engine::Node2D>("Battle");
        road = &root->add_child<engine::Path2D>("Road");
        road->ensure_curve().add_point({0, 0});
        road->ensure_curve().add_point({length, 0});
        tree.set_current_scene(std::move(root));
    }
};

TEST(EnemyEntranceArrowTest, ScrollsInRealTimeWhateverTheBattleSpeed) {
    for (double speed : {1.0, 2.0, 3.0}) {
        Field f(1000.0);
        auto& arrow = f.road->add_child<EnemyEntranceArrow>();
        f.tree.set_time_scale(speed);
        // Sixty frames make one second. A scroll that followed the battle's speed would reach 330
        // at 3x instead of 110.
        for (int i = 0; i < 60; ++i) f.tree.step(1.0 / 60.0);
        EXPECT_NEAR(arrow.scroll(), 110.0, 1e-6) << speed << "x";
    }
}

TEST(EnemyEntranceArrowTest, ChevronsFadeInAndOutAlongTheRoad) {
    EXPECT_DOUBLE_EQ(EnemyEntranceArrow::chevron_alpha(0.0, 1000.0), 0.0);
    // Half strength comes 30 px after the start but 40 px before the end (960 of 1000), so the two
    // ramps differ in length.
    EXPECT_DOUBLE_EQ(EnemyEntranceArrow::chevron_alpha(30.0, 1000.0), 0.55 * 0.5);
    EXPECT_DOUBLE_EQ(EnemyEntranceArrow::chevron_alpha(500.0, 1000.0), 0.55);
    EXPECT_DOUBLE_EQ(EnemyEntranceArrow::chevron_alpha(960.0, 1000.0), 0.55 * 0.5);
    // A road of 100 px is faint all along.
    for (double d = 1.0; d < 100.0; d += 1.0) EXPECT_LT(EnemyEntranceArrow::chevron_alpha(d, 100.0), 0.55) << d;

    Field f(1000.0);
    auto& arrow = f.road->add_child<EnemyEntranceArrow>();
    f.tree.step(0.1);  // scroll 11: chevrons at 11, 75, ... 971
    engine::RecordingCanvas canvas;
    engine::SceneRenderer renderer;
    renderer.draw(f.tree.root(), canvas);
    std::size_t fills = 0;
    for (const auto& rec : canvas.records())
        if (rec.command.item == &arrow && rec.command.kind == engine::DrawKind::Polygon) ++fills;
    // From 11 to 971 there are 15 gaps of 64 px, hence 16 chevrons of one polygon each; the next,
    // at 1035, would lie past the road's end.
    EXPECT_EQ(fills, 16u);
}

TEST(EnemyEntranceArrowTest, HidesWithoutAUsableRoad) {
    Field f(1000.0);
    auto& lonely = f.tree.current_scene()->add_child<EnemyEntranceArrow>();
    auto& bare_road = f.tree.current_scene()->add_child<engine::Path2D>();
    auto& on_bare = bare_road.add_child<EnemyEntranceArrow>();
    f.tree.step(0.1);
    EXPECT_FALSE(lonely.visible());
    EXPECT_FALSE(on_bare.visible());
    EXPECT_FALSE(on_bare.active());
    EXPECT_DOUBLE_EQ(on_bare.scroll(), 0.0);
}

TEST(EnemyEntranceArrowTest, FadesOutOverGameTimeThenGoes) {
    Field f(1000.0);
    auto& a = f.road->add_child<EnemyEntranceArrow>();
    engine::NodeRef<EnemyEntranceArrow> arrow(&a);
    f.tree.step(0.0);
    a.fade_out(1.0);
    f.tree.step(0.5);
    EXPECT_NEAR(a.modulate().a, 0.5, 1e-9);
    a.fade_out(10.0);  // changes nothing
    // At 0.75 s of a 1 s fade a quarter is left. Had the second call restarted the fade over 10 s,
    // the alpha below would be far higher.
    const double scrolled = a.scroll();
    f.tree.step(0.25);
    EXPECT_GT(a.scroll(), scrolled) << "keeps scrolling while it fades";
    EXPECT_NEAR(a.modulate().a, 0.25, 1e-9);
    f.tree.step(0.3);
    EXPECT_FALSE(arrow);
}

}  // namespace
