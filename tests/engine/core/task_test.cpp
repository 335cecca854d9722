#include "engine/core/task.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

using namespace engine;

namespace {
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
    tree.step(0.4);
    EXPECT_EQ(log.size(), 1u);
    tree.step(0.2);
    EXPECT_EQ(log.back(), "waited") << "game time is scaled";
    go.emit(7);
    EXPECT_EQ(log.back(), "got 7");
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
    owner.queue_free();
    tree.step(0.01);
    go.emit(1);  // the awaiting connection died with the node
    tree.step(1.0);
    EXPECT_EQ(log.back(), "waited");

    auto& second = tree.root().add_child<Node>("second");
    std::vector<std::string> log2;
    second.start_task(sequence(log2, go));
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
    tree.set_paused(true);
    tree.step(1.0);
    EXPECT_TRUE(log.empty()) << "a pausable owner's wait does not count while paused";
    tree.set_paused(false);
    tree.step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

TEST(TaskTest, AwaitsATweenEnd) {
    SceneTree tree;
    auto& owner = tree.root().add_child<Node>("owner");
    bool done = false;
    auto& tw = owner.create_tween();
    tw.tween_interval(1.0);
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
