/*
 * Checks the easing curves as plain functions, then tweens that tree steps drive into local
 * variables or node properties. A tween runs its steps in the order they were added, parallel()
 * sets a tweener beside the step before it, and time left over from one step flows into the next.
 * The tests read the written value between tree steps, so each expected number follows from step
 * length, time scale and duration. A tween made by a node shares that node's life and pause, while
 * one made by the tree does not depend on the current scene.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"

using namespace engine;

TEST(TweenTest, TransitionValuesAtStartMiddleAndEnd) {
    struct Case {
        Trans trans;
        Ease ease;
        double mid;
    };
    // Midpoints of the usual curves; every curve starts at 0 and ends at 1.
    const Case cases[] = {
        {Trans::Linear, Ease::In, 0.5},
        {Trans::Sine, Ease::In, 1.0 - std::cos(PI / 4.0)},
        {Trans::Quad, Ease::In, 0.25},
        {Trans::Quad, Ease::Out, 0.75},
        {Trans::Cubic, Ease::In, 0.125},
        {Trans::Quart, Ease::In, 0.0625},
        {Trans::Quint, Ease::In, 0.03125},
        {Trans::Quad, Ease::InOut, 0.5},
        {Trans::Cubic, Ease::OutIn, 0.5},
        {Trans::Circ, Ease::In, 1.0 - std::sqrt(0.75)},
        {Trans::Expo, Ease::In, std::pow(2.0, -5.0) - 0.0005},
        {Trans::Back, Ease::In, 0.125 * (2.70158 * 0.5 - 1.70158) * 2},
        {Trans::Bounce, Ease::Out, 0.765625},
        {Trans::Elastic, Ease::InOut, 0.5},
    };
    // Quad with In gives 0.5 * 0.5 = 0.25 at the middle, and Out mirrors it to 1 - 0.25 = 0.75.
    // InOut and OutIn join two halves there, hence 0.5.
    for (const auto& c : cases) {
        // Names the pair in a failure message, since the checks below would print only numbers.
        SCOPED_TRACE(testing::Message() << "trans " << static_cast<int>(c.trans) << " ease "
                                        << static_cast<int>(c.ease));
        EXPECT_NEAR(ease(0.0, c.trans, c.ease), 0.0, 1e-9);
        EXPECT_NEAR(ease(1.0, c.trans, c.ease), 1.0, 1e-9);
        EXPECT_NEAR(ease(0.5, c.trans, c.ease), c.mid, 1e-6);
    }
    // Every transition and ease ends exactly on its target.
    for (int t = 0; t <= static_cast<int>(Trans::Spring); ++t)
        for (int e = 0; e <= static_cast<int>(Ease::OutIn); ++e) {
            // The loops reach up to Spring and OutIn, so an enumerator added after either is not
            // covered until the bound moves.
            EXPECT_NEAR(ease(0.0, static_cast<Trans>(t), static_cast<Ease>(e)), 0.0, 1e-3) << t << "/" << e;
            EXPECT_NEAR(ease(1.0, static_cast<Trans>(t), static_cast<Ease>(e)), 1.0, 1e-3) << t << "/" << e;
        }
    // At 0.2 the curve is 0.04 * (2.70158 * 0.2 - 1.70158), about -0.046. Code fed by an ease must
    // therefore cope with values outside 0 to 1.
    EXPECT_LT(ease(0.2, Trans::Back, Ease::In), 0.0) << "back dips below the start";
}

TEST(TweenTest, PropertyTweenOnANodeWithTheTree) {
    SceneTree tree;
    auto& n = tree.root().add_child<Node2D>("n");
    n.set_position({0, 0});
    auto& tw = n.create_tween();
    // No start value is passed: it comes from the getter, (0, 0) here, so a quarter of the second
    // lands on x = 25.
    tw.tween_property<Vec2>(
        &n, [&] { return n.position(); }, [&](Vec2 p) { n.set_position(p); }, Vec2{100, 0}, 1.0);
    int finished = 0;
    tw.finished.connect([&] { ++finished; });
    tree.step(0.25);
    EXPECT_NEAR(n.position().x, 25.0, 1e-9);
    tree.step(0.25);
    EXPECT_NEAR(n.position().x, 50.0, 1e-9);
    // 1.5 s have now passed for a 1.0 s tween. The value stops on its target, finished fires once
    // and the tree lets the tween go.
    tree.step(1.0);
    EXPECT_DOUBLE_EQ(n.position().x, 100.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tree.active_tween_count(), 0u);
}

TEST(TweenTest, SequenceWithAParallelStepAndCallbacks) {
    SceneTree tree;
    double a = 0, b = 0;
    std::vector<std::string> order;
    auto& tw = tree.create_tween();
    tw.tween_method<double>(
        nullptr, [&](double v) { a = v; }, 0.0, 10.0, 1.0);
    tw.tween_method<double>(
        nullptr, [&](double v) { b = v; }, 0.0, 4.0, 2.0);
    // Runs a from 10 to 20 during the first half of b's 2 s. The step lasts as long as its longest
    // tweener, so the callback comes at 1 + 2 = 3 s.
    tw.parallel().tween_method<double>(
        nullptr, [&](double v) { a = v; }, 10.0, 20.0, 1.0);
    tw.tween_callback([&] { order.push_back("done"); });
    tree.step(1.0);
    EXPECT_DOUBLE_EQ(a, 10.0);
    EXPECT_DOUBLE_EQ(b, 0.0) << "second step has not begun";
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(b, 1.0);
    EXPECT_DOUBLE_EQ(a, 15.0) << "parallel tweener runs beside the second";
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(a, 20.0);
    EXPECT_DOUBLE_EQ(b, 2.0);
    EXPECT_TRUE(order.empty());
    tree.step(1.0);
    EXPECT_DOUBLE_EQ(b, 4.0);
    EXPECT_EQ(order, std::vector<std::string>{"done"});
}

TEST(TweenTest, LeftoverTimeCarriesIntoTheNextStepAndLoops) {
    SceneTree tree;
    double v = 0;
    auto& tw = tree.create_tween();
    tw.set_loops(2);
    tw.tween_method<double>(
        nullptr, [&](double x) { v = x; }, 0.0, 1.0, 1.0);
    tw.tween_method<double>(
        nullptr, [&](double x) { v = x; }, 1.0, 0.0, 1.0);
    int loops = 0;
    tw.loop_finished.connect([&](int) { ++loops; });
    // One pass takes 2 s, up and then down. At 1.5 s the value is half way down, and at 2.5 s half
    // way up again in the second pass; both read 0.5, so the loop count tells them apart.
    tree.step(1.5);
    EXPECT_NEAR(v, 0.5, 1e-9) << "0.5 s of the second step already ran";
    tree.step(1.0);
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(v, 0.5, 1e-9);
    // Far beyond the 4 s of both passes: the surplus does not start a third loop.
    tree.step(10.0);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(tree.active_tween_count(), 0u) << "a finished tween is dropped";
}

TEST(TweenTest, BoundTweenDiesWithItsNodeAndFollowsPauseTreeTweenDoesNot) {
    SceneTree tree;
    auto& n = tree.root().add_child<Node>("n");
    double bound_v = 0, tree_v = 0, ignoring_v = 0;
    n.create_tween().tween_method<double>(
        nullptr, [&](double x) { bound_v = x; }, 0.0, 1.0, 1.0);
    tree.create_tween()
        .set_pause_mode(TweenPauseMode::Process)
        .tween_method<double>(
            nullptr, [&](double x) { tree_v = x; }, 0.0, 1.0, 1.0);
    tree.create_tween().set_ignore_time_scale().tween_method<double>(
        nullptr, [&](double x) { ignoring_v = x; }, 0.0, 1.0, 1.0);
    // At scale 2 a step of 0.25 s counts as 0.5 s for the first two tweens and stays 0.25 s for
    // the one that ignores the scale.
    tree.set_time_scale(2.0);
    tree.step(0.25);
    EXPECT_DOUBLE_EQ(bound_v, 0.5);
    EXPECT_DOUBLE_EQ(tree_v, 0.5);
    EXPECT_DOUBLE_EQ(ignoring_v, 0.25);
    engine::PauseHold hold = tree.hold_pause();
    tree.step(0.1);
    EXPECT_DOUBLE_EQ(bound_v, 0.5) << "a bound tween follows its node's pause";
    // The Process mode keeps this tween running under the pause: 0.1 s at scale 2 adds 0.2 to 0.5.
    EXPECT_DOUBLE_EQ(tree_v, 0.7);
    hold.release();
    n.queue_free();
    // A step of no time lets the queued free take effect first. The next step would move bound_v
    // if the tween had survived.
    tree.step(0.0);
    tree.step(0.1);
    EXPECT_DOUBLE_EQ(bound_v, 0.5) << "killed with its node";
}

TEST(TweenTest, TreeTweenOutlivesAScreenChange) {
    SceneTree tree;
    tree.set_current_scene(std::make_unique<Node>("A"));
    // The target hangs from the root beside the current scene, so replacing A with B leaves it
    // alive for the tween to write to.
    auto& carried = tree.root().add_child<Node2D>("Carried");
    auto& tw = tree.create_tween();
    tw.tween_property<double>(
        &carried, [&] { return carried.modulate().a; }, [&](double a) { carried.set_modulate(Color(1, 1, 1, a)); }, 0.0,
        1.0);
    tree.change_scene([] { return std::make_unique<Node>("B"); });
    tree.step(0.5);
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(carried.modulate().a, 0.0);
}

TEST(TweenTest, RelativeAndFromValues) {
    SceneTree tree;
    double v = 5.0;
    auto& tw = tree.create_tween();
    // As a relative target, 10 is added to the start: from 5 the tween runs to 15, so half way is
    // 10.
    tw.tween_property<double>(
          nullptr, [&] { return v; }, [&](double x) { v = x; }, 10.0, 1.0)
        .as_relative();
    // from() replaces the start that the getter would give, 15 by then. The 1.0 s step spends 0.5
    // s finishing the first tweener and 0.5 s here, from 100 down to 50.
    tw.tween_property<double>(
          nullptr, [&] { return v; }, [&](double x) { v = x; }, 0.0, 1.0)
        .from(100.0);
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(v, 10.0);
    tree.step(1.0);
    EXPECT_DOUBLE_EQ(v, 50.0) << "half way from the given start of 100";
}
