/*
 * Drives events through a SceneTree and compares the order in which the stages hear them: early
 * handlers, controls, node input, unhandled input, then the pickable field. The Routing fixture
 * wires a router, two listeners and one area to a shared log of names. Events are queued first and
 * delivered by a tree step, so the log is read only after stepping. An event that one stage takes
 * must leave no entry from the later ones.
 */
#include "engine/input/input_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/geom/area_2d.h"
#include "engine/geom/overlap_world.h"
#include "engine/input/input_events.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// Stands in for the controls stage. The log pointer must be set before the first event, because
// route writes through it.
struct FakeControls : ControlInputStage {
    Names* log = nullptr;
    bool takes = false;
    bool route(InputEvent&) override {
        log->push_back("controls");
        return takes;
    }
};

// A node that logs what it hears and takes it in the stage it was told to.
class Listener : public Node2D {
public:
    // Keeps a reference to the log, so the log has to outlive the node.
    Listener(std::string name, Names& log) : log_(log) { set_name(std::move(name)); }
    std::string takes_in;  // "input", "unhandled" or empty

protected:
    void input(InputEvent& ev) override { hear(ev, "input"); }
    void unhandled_input(InputEvent& ev) override { hear(ev, "unhandled"); }

private:
    void hear(InputEvent& ev, const std::string& stage) {
        // Logged before the event is taken, so the taker itself appears as the last entry of its
        // stage. An empty takes_in matches neither stage name and takes nothing.
        log_.push_back(name() + "." + stage);
        if (takes_in == stage) ev.set_handled();
    }
    Names& log_;
};

struct Routing {
    // Declared first so that it is destroyed last: the listeners in the tree hold references to
    // it.
    Names log;
    SceneTree tree;
    FakeControls controls;
    InputRouter* router = nullptr;
    OverlapWorld* world = nullptr;
    Listener* back = nullptr;
    Listener* front = nullptr;
    Area2D* plot = nullptr;

    Routing() {
        controls.log = &log;
        router = &tree.root().add_child<InputRouter>();
        router->set_control_stage(&controls);
        auto& scene = tree.root().add_child<Node2D>("Battle");
        world = &scene.add_child<OverlapWorld>();
        // Added before front on purpose: the later sibling hears first, so the expected logs list
        // front ahead of back.
        back = &scene.add_child<Listener>("back", log);
        front = &scene.add_child<Listener>("front", log);
        plot = &scene.add_child<Area2D>("plot");
        // The rectangle is centred on the node and spans 75 to 125 on both axes, so presses at
        // (110, 90) and (110, 110) hit it.
        plot->set_position({100, 100});
        plot->add_rect({50, 50});
        plot->set_pickable(true);
        plot->input_event.connect([this](InputEvent& ev) {
            log.push_back("plot");
            ev.set_handled();
        });
        router->set_field(world);
    }
    void press(Vec2 at) {
        // Pushing only queues the event; the step delivers it and fills the log.
        tree.push_input(std::make_unique<MouseButtonEvent>(MouseButton::Left, true, at));
        tree.step(0.016);
    }
};

}  // namespace

TEST(InputRouterTest, EachStageInTurnUntilOneTakesIt) {
    // Each row gives the complete log for one taker. "field" matches none of the flags set below,
    // so that press passes every listener and ends at the plot.
    const struct {
        const char* taker;
        Names heard;
    } cases[] = {
        {"controls", {"controls"}},
        {"front.input", {"controls", "front.input"}},
        {"back.input", {"controls", "front.input", "back.input"}},
        {"back.unhandled", {"controls", "front.input", "back.input", "front.unhandled", "back.unhandled"}},
        {"field", {"controls", "front.input", "back.input", "front.unhandled", "back.unhandled", "plot"}},
    };
    for (const auto& c : cases) {
        Routing r;
        const std::string taker = c.taker;
        r.controls.takes = taker == "controls";
        if (taker == "front.input") r.front->takes_in = "input";
        if (taker == "back.input") r.back->takes_in = "input";
        if (taker == "back.unhandled") r.back->takes_in = "unhandled";
        r.press({110, 90});
        // Only this test's listeners and the field are logged (the router and world hear too, silently).
        EXPECT_EQ(r.log, c.heard) << "taken by " << taker;
    }
}

TEST(InputRouterTest, FieldHearsOnlyPressesAndThroughItsTransform) {
    Routing r;
    // A release, a wheel step and a key: the first two lie right on the plot, so their kind alone
    // must keep them from it.
    r.tree.push_input(std::make_unique<MouseButtonEvent>(MouseButton::Left, false, Vec2{100, 100}));
    r.tree.push_input(std::make_unique<MouseButtonEvent>(MouseButton::WheelUp, true, Vec2{100, 100}));
    r.tree.push_input(std::make_unique<KeyEvent>(13, true));
    r.tree.step(0.016);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "plot"), 0);

    // The field is drawn shifted by (1000, 0) on screen.
    r.router->set_field(r.world, [](Vec2 screen) { return screen - Vec2{1000, 0}; });
    r.log.clear();
    // (1100, 100) maps to (100, 100), the plot's centre. The later press at (100, 100) maps to
    // (-900, 100) and misses, so the last entry is a listener's.
    r.press({1100, 100});
    EXPECT_EQ(r.log.back(), "plot");
    r.log.clear();
    r.press({100, 100});
    EXPECT_NE(r.log.back(), "plot");
}

