/*
 * Drives coroutine tasks through hand-stepped frames of a SceneTree and checks exactly when each
 * one resumes. A task is started on an owner node, runs until it first has to wait, and pushes to
 * a log that the test reads between steps, so the log shows where the task stands. The waits
 * covered are scaled time, real time, frame counts, a signal, a nested task and a tween's finish.
 * Pausing the owner holds a wait back, and freeing or removing it drops the wait. Logs and signals
 * enter the coroutines by reference, so they must outlive any resume.
 */
#include "engine/core/task.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

using namespace engine;

namespace {
// Goes through three kinds of wait in turn: scaled time, a signal whose emitted value becomes the
// co_await result, and unscaled time. A push follows each one, so the last entry tells which wait
// the task now sits in.
Task sequence(std::vector<std::string>& log, Signal<int>& go) {
    log.push_back("start");
    co_await wait(1.0);
    log.push_back("waited");
    const int v = co_await go;
    log.push_back("got " + std::to_string(v));
    co_await wait_real(0.5);
    log.push_back("end");
}

Task inner(std::vector<std::string>& log) {
    co_await wait(0.5);
    log.push_back("inner");
}

Task outer(std::vector<std::string>& log) {
    co_await inner(log);
    log.push_back("outer");
}
}  // namespace

TEST(TaskTest, WaitsSignalsAndRealTime) {
    SceneTree tree;
    auto& owner = tree.root().add_child<Node>("owner");
    std::vector<std::string> log;
    Signal<int> go;
    owner.start_task(sequence(log, go));
    EXPECT_EQ(log, std::vector<std::string>{"start"}) << "runs at once up to its first wait";
    tree.set_time_scale(2.0);
    // 0.4 s at scale 2 is 0.8 s of game time, short of the 1.0 s wait. The next 0.2 s brings it to
    // 1.2 s.
    tree.step(0.4);
    EXPECT_EQ(log.size(), 1u);
    tree.step(0.2);
    EXPECT_EQ(log.back(), "waited") << "game time is scaled";
    // The task resumes inside emit, so the result is checked with no step in between.
    go.emit(7);
    EXPECT_EQ(log.back(), "got 7");
    // Counted in real time, 0.3 s of the 0.5 s has passed. Scaled it would be 0.6 s and the task
    // would already have ended.
    tree.step(0.3);
    EXPECT_EQ(log.back(), "got 7") << "real time ignores the scale";
    tree.step(0.3);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(owner.running_task_count(), 0u);
}

TEST(TaskTest, DestroyedWithItsNodeNeverResumes) {
    SceneTree tree;
    auto& owner = tree.root().add_child<Node>("owner");
    std::vector<std::string> log;
    Signal<int> go;
    owner.start_task(sequence(log, go));
    tree.step(1.0);
    ASSERT_EQ(log.back(), "waited");
    // The task is now suspended on the signal. The short step lets the queued free happen before
    // the emit.
    owner.queue_free();
    tree.step(0.01);
    go.emit(1);  // the awaiting connection died with the node
    tree.step(1.0);
    EXPECT_EQ(log.back(), "waited");

    auto& second = tree.root().add_child<Node>("second");
    std::vector<std::string> log2;
    second.start_task(sequence(log2, go));
    // This owner is freed during the timed wait instead, and the 5 s that follow are well past its
    // 1.0 s.
    second.queue_free();
    tree.step(0.01);
    tree.step(5.0);
    EXPECT_EQ(log2, std::vector<std::string>{"start"}) << "a pending wait of a freed node is dropped";
}

