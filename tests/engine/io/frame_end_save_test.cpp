/*
 * Checks that FrameEndSave gathers many changed calls into one snapshot at the end of a SceneTree
 * frame and passes the text to a BackgroundWriter. Each test sets the writer first, then calls
 * changed, steps the tree if the node is in one, and flushes the writer before it looks at the
 * files.
 */
#include "engine/io/frame_end_save.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/io/background_writer.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// A node with one saved counter, and the number of times it was serialised.
struct CounterStore {
    explicit CounterStore(Node& node)
        : save(
              node, [this] { return (++snapshots, std::to_string(value)); },
              [this](const std::string&) { ++failures; }) {}
    // The counters are declared before save, so they are initialised before it and destroyed after
    // it; its callbacks reach them through this.
    int value = 0;
    int snapshots = 0;
    int failures = 0;
    FrameEndSave save;
};

TEST(FrameEndSaveTest, InATreeTheFrameEndMakesOneSnapshotOutsideOneIsMadeAtOnce) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    BackgroundWriter writer(dir);
    SceneTree tree;
    Node& node = tree.root().add_child<Node>("Store");
    CounterStore store(node);
    store.save.set_writer(&writer);
    for (store.value = 1; store.value <= 10; ++store.value) store.save.changed("n.txt");
    // The loop ends with value at 11. Taking one off gives back 10, the value at the last changed
    // call, which the snapshot at the frame end must hold.
    --store.value;
    EXPECT_EQ(store.snapshots, 0);
    tree.step(0.016);
    writer.flush();
    EXPECT_EQ(store.snapshots, 1);
    EXPECT_EQ(dir.read("n.txt"), "10");

    Node outside("Outside");
    CounterStore loose(outside);
    loose.save.set_writer(&writer);
    loose.value = 7;
    loose.save.changed("loose.txt");
    EXPECT_EQ(loose.snapshots, 1) << "no frame end to wait for";
    writer.flush();
    EXPECT_EQ(dir.read("loose.txt"), "7");
    EXPECT_FALSE(loose.save.unsaved());
}

TEST(FrameEndSaveTest, AnOwnerGoneBeforeTheFrameEndOrTheResultIsLeftAlone) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    BackgroundWriter writer(dir);
    SceneTree tree;
    {
        Node& node = tree.root().add_child<Node>("Store");
        auto store = std::make_unique<CounterStore>(node);
        store->save.set_writer(&writer);
        store->save.changed("gone.txt");
        store.reset();
        tree.root().remove_child(node);  // the frame-end call now finds its owner gone
    }
    tree.step(0.016);
    writer.flush();
    EXPECT_FALSE(dir.exists("gone.txt"));

    auto node = std::make_unique<Node>("Later");
    auto store = std::make_unique<CounterStore>(*node);
    store->save.set_writer(&writer);
    store->save.changed("later.txt");  // outside a tree: queued at once
    store.reset();
    node.reset();
    writer.flush();  // its result finds nobody to tell
    // The text was taken before the owner went away, so the file is still written, with the
    // initial value 0.
    EXPECT_EQ(dir.read("later.txt"), "0");
}

}  // namespace