TEST(InputRouterTest, TouchIsAlsoAMousePress) {
    Routing r;
    std::vector<std::string> kinds;
    r.controls.takes = false;
    // Records the kind of each event and takes none, so the events carry on to the field. It has
    // no branch for TouchDragEvent; a drag shows only through the motion made from it.
    struct Kinds : ControlInputStage {
        std::vector<std::string>* kinds;
        bool route(InputEvent& ev) override {
            if (auto* m = ev.as<MouseButtonEvent>()) kinds->push_back(m->from_touch ? "mouse-from-touch" : "mouse");
            if (ev.as<TouchEvent>()) kinds->push_back("touch");
            if (ev.as<MouseMotionEvent>()) kinds->push_back("motion");
            return false;
        }
    } kinds_stage;
    kinds_stage.kinds = &kinds;
    r.router->set_control_stage(&kinds_stage);
    // Finger 0 gives a touch and a mouse press, finger 1 a touch alone, and finger 0's drag a
    // motion, which makes the four entries in that order.
    r.tree.push_input(std::make_unique<TouchEvent>(0, true, Vec2{110, 110}));
    r.tree.push_input(std::make_unique<TouchEvent>(1, true, Vec2{500, 500}));
    r.tree.push_input(std::make_unique<TouchDragEvent>(0, Vec2{120, 110}, Vec2{10, 0}));
    r.tree.step(0.016);
    EXPECT_EQ(kinds, (Names{"touch", "mouse-from-touch", "touch", "motion"})) << "only the first finger is a mouse";
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "plot"), 1) << "the made-up press picks the plot";

    kinds.clear();
    r.router->set_emulate_mouse_from_touch(false);
    r.tree.push_input(std::make_unique<TouchEvent>(0, true, Vec2{110, 110}));
    r.tree.step(0.016);
    EXPECT_EQ(kinds, (Names{"touch"}));
    // kinds_stage is declared after r and so is destroyed before it; clearing the pointer keeps
    // the router from holding a dead stage.
    r.router->set_control_stage(nullptr);
}

TEST(InputRouterTest, LeavingTheTreeRestoresPlainRouting) {
    Routing r;
    // Holding the removed router keeps it alive during the press, so the change comes from its
    // leaving the tree and not from its destruction.
    auto gone = r.tree.root().remove_child(*r.router);
    r.front->takes_in = "unhandled";
    r.press({110, 110});
    EXPECT_EQ(r.log, (Names{"front.input", "back.input", "front.unhandled"})) << "no controls, no field";
}

TEST(InputRouterTest, EarlyHandlersHearEventsBeforeTheControlsByPriority) {
    Routing r;
    auto& tip = r.tree.root().add_child<Node>("Tip");
    auto& keys = r.tree.root().add_child<Node>("Keys");
    // Captured by reference below, so a later press can change the answer without registering the
    // handler again.
    bool keys_take = false;
    // Registered before tip but with the lower priority: 20 is heard before 15, whatever the order
    // of registration.
    r.router->add_early_handler(keys, 15, [&](InputEvent&) {
        r.log.push_back("keys");
        return keys_take;
    });
    r.router->add_early_handler(tip, 20, [&](InputEvent&) {
        r.log.push_back("tip");
        return false;
    });
    // With the controls taking the press, the listeners and the plot stay out of the log and only
    // the early stages vary.
    r.controls.takes = true;
    r.press({110, 110});
    EXPECT_EQ(r.log, (Names{"tip", "keys", "controls"}));

    r.log.clear();
    keys_take = true;
    r.press({110, 110});
    EXPECT_EQ(r.log, (Names{"tip", "keys"})) << "taken before the controls";

    // An owner out of the tree is skipped; a freed one is dropped.
    r.log.clear();
    // The node still exists in parked, so its handler is passed over for being out of the tree,
    // not for a lost owner.
    auto parked = r.tree.root().remove_child(keys);
    r.press({110, 110});
    EXPECT_EQ(r.log, (Names{"tip", "controls"}));
    parked.reset();
    // remove_child hands over ownership, so the reset frees the node at once; the keys and tip
    // references must not be used after this.
    r.tree.root().remove_child(tip).reset();
    r.log.clear();
    r.press({110, 110});
    EXPECT_EQ(r.log, (Names{"controls"}));
}
