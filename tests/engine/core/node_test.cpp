/*
 * Builds small node trees, advances them with SceneTree::step() and compares what the nodes
 * recorded with what was expected. Probe nodes write their enter, ready and exit hooks to a shared
 * log and add up the time given to process(), which makes order, pausing and scaling visible.
 * Freeing and scene changes are requested first and carried out at the end of a step, so several
 * tests check the state on both sides of it. Logs are declared before the tree, because nodes may
 * still write to them while the tree is torn down.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"

using namespace engine;

namespace {
// Records the order of its hooks into a shared log.
class Probe : public Node {
public:
    // Keeps a reference, so the log must outlive the probe.
    Probe(std::string name, std::vector<std::string>& log) : Node(std::move(name)), log_(log) {}
    // Sum of the times passed to process(). One number tells both whether the node was called and
    // with which scaling.
    double processed_sec = 0.0;

protected:
    void on_enter_tree() override { log_.push_back("enter " + name()); }
    void on_ready() override { log_.push_back("ready " + name()); }
    void on_exit_tree() override { log_.push_back("exit " + name()); }
    void process(double dt) override { processed_sec += dt; }

private:
    std::vector<std::string>& log_;
};

// On its first frame, adds one probe under itself and one beside itself.
class Spawner : public Node {
public:
    explicit Spawner(std::vector<std::string>& log) : Node("spawner"), log_(log) {}
    // Borrowed, since the tree owns the node. It also marks the work as done: once set, later
    // frames add nothing.
    Probe* child = nullptr;
    Probe* sibling = nullptr;

protected:
    void process(double) override {
        if (child) return;
        child = &add_child<Probe>("child", log_);
        // Goes into the list that holds the spawner itself, while the frame is being processed.
        sibling = &parent()->add_child<Probe>("sibling", log_);
    }

private:
    std::vector<std::string>& log_;
};
}  // namespace

TEST(NodeTest, EnterIsTopDownAndReadyIsChildrenFirst) {
    std::vector<std::string> log;
    SceneTree tree;
    // The subtree is put together outside the tree, so no hook runs until add_child_node() below
    // brings in all three nodes at once.
    auto parent = std::make_unique<Probe>("a", log);
    auto& b = parent->add_child<Probe>("b", log);
    b.add_child<Probe>("c", log);
    tree.root().add_child_node(std::move(parent));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c", "ready c", "ready b", "ready a"}));
    // Cleared so that the next comparison sees the exits alone, deepest node first.
    log.clear();
    tree.root().get_node("a")->queue_free();
    tree.step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit b", "exit a"}));
}

TEST(NodeTest, PathsNamesAndTypedFind) {
    SceneTree tree;
    auto& scene = tree.set_current_scene(std::make_unique<Node>("Level"));
    auto& hud = scene.add_child<Node2D>("Hud");
    auto& purse = hud.add_child<Node>("Purse");
    EXPECT_EQ(scene.get_node("Hud/Purse"), &purse);
    // Up from Purse to Hud, up again to Level, then down to Hud.
    EXPECT_EQ(purse.get_node("../../Hud"), &hud);
    EXPECT_EQ(purse.get_node("/root/Level/Hud"), &hud);
    EXPECT_EQ(scene.get_node("Hud/Missing"), nullptr);
    EXPECT_EQ(scene.find<Node2D>("Hud"), &hud);
    EXPECT_EQ(scene.find<Node2D>("Purse"), nullptr) << "wrong type reads null";
    EXPECT_EQ(scene.find_node("Purse"), &purse) << "found by name at any depth";
    EXPECT_EQ(purse.path(), "/root/Level/Hud/Purse");
}

TEST(NodeTest, NodeRefReadsNullAfterTheFreeAndGroupsForgetTheNode) {
    SceneTree tree;
    auto& n = tree.root().add_child<Node>("enemy");
    n.add_to_group("enemies");
    NodeRef<Node> ref(&n);
    int added = 0;
    // Connected after the enemy was added, so just the node added next is counted.
    tree.node_added.connect([&](Node&) { ++added; });
    tree.root().add_child<Node>("other");
    EXPECT_EQ(added, 1);
    ASSERT_EQ(tree.nodes_in_group("enemies").size(), 1u);
    n.queue_free();
    n.queue_free();  // twice is harmless
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    tree.step(0.01);
    EXPECT_FALSE(ref);
    // The group must let go of the node as well, or it would hand out a pointer to freed memory.
    EXPECT_TRUE(tree.nodes_in_group("enemies").empty());
}

TEST(NodeTest, ANodeHoldsManyGroupsInOrderWithoutDuplicates) {
    // A scene file may give one node any number of groups. Membership scanned name by name
    // made this many take seconds; with a set it is milliseconds. The speed itself is
    // measured in bench/core_bench; here only what must hold at that size.
    constexpr int GROUPS = 50000;
    SceneTree tree;
    auto& n = tree.root().add_child<Node>("many");
    auto loose = std::make_unique<Node>("loose");
    for (int i = 0; i < GROUPS; ++i) {
        const std::string g = "g" + std::to_string(i);
        n.add_to_group(g);
        n.add_to_group(g);  // a second add changes nothing
        // Every thousandth name, g0 to g49000, makes 50 groups given to a node that is still
        // outside the tree.
        if (i % 1000 == 0) loose->add_to_group(g);
    }
    // Fatal on failure, because the indexing below relies on this size.
    ASSERT_EQ(n.groups().size(), static_cast<std::size_t>(GROUPS));
    EXPECT_EQ(n.groups().front(), "g0");
    EXPECT_EQ(n.groups()[12345], "g12345") << "kept in the order added";
    EXPECT_TRUE(n.is_in_group("g" + std::to_string(GROUPS - 1)));
    EXPECT_FALSE(n.is_in_group("g" + std::to_string(GROUPS)));
    ASSERT_EQ(tree.nodes_in_group("g777").size(), 1u);

    n.remove_from_group("g777");
    // Removing a name that is already gone must change nothing; the size check below expects one
    // group fewer, not two.
    n.remove_from_group("g777");
    EXPECT_FALSE(n.is_in_group("g777"));
    EXPECT_TRUE(tree.nodes_in_group("g777").empty());
    EXPECT_EQ(n.groups().size(), static_cast<std::size_t>(GROUPS - 1));
    // The later names move down one place and keep their order, so slot 777 now holds g778.
    EXPECT_EQ(n.groups()[777], "g778");

    // Groups given before the node joins a tree are registered when it does.
    auto& joined = tree.root().add_child_node(std::move(loose));
    // n has been in the group since before the other node joined the tree, so it comes first.
    EXPECT_EQ(tree.first_node_in_group("g3000"), &n);
    EXPECT_EQ(joined.groups().size(), static_cast<std::size_t>(GROUPS / 1000));
    EXPECT_EQ(tree.nodes_in_group("g3000"), (std::vector<Node*>{&n, &joined}));
    joined.queue_free();
    tree.step(0.01);
    // Freeing one member leaves the other registered.
    EXPECT_EQ(tree.nodes_in_group("g3000"), std::vector<Node*>{&n});
}

TEST(NodeTest, MetadataKeepsJsonValues) {
    Node n("n");
    n.set_meta("mob_id", "goblin_scout");
    n.set_meta("tier", 3);
    EXPECT_EQ(n.get_meta("mob_id"), "goblin_scout");
    EXPECT_EQ(n.get_meta("tier").get<int>(), 3);
    // A missing key yields the fallback, which comes back as a JSON value like a stored one and is
    // read with get<int>().
    EXPECT_EQ(n.get_meta("missing", 7).get<int>(), 7);
    n.remove_meta("tier");
    EXPECT_FALSE(n.has_meta("tier"));
}

TEST(NodeTest, ReparentKeepsTheGlobalPlacement) {
    SceneTree tree;
    auto& a = tree.root().add_child<Node2D>("a");
    a.set_position({100, 50});
    auto& b = tree.root().add_child<Node2D>("b");
    b.set_position({10, 10});
    b.set_scale({2, 2});
    auto& item = a.add_child<Node2D>("item");
    item.set_position({5, 5});
    ASSERT_TRUE(item.global_position().is_equal_approx({105, 55}));
    // The new parent scales and shifts, so the local position has to be worked out again for the
    // item to stay in place on screen.
    item.reparent(b);
    EXPECT_EQ(item.parent(), &b);
    EXPECT_TRUE(item.global_position().is_equal_approx({105, 55}));
    // b maps a local point p to 2p + 10 on each axis. Solving for the kept global point gives (105
    // - 10) / 2 = 47.5 and (55 - 10) / 2 = 22.5.
    EXPECT_TRUE(item.position().is_equal_approx({47.5, 22.5}));
}

TEST(NodeTest, DeferredCallsAndChildSignals) {
    SceneTree tree;
    auto& parent = tree.root().add_child<Node>("p");
    std::vector<std::string> seen;
    // Connected before the child is added, or the signal would be missed.
    parent.child_entered_tree.connect([&](Node& c) { seen.push_back(c.name()); });
    parent.add_child<Node>("x");
    int calls = 0;
    // Queued, not run: the count stays 0 until the step below.
    parent.call_deferred([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    tree.step(0.01);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"x"});
}

TEST(NodeTest, PauseAndTimeScaleByProcessMode) {
    std::vector<std::string> log;  // outlives the tree, whose nodes write to it on exit
    SceneTree tree;
    auto& pausable = tree.root().add_child<Probe>("pausable", log);
    auto& always = tree.root().add_child<Probe>("always", log);
    // Set on the parent alone; the child added further down keeps its default mode and has to pick
    // this up.
    always.set_process_mode(ProcessMode::Always);
    auto& when_paused = tree.root().add_child<Probe>("when_paused", log);
    when_paused.set_process_mode(ProcessMode::WhenPaused);
    auto& real = tree.root().add_child<Probe>("real", log);
    real.set_real_time(true);
    auto& inherits = always.add_child<Probe>("inherits", log);
    auto& disabled = tree.root().add_child<Probe>("disabled", log);
    disabled.set_process_mode(ProcessMode::Disabled);

    // A step of 0.5 s at scale 2 gives scaled nodes 1.0 s and the real-time node 0.5 s.
    tree.set_time_scale(2.0);
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(pausable.processed_sec, 1.0) << "game time is scaled";
    EXPECT_DOUBLE_EQ(real.processed_sec, 0.5) << "real-time nodes ignore the scale";
    EXPECT_DOUBLE_EQ(when_paused.processed_sec, 0.0);

    // Kept in a variable for the rest of the test, since the pause lasts as long as the hold does.
    engine::PauseHold hold = tree.hold_pause();
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(pausable.processed_sec, 1.0) << "pausable nodes stop";
    EXPECT_DOUBLE_EQ(real.processed_sec, 0.5) << "real time still pauses with the tree";
    // 1.0 s from each of the two steps: the time scale applies during a pause too.
    EXPECT_DOUBLE_EQ(always.processed_sec, 2.0);
    EXPECT_DOUBLE_EQ(inherits.processed_sec, 2.0) << "inherits its parent's Always";
    // Got nothing in the first step and the scaled 1.0 s in this one.
    EXPECT_DOUBLE_EQ(when_paused.processed_sec, 1.0);
    EXPECT_DOUBLE_EQ(disabled.processed_sec, 0.0);
}

TEST(NodeTest, NodesAddedDuringAFrameStartProcessingOnTheNext) {
    std::vector<std::string> log;  // outlives the tree, whose nodes write to it on exit
    SceneTree tree;
    auto& spawner = tree.root().add_child<Spawner>(log);
    tree.step(0.25);
    ASSERT_NE(spawner.child, nullptr);
    ASSERT_NE(spawner.sibling, nullptr);
    EXPECT_TRUE(spawner.child->is_inside_tree());
    EXPECT_NE(std::find(log.begin(), log.end(), "ready sibling"), log.end()) << "ready at once";
    // Both come after the spawner in the walk, so only the frame's snapshot keeps them out.
    EXPECT_DOUBLE_EQ(spawner.child->processed_sec, 0.0) << "not in the frame that added it";
    EXPECT_DOUBLE_EQ(spawner.sibling->processed_sec, 0.0) << "not in the frame that added it";
    tree.step(0.25);
    // One step's worth, so the new nodes are not given the missed frame's time afterwards.
    EXPECT_DOUBLE_EQ(spawner.child->processed_sec, 0.25);
    EXPECT_DOUBLE_EQ(spawner.sibling->processed_sec, 0.25);
}

TEST(NodeTest, ChangeSceneAtTheEndOfTheFrameKeepsServices) {
    SceneTree tree;
    auto& service = tree.root().add_child<Node>("SettingsManager");
    // Watches a node directly under the root, beside the scene, which the change must leave alone.
    NodeRef<Node> service_ref(&service);
    tree.set_current_scene(std::make_unique<Node>("Title"));
    NodeRef<Node> old_scene(tree.current_scene());
    bool old_gone_when_made = false;
    // The function is stored and called during step(). It captures locals by reference, so they
    // have to live until then.
    tree.change_scene([&] {
        // The old scene is let go before the new one is made, so the two never stand at once.
        old_gone_when_made = !old_scene && tree.current_scene() == nullptr;
        return std::make_unique<Node>("Map");
    });
    EXPECT_EQ(tree.current_scene()->name(), "Title") << "not before the frame ends";
    tree.step(0.01);
    EXPECT_TRUE(old_gone_when_made);
    EXPECT_FALSE(old_scene);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Map");
    EXPECT_TRUE(service_ref);
}

TEST(NodeTest, AChangeAppliedNowRunsItsDeferredCallsAndLeavesNothingForTheFrame) {
    SceneTree tree;
    EXPECT_FALSE(tree.apply_scene_change()) << "none waits";
    tree.set_current_scene(std::make_unique<Node>("Boot"));
    int built = 0;
    bool deferred_ran = false;
    tree.change_scene([&] {
        ++built;
        // Queued while the new scene is being made, to show that such calls run within the same
        // apply_scene_change().
        tree.call_deferred([&] { deferred_ran = true; });
        return std::make_unique<Node>("Title");
    });
    ASSERT_TRUE(tree.apply_scene_change());
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Title");
    EXPECT_TRUE(deferred_ran) << "as at the end of a frame";
    EXPECT_FALSE(tree.scene_change_pending());
    EXPECT_EQ(tree.frame_count(), 0u) << "no frame was stepped";
    tree.step(0.01);
    // The request was used up when it was applied, so the step finds nothing to build.
    EXPECT_EQ(built, 1) << "the frame does not make it again";
    EXPECT_EQ(tree.current_scene()->name(), "Title");
}

namespace {
// Adds a probe under itself as it enters the tree, as screens build their parts there.
class BuildsOnEnter : public Probe {
public:
    BuildsOnEnter(std::string name, std::vector<std::string>& log) : Probe(std::move(name), log), log_(log) {}

protected:
    // Logs its own entry first, so that the parent stands before its parts in the log. The new
    // child is added while this node's entry is still under way, when both add_child() and the
    // walk over the children could enter it. The look-up keeps a second entry from adding another
    // part.
    void on_enter_tree() override {
        Probe::on_enter_tree();
        if (!find_node("part", false)) add_child<Probe>("part", log_).add_child<Probe>("bolt", log_);
    }

private:
    // Its own reference to the same log, because Probe keeps its one private.
    std::vector<std::string>& log_;
};
}  // namespace

TEST(NodeTest, AChildAddedAsItsParentEntersEntersOnce) {
    std::vector<std::string> log;
    SceneTree tree;
    std::size_t added = 0, removed = 0;
    tree.node_added.connect([&](Node&) { ++added; });
    tree.node_removed.connect([&](Node&) { ++removed; });
    // Straight under a node in the tree, and as part of a subtree entering with it.
    tree.root().add_child<BuildsOnEnter>("screen", log);
    auto outer = std::make_unique<Probe>("outer", log);
    outer->add_child<BuildsOnEnter>("inner", log);
    tree.root().add_child_node(std::move(outer));
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter part"), 2) << ::testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter bolt"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ready part"), 2);
    // Three nodes under the first screen (screen, part, bolt) and four in the second subtree
    // (outer, inner, part, bolt). A node entered twice would raise the count.
    EXPECT_EQ(added, 7u);
    tree.root().get_node("screen")->queue_free();
    tree.root().get_node("outer")->queue_free();
    tree.step(0.01);
    // Each of the seven is reported once on the way out as well.
    EXPECT_EQ(removed, 7u);
}

namespace {
// Destroys a node later in the walk, or removes and keeps it, when processed.
class Remover : public Node {
public:
    Remover() : Node("remover") {}
    Node* victim = nullptr;
    bool keep = false;
    // Owns the removed node when keep is set, so the test can look at it after the step.
    std::unique_ptr<Node> kept;

protected:
    void process(double) override {
        if (!victim) return;
        // Ownership comes back to this function. Unless it is moved to kept, the node is destroyed
        // on return, in the middle of the tree's walk.
        auto owned = victim->parent()->remove_child(*victim);
        if (keep) kept = std::move(owned);
        // Cleared so that the next frame does not touch a node that may be gone.
        victim = nullptr;
    }
};

// Gives process() a body that calls the empty base, as screens that extend a control do.
class CallsBase : public Node {
public:
    CallsBase() : Node("calls_base") {}
    int calls = 0;

protected:
    void process(double dt) override {
        ++calls;
        Node::process(dt);
    }
};
// Takes over the constructors and adds no process(), so it stands for a derived class without a
// body of its own.
class Plain2D : public Node2D {
public:
    using Node2D::Node2D;
};
}  // namespace

TEST(NodeTest, TheProcessWalkSkipsNodesDestroyedOrRemovedDuringIt) {
    std::vector<std::string> log;
    for (const bool keep : {false, true}) {
        SceneTree tree;
        // Added first, so it is processed before its victim and the victim's turn is still to come
        // when it is removed.
        auto& remover = tree.root().add_child<Remover>();
        auto& holder = tree.root().add_child<Node>("holder");
        auto& doomed = holder.add_child<Probe>("doomed", log);
        auto& after = tree.root().add_child<Probe>("after", log);
        remover.victim = &doomed;
        remover.keep = keep;
        tree.step(0.5);  // destroyed (ASan would see a read) or out of the tree: skipped either way
        EXPECT_DOUBLE_EQ(after.processed_sec, 0.5) << "the walk goes on past the slot";
        if (keep) {
            ASSERT_NE(remover.kept, nullptr);
            // The cast is valid because the victim was created as a Probe. Zero means that it was
            // taken out before its turn and not called afterwards.
            EXPECT_DOUBLE_EQ(static_cast<Probe&>(*remover.kept).processed_sec, 0.0);
        }
        tree.step(0.5);
        EXPECT_DOUBLE_EQ(after.processed_sec, 1.0);
    }
}

TEST(NodeTest, OnlyNodesWithAProcessBodyAreWalkedAndEachIsCalledOncePerFrame) {
    std::vector<std::string> log;
    const Node plain("plain");
    const Plain2D plain_2d("plain_2d");
    const Probe probe("probe", log);
    const CallsBase calls_base;
#if defined(__GNUC__) && !defined(__clang__)
    // Clang defines __GNUC__ too, hence the second condition. With other compilers just the true
    // answers are checked.
    EXPECT_FALSE(plain.overrides_process());
    EXPECT_FALSE(plain_2d.overrides_process());
#endif
    EXPECT_TRUE(probe.overrides_process());
    EXPECT_TRUE(calls_base.overrides_process()) << "a body that calls the base is still a body";
    SceneTree tree;
    auto& walked = tree.root().add_child<CallsBase>();
    tree.step(0.1);
    tree.step(0.1);
    // Two steps, two calls: calling the base from the body does not bring a second call.
    EXPECT_EQ(walked.calls, 2);
}

TEST(NodeTest, CanvasWalksStopAtLayersAndPassThroughPlainNodes) {
    SceneTree tree;
    auto& outer = tree.root().add_child<Node2D>("outer");
    outer.set_position({100.0, 0.0});
    auto& plain = outer.add_child<Node>("plain");
    auto& inner = plain.add_child<Node2D>("inner");
    inner.set_position({0.0, 10.0});
    EXPECT_EQ(inner.global_position().x, 100.0) << "through a plain node to the item above";
    EXPECT_EQ(inner.global_position().y, 10.0);
    auto& layer = outer.add_child<CanvasLayer>(3, "layer");
    auto& on_layer = layer.add_child<Node2D>("on_layer");
    on_layer.set_position({5.0, 5.0});
    // With outer's offset added it would be 105.
    EXPECT_EQ(on_layer.global_position().x, 5.0) << "a layer starts its own space";
    EXPECT_EQ(on_layer.canvas_layer(), &layer);
    EXPECT_EQ(inner.canvas_layer(), nullptr);
    layer.set_visible(false);
    // The item itself was not hidden; it follows the layer above it.
    EXPECT_FALSE(on_layer.is_visible_in_tree());
    outer.set_modulate({0.5, 0.5, 0.5, 1.0});
    // The tint passes through the plain node to the item below but, like the position, stops at
    // the layer.
    EXPECT_DOUBLE_EQ(inner.modulate_in_tree().r, 0.5);
    EXPECT_DOUBLE_EQ(on_layer.modulate_in_tree().r, 1.0);
}

TEST(NodeTest, ANode2DsTransformIsTransformTwoDMakeBitForBit) {
    // The sines are kept while the rotation and skew stand; each change (signed zeros too) is
    // worked out again, so the answer never differs from a fresh one.
    Node2D n("n");
    n.set_position({3.5, -2.25});
    n.set_scale({1.5, -0.75});
    // Taken in pairs with the skews. Step 1 changes just the sign of zero, which == cannot see;
    // step 3 changes the skew alone, and step 4 the rotation alone. Reusing an old sine in any of
    // these would show.
    const double rotations[] = {0.0, -0.0, 0.7, 0.7, -2.9, 1e-300, 0.0, 3.14159};
    const double skews[] = {0.0, 0.0, 0.0, 0.3, 0.3, -0.0, 0.1, 0.0};
    for (std::size_t i = 0; i < std::size(rotations); ++i) {
        n.set_rotation(rotations[i]);
        n.set_skew(skews[i]);
        const Transform2D got = n.local_transform();
        const Transform2D want = Transform2D::make(n.position(), rotations[i], n.scale(), skews[i]);
        // Copied into plain arrays so that the parts can be compared by index and as raw bytes.
        const double got_v[] = {got.x.x, got.x.y, got.y.x, got.y.y, got.origin.x, got.origin.y};
        const double want_v[] = {want.x.x, want.x.y, want.y.x, want.y.y, want.origin.x, want.origin.y};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(std::signbit(got_v[k]), std::signbit(want_v[k])) << "step " << i << " part " << k;
        // Compares bits, since 0.0 == -0.0 would let a wrong sign through. The loop above names
        // the part whose sign differs.
        EXPECT_EQ(0, std::memcmp(got_v, want_v, sizeof got_v)) << "step " << i;
    }
}