TEST(TaskTest, PausedOwnerStopsItsWaitAndNestedTasksRunInOrder) {
    SceneTree tree;
    auto& owner = tree.root().add_child<Node>("owner");
    std::vector<std::string> log;
    owner.start_task(outer(log));
    engine::PauseHold hold = tree.hold_pause();
    tree.step(1.0);
    EXPECT_TRUE(log.empty()) << "a pausable owner's wait does not count while paused";
    // None of the paused second was credited to the wait, so the full 0.5 s is still needed.
    // Inner's end lets outer go on in the same step.
    hold.release();
    tree.step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

TEST(TaskTest, AwaitsATweenEnd) {
    SceneTree tree;
    auto& owner = tree.root().add_child<Node>("owner");
    bool done = false;
    auto& tw = owner.create_tween();
    tw.tween_interval(1.0);
    // The tween and the flag are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while captures stay in the lambda object and die with it.
    auto body = [](Tween& t, bool& flag) -> Task {
        co_await t.finished;
        flag = true;
    };
    owner.start_task(body(tw, done));
    tree.step(0.5);
    EXPECT_FALSE(done);
    tree.step(0.6);
    EXPECT_TRUE(done);
}

namespace {
// name is taken by value because the caller's temporary string is gone by the time the task
// resumes. The frame number is read after the wait, so it tells the frame of resumption.
Task frames_then_log(std::vector<std::string>& log, std::string name, int frames, const SceneTree& tree) {
    co_await wait_frames(frames);
    log.push_back(name + "@" + std::to_string(tree.frame_count()));
}

// Records the frame in which it processes, to show where in the frame a task goes on.
class FrameMarker : public Node {
public:
    FrameMarker(std::vector<std::string>& log) : Node("marker"), log_(log) {}
    void process(double) override { log_.push_back("process@" + std::to_string(tree()->frame_count())); }

private:
    std::vector<std::string>& log_;
};
}  // namespace

TEST(TaskTest, WaitFramesGoesOnInTheNthFrameAfterItsProcessing) {
    struct Case {
        int frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {"task@0", "process@1", "process@2", "process@3"}},
        {-2, {"task@0", "process@1", "process@2", "process@3"}},
        {1, {"process@1", "task@1", "process@2", "process@3"}},
        {3, {"process@1", "process@2", "process@3", "task@3"}},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        std::vector<std::string> log;
        auto& owner = tree.root().add_child<FrameMarker>(log);
        // With a count of zero or less the task logs inside start_task, before any step, hence
        // task@0. With 1 it resumes in frame 1, but after the node's own process call.
        owner.start_task(frames_then_log(log, "task", c.frames, tree));
        for (int i = 0; i < 3; ++i) tree.step(1.0 / 60.0);
        EXPECT_EQ(log, c.expected) << "wait_frames(" << c.frames << ")";
    }
}

TEST(TaskTest, WaitFramesKeepsOrderSkipsPausedFramesAndDiesWithItsNode) {
    SceneTree tree;
    auto& owner = tree.root().add_child<Node>("owner");
    std::vector<std::string> log;
    owner.start_task(frames_then_log(log, "first", 1, tree));
    owner.start_task(frames_then_log(log, "second", 1, tree));
    tree.step(0.0);  // a frame of no time still counts
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@1"})) << "resumed in the order started";

    log.clear();
    owner.start_task(frames_then_log(log, "paused", 2, tree));
    engine::PauseHold hold = tree.hold_pause();
    for (int i = 0; i < 4; ++i) tree.step(0.1);
    EXPECT_TRUE(log.empty()) << "a paused owner's frames do not count";
    hold.release();
    tree.step(0.1);
    EXPECT_TRUE(log.empty());
    tree.step(0.1);
    // One frame had passed before this task began. Four paused frames bring the count to 5 and two
    // counted ones to 7.
    EXPECT_EQ(log, std::vector<std::string>{"paused@7"});

    log.clear();
    auto& doomed = tree.root().add_child<Node>("doomed");
    doomed.start_task(frames_then_log(log, "doomed", 2, tree));
    auto& leaving = tree.root().add_child<Node>("leaving");
    leaving.start_task(frames_then_log(log, "leaving", 2, tree));
    doomed.queue_free();
    // kept holds the node alive through the steps, so its wait is dropped for leaving the tree,
    // not for being destroyed.
    auto kept = tree.root().remove_child(leaving);
    for (int i = 0; i < 4; ++i) tree.step(0.1);
    EXPECT_TRUE(log.empty()) << "a freed node's or a departed node's frame wait is dropped";
    ASSERT_TRUE(kept);
}
