/*
 * Takes, moves and drops PauseHold objects and checks the tree's count of them. The tree is paused
 * while the count is above zero, and a clock node shows whether game time really stands still.
 */
#include "engine/core/pause_hold.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "engine/core/scene_tree.h"

using namespace engine;

namespace {

// Counts the game time it is given.
class Clock : public Node {
public:
    double processed_sec = 0.0;

protected:
    void process(double dt_sec) override { processed_sec += dt_sec; }
};

}  // namespace

TEST(PauseHoldTest, TheTreeStaysPausedUntilTheLastHoldLetsGo) {
    SceneTree tree;
    auto& clock = tree.root().add_child<Clock>();
    EXPECT_FALSE(tree.paused());

    PauseHold menu = tree.hold_pause();
    // Wrapped in an optional so that it can be destroyed before the test ends.
    std::optional<PauseHold> briefing(tree.hold_pause());
    EXPECT_TRUE(tree.paused());
    EXPECT_EQ(tree.pause_hold_count(), 2);

    menu.release();
    menu.release();  // a second release lets go of nothing more
    EXPECT_FALSE(menu.held());
    EXPECT_TRUE(tree.paused()) << "one owner letting go leaves the other's pause";
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(clock.processed_sec, 0.0);
    EXPECT_DOUBLE_EQ(tree.game_time_sec(), 0.0) << "game time stands while held";

    briefing.reset();  // destroyed: its owner left
    EXPECT_FALSE(tree.paused());
    EXPECT_EQ(tree.pause_hold_count(), 0);
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(clock.processed_sec, 0.5);
}

TEST(PauseHoldTest, AMovedHoldIsOneShareAndAssigningOverAHoldLetsTheOldOneGo) {
    SceneTree tree;
    PauseHold first = tree.hold_pause();
    PauseHold moved(std::move(first));
    EXPECT_FALSE(first.held());  // NOLINT(bugprone-use-after-move): a moved-from hold holds nothing
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(tree.pause_hold_count(), 1);

    PauseHold other = tree.hold_pause();
    // Two holds exist before this line. The old share of the target is dropped and the other is
    // taken over, which leaves one.
    moved = std::move(other);
    EXPECT_EQ(tree.pause_hold_count(), 1) << "the overwritten hold let go, the moved one did not count twice";
    // The new hold is taken before the old one is let go, so the count goes from 1 to 2 and back
    // to 1.
    moved = tree.hold_pause();  // taking again over a held share
    EXPECT_EQ(tree.pause_hold_count(), 1);
    moved = PauseHold();
    EXPECT_FALSE(tree.paused());
}

TEST(PauseHoldTest, AHoldThatOutlivesItsTreeLetsGoSafely) {
    PauseHold late;
    {
        auto tree = std::make_unique<SceneTree>();
        late = tree->hold_pause();
        EXPECT_TRUE(tree->paused());
    }
    // The hold still reports itself as held, so release() must cope with a tree that is gone.
    EXPECT_TRUE(late.held());
    late.release();
    EXPECT_FALSE(late.held());
}
