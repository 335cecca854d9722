/*
 * Exercises Signal where listeners change it during emit(): disconnecting, connecting, destroying
 * the signal or freeing the node that owns it. Counters captured by reference show which slots
 * ran.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

using namespace engine;

TEST(SignalTest, OneShotConnectionFiresOnce) {
    Signal<int> s;
    int calls = 0, last = 0;
    s.connect_once([&](int v) {
        ++calls;
        last = v;
    });
    s.emit(3);
    s.emit(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(s.connection_count(), 0u);
}

TEST(SignalTest, DisconnectByHandleAndDuringEmit) {
    Signal<> s;
    int a = 0, b = 0;
    // Captured by reference, because the id is not known until the second slot is connected.
    ConnectionId second = 0;
    s.connect([&] {
        ++a;
        s.disconnect(second);
    });
    second = s.connect([&] { ++b; });
    s.emit();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "a slot disconnected earlier in the same emit must not run";
    s.emit();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

TEST(SignalTest, SlotConnectedDuringEmitWaitsForTheNextEmit) {
    Signal<> s;
    int late = 0;
    // Each emit adds one more slot. The second emit runs the slot added by the first, while the
    // one it adds itself waits, so the count is 1.
    s.connect([&] { s.connect([&] { ++late; }); });
    s.emit();
    EXPECT_EQ(late, 0);
    s.emit();
    EXPECT_EQ(late, 1);
}

TEST(SignalTest, ConnectionDiesWithItsOwner) {
    Signal<> s;
    int calls = 0;
    {
        Node owner("owner");
        // Passing the owner ties the slot to the node's life; the emit after the block finds it
        // gone.
        s.connect([&] { ++calls; }, &owner);
        s.emit();
    }
    s.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.connection_count(), 0u);
}

TEST(SignalTest, ListenerMayDestroyTheSignal) {
    auto s = std::make_unique<Signal<>>();
    int after = 0;
    // Destroys the signal while its emit() is still running, so emit() must stop there without
    // reading its slots again.
    s->connect([&] { s.reset(); });
    s->connect([&] { ++after; });
    s->emit();
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(SignalTest, NodeFreedWhileItsSignalIsEmitting) {
    SceneTree tree;
    auto& holder = tree.root().add_child<Node>("holder");
    auto& emitter = holder.add_child<Node>("emitter");
    NodeRef<Node> ref(&emitter);
    int second = 0;
    emitter.renamed.connect([&] { emitter.queue_free(); });
    emitter.renamed.connect([&] { ++second; });
    emitter.set_name("renamed");
    EXPECT_EQ(second, 1) << "queue_free defers, so later listeners still run";
    EXPECT_TRUE(ref);
    tree.step(0.016);
    EXPECT_FALSE(ref) << "freed at the end of the frame";
    EXPECT_EQ(holder.child_count(), 0u);
}
