/*
 * Draws scene trees through the renderer into a recording canvas and checks the order, transform,
 * colour, clip and material of each recorded command. Small node classes draw simple content and
 * some count their draw calls, which shows whether an item was drawn afresh or replayed from its
 * kept drawing. Tests of replay use one renderer and one canvas over several frames, and compare
 * the result with that of a new renderer that has nothing kept. Changes to the tree are made
 * between frames, with a step of zero seconds where queued frees have to be carried out.
 */
#include "engine/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>

#include "engine/core/canvas_item.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_run_cache.h"

namespace {

using namespace engine;

// Draws one small square so the recording shows who drew, where and in which colour.
class Marker : public Node2D {
public:
    explicit Marker(std::string name) : Node2D(std::move(name)) {}
    void draw(Canvas& canvas) override {
        ++draws;
        canvas.draw_rect({0, 0, 2, 2}, Color::white());
    }
    // Goes up only when the renderer really calls draw. A replayed frame leaves it alone, which is
    // how the tests tell the two apart.
    int draws = 0;
};

// A node with a clip rectangle, as controls have.
class Box : public Marker {
public:
    using Marker::Marker;
    // In the node's own coordinates: a box at (50, 50) clips to the square from there to (60, 60).
    // It has an effect only once clipping of children is switched on.
    std::optional<Rect2> clip_rect() const override { return Rect2{0, 0, 10, 10}; }
};

// Draws one line of text, laid out once, as a label does.
class Caption : public Node2D {
public:
    Caption(std::string name, std::string text)
        : Node2D(std::move(name)), layout_(Font::default_font(18), std::move(text)) {}
    void draw(Canvas& canvas) override {
        ++draws;
        canvas.draw_text(layout_, {}, TextStyle{});
    }
    int draws = 0;

private:
    // Laid out in the constructor and kept, so each draw hands the canvas the same layout.
    TextLayout layout_;
};

// Lists the name of the item behind each command, in drawing order. An item that makes several
// commands would be listed several times, and a command without an item shows as a question mark.
std::vector<std::string> drawn_names(const RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const auto& r : c.records()) out.push_back(r.command.item ? r.command.item->name() : "?");
    return out;
}

class SceneRendererTest : public ::testing::Test {
protected:
    // Draws one frame into the shared canvas and returns the names drawn. begin_frame drops the
    // records of the frame before, while the renderer keeps its drawings, so calling this twice
    // tests the replay.
    std::vector<std::string> frame() {
        canvas.begin_frame({1920, 1080}, Color::black());
        renderer.draw(tree.root(), canvas);
        return drawn_names(canvas);
    }
    SceneTree tree;
    SceneRenderer renderer;
    RecordingCanvas canvas;
};

TEST_F(SceneRendererTest, OrdersByLayerThenZThenTreeOrder) {
    auto& root = tree.root();
    // The nodes are added out of drawing order on purpose, so that plain tree order would fail the
    // test.
    auto& hud = root.add_child<CanvasLayer>(15, "Hud");
    hud.add_child<Marker>("hud_item");
    auto& back = root.add_child<CanvasLayer>(-1, "Back");
    back.add_child<Marker>("back_item");
    auto& field = root.add_child<Node2D>("field");
    auto& high = field.add_child<Marker>("high");
    // The z index acts within a layer only: 5 puts this after a and b, but still before everything
    // on layer 15. Nodes outside a canvas layer are drawn between layers -1 and 15.
    high.set_z_index(5);
    field.add_child<Marker>("a");
    field.add_child<Marker>("b");
    auto& top = root.add_child<CanvasLayer>(110, "Top");
    top.add_child<Marker>("top_item");
    EXPECT_EQ(frame(), (std::vector<std::string>{"back_item", "a", "b", "high", "hud_item", "top_item"}));
}

TEST_F(SceneRendererTest, RelativeAndAbsoluteZ) {
    auto& parent = tree.root().add_child<Marker>("parent");
    parent.set_z_index(3);
    auto& rel = parent.add_child<Marker>("rel");  // 3 + 1 = 4
    rel.set_z_index(1);
    auto& abs = parent.add_child<Marker>("abs");  // 2, drawn before parent
    abs.set_z_index(2);
    // Were it relative, its z would be 3 + 2 = 5 and it would be drawn last instead of before its
    // parent.
    abs.set_z_as_relative(false);
    tree.root().add_child<Marker>("plain");  // 0
    EXPECT_EQ(frame(), (std::vector<std::string>{"plain", "abs", "parent", "rel"}));
}

// Whether a scene has a few z indices or one for nearly every item, the items are drawn by
// layer, then z, then tree order.
TEST(SceneRendererOrder, ByLayerThenZThenTreeOrderForFewOrManyZIndices) {
    struct Case {
        const char* what;
        int items;
        int z_values;
    };
    for (const Case& c : {Case{"one z", 30, 1}, Case{"three z", 90, 3}, Case{"a z for nearly every item", 300, 250}}) {
        SceneTree tree;
        auto& back = tree.root().add_child<CanvasLayer>(-1, "back");
        auto& field = tree.root().add_child<Node2D>("field");
        Random rng(9);
        struct Placed {
            int layer;
            int z;
            int order;
            std::string name;
        };
        std::vector<Placed> placed;
        for (int i = 0; i < c.items; ++i) {
            const bool behind = rng.real() < 0.3;
            // Shifts the range to lie around zero, so that negative indices occur too: 250 values
            // run from -125 to 124.
            const int z = static_cast<int>(rng.range_int(0, c.z_values - 1)) - c.z_values / 2;
            // The two parents have different types, so one is cast to Node to give the conditional
            // a common type.
            auto& m = (behind ? static_cast<Node&>(back) : field).add_child<Marker>("m" + std::to_string(i));
            m.set_z_index(z);
            // The back layer stands before the field in the tree, so its items keep their number
            // and the field's come after all of them. The order value is different for each item,
            // which leaves the sort below no ties.
            placed.push_back({behind ? -1 : 0, z, behind ? i : c.items + i, m.name()});
        }
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return std::tie(a.layer, a.z, a.order) < std::tie(b.layer, b.z, b.order);
        });
        std::vector<std::string> expected;
        for (const Placed& p : placed) expected.push_back(p.name);
        SceneRenderer renderer;
        RecordingCanvas canvas;
        // The second frame works from what the first one kept and has to come out in the same
        // order.
        for (int frame = 0; frame < 2; ++frame) {
            canvas.begin_frame({1920, 1080}, Color::black());
            renderer.draw(tree.root(), canvas);
            EXPECT_EQ(drawn_names(canvas), expected) << c.what << ", frame " << frame;
        }
    }
}

TEST_F(SceneRendererTest, YSortDrawsChildrenByTheirY) {
    auto& field = tree.root().add_child<Node2D>("field");
    field.set_y_sort_enabled(true);
    field.add_child<Marker>("low").set_position({0, 300});
    field.add_child<Marker>("high").set_position({0, 100});
    auto& mid = field.add_child<Marker>("mid");
    mid.set_position({0, 200});
    // By its own y of 200 - 150 = 50 this child would be drawn first of all. It is drawn right
    // after its parent, because only the direct children of the sorting node are sorted.
    mid.add_child<Marker>("mid_child").set_position({0, -150});  // children follow their parent
    EXPECT_EQ(frame(), (std::vector<std::string>{"high", "mid", "mid_child", "low"}));
    // Moving changes the order on the next frame.
    mid.set_position({0, 400});
    EXPECT_EQ(frame(), (std::vector<std::string>{"high", "low", "mid", "mid_child"}));
}

TEST_F(SceneRendererTest, YSortKeepsUpWithMovesFromFrameToFrame) {
    // Each frame starts from the last frame's order: whatever the moves, the order drawn is
    // by y, and by tree order where two are level.
    auto& field = tree.root().add_child<Node2D>("field");
    field.set_y_sort_enabled(true);
    Random rng(5);
    for (int i = 0; i < 60; ++i)
        field.add_child<Marker>("m" + std::to_string(i)).set_position({0, rng.range_real(0, 1000)});
    // Works out the right order anew from the current positions. The sort is stable, so children
    // at the same y stay in tree order.
    const auto expected = [&] {
        std::vector<std::pair<double, std::string>> by_y;
        for (const auto& c : field.children()) {
            const auto* m = dynamic_cast<const Marker*>(c.get());
            by_y.push_back({m->position().y, m->name()});
        }
        std::stable_sort(by_y.begin(), by_y.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> names;
        for (const auto& [y, name] : by_y) names.push_back(name);
        return names;
    };
    // Looked up by index on each call rather than kept, as later steps add and remove children.
    const auto marker = [&](std::size_t i) { return dynamic_cast<Marker*>(field.children()[i].get()); };
    struct Step {
        const char* what;
        std::function<void()> move;
    };
    const std::vector<Step> steps{
        {"nothing moves", [] {}},
        {"one steps past a few",
         [&] {
             marker(7)->set_position(marker(7)->position() + Vec2{0, 60});
         }},
        {"every one drifts a little",
         [&] {
             for (std::size_t i = 0; i < field.children().size(); ++i)
                 marker(i)->set_position(marker(i)->position() + Vec2{0, rng.range_real(-15, 15)});
         }},
        {"the order turns over (too far for small steps)",
         [&] {
             // Mirrors each position, so 100 becomes 1900 and 900 becomes 1100, and the whole
             // order is reversed.
             for (std::size_t i = 0; i < field.children().size(); ++i)
                 marker(i)->set_position({0, 2000.0 - marker(i)->position().y});
         }},
        {"level with each other",
         [&] {
             // These ten come from a different order in the last frame, so falling back on that
             // order where y is equal would fail. Tree order has to decide.
             for (std::size_t i = 0; i < 10; ++i) marker(i)->set_position({0, 500});
         }},
        {"one more child",
         [&] {
             field.add_child<Marker>("new").set_position({0, 250});
         }},
        {"one child fewer", [&] { field.remove_child(*field.children()[3]); }},
        {"one gone and another come",
         [&] {
             field.remove_child(*field.children()[0]);
             field.add_child<Marker>("newer").set_position({0, -5});
         }},
    };
    // Gives the renderer a first order to start from. The steps then run one after another on the
    // same tree, each from the state the last one left.
    frame();
    for (const Step& step : steps) {
        step.move();
        EXPECT_EQ(frame(), expected()) << step.what;
    }
}

TEST_F(SceneRendererTest, ShowBehindParentAndHiddenBranches) {
    auto& parent = tree.root().add_child<Marker>("parent");
    parent.add_child<Marker>("front");
    parent.add_child<Marker>("behind").set_show_behind_parent(true);
    auto& hidden = tree.root().add_child<Marker>("hidden");
    hidden.add_child<Marker>("hidden_child");
    // Hiding a node hides its whole branch, and the same goes for the layer switched off below.
    hidden.hide();
    auto& layer = tree.root().add_child<CanvasLayer>(2, "Off");
    layer.add_child<Marker>("in_hidden_layer");
    layer.set_visible(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"behind", "parent", "front"}));
}

TEST_F(SceneRendererTest, ModulateMultipliesDownTheTreeAndSelfModulateStaysPut) {
    auto& parent = tree.root().add_child<Marker>("parent");
    parent.set_modulate(Color(0.5, 1.0, 1.0, 0.5));
    parent.set_self_modulate(Color(1.0, 0.0, 1.0));
    auto& child = parent.add_child<Marker>("child");
    child.set_modulate(Color(1.0, 0.5, 1.0));
    frame();
    ASSERT_EQ(canvas.records().size(), 2u);
    // The marker draws in white, so the vertex colour is the product of the modulates alone. For
    // the parent, green is 1.0 * 0.0 = 0 from its self modulate.
    const Vertex& pv = canvas.records()[0].command.vertices[0];
    EXPECT_FLOAT_EQ(pv.r, 0.5f);
    EXPECT_FLOAT_EQ(pv.g, 0.0f);
    EXPECT_FLOAT_EQ(pv.a, 0.5f);
    const Vertex& cv = canvas.records()[1].command.vertices[0];
    EXPECT_FLOAT_EQ(cv.r, 0.5f);
    EXPECT_FLOAT_EQ(cv.g, 0.5f);  // the parent's self_modulate does not reach it
    EXPECT_FLOAT_EQ(cv.a, 0.5f);
}

TEST_F(SceneRendererTest, TransformsComposeThroughLayersAndNodes) {
    auto& layer = tree.root().add_child<CanvasLayer>(1, "L");
    layer.set_offset({100, 0});
    auto& parent = layer.add_child<Marker>("parent");
    parent.set_position({10, 20});
    parent.set_scale({2, 2});
    parent.add_child<Marker>("child").set_position({5, 0});
    frame();
    ASSERT_EQ(canvas.records().size(), 2u);
    // The child's x is 100 from the layer, 10 from the parent and 5 doubled by the parent's scale,
    // 120 in all. Its 2 px square is doubled as well.
    EXPECT_EQ(canvas.records()[1].command.bounds, (Rect2{120, 20, 4, 4}));
    EXPECT_EQ(canvas.records()[1].command.layer, 1);
}

TEST_F(SceneRendererTest, ClipChildrenClipsDescendantsNotTheParent) {
    auto& box = tree.root().add_child<Box>("box");
    box.set_position({50, 50});
    box.set_clip_children(true);
    // A plain node stands between the box and the marker to show that the clip reaches further
    // down than the direct children.
    auto& inner = box.add_child<Node2D>("inner");
    inner.add_child<Marker>("deep").set_position({5, 5});
    auto& away = box.add_child<Marker>("away");
    away.set_position({40, 40});  // wholly outside the clip: dropped
    frame();
    EXPECT_EQ(drawn_names(canvas), (std::vector<std::string>{"box", "deep"}));
    // The box draws itself without a clip, as its rectangle applies only to what lies below it.
    EXPECT_FALSE(canvas.records()[0].command.clip.has_value());
    ASSERT_TRUE(canvas.records()[1].command.clip.has_value());
    EXPECT_EQ(*canvas.records()[1].command.clip, (Rect2{50, 50, 10, 10}));
}

TEST_F(SceneRendererTest, KeepsAnItemsDrawingUntilItAsksForARedraw) {
    auto& m = tree.root().add_child<Marker>("m");
    frame();
    frame();
    EXPECT_EQ(m.draws, 1);
    EXPECT_EQ(canvas.records().size(), 1u) << "the kept drawing is replayed";
    m.queue_redraw();
    frame();
    EXPECT_EQ(m.draws, 2);
    m.set_position({3, 3});  // moving redraws too
    frame();
    EXPECT_EQ(m.draws, 3);
    EXPECT_EQ(canvas.records()[0].command.bounds.position, (Vec2{3, 3}));
    // The modulate is part of the recorded vertex colours, so a kept drawing cannot be reused
    // after it changes.
    m.set_modulate(Color(1, 0, 0));
    frame();
    EXPECT_EQ(m.draws, 4);
}

// Kept drawings are found by item, not by place in the draw order: when the order shifts
// (an item moves up by its z, one before it goes) each item replays its own drawing.
TEST_F(SceneRendererTest, KeptDrawingsStayWithTheirItemsWhenTheOrderShifts) {
    auto& a = tree.root().add_child<Marker>("a");
    auto& b = tree.root().add_child<Marker>("b");
    auto& c = tree.root().add_child<Marker>("c");
    a.set_position({0, 0});
    b.set_position({10, 0});
    c.set_position({20, 0});
    // Pairs each name with the x of its drawing. The three stand at different places, so an item
    // that replayed another's drawing would show the wrong x.
    const auto drawn = [&] {
        frame();
        std::vector<std::pair<std::string, double>> out;
        for (const auto& r : canvas.records()) out.push_back({r.command.item->name(), r.command.bounds.position.x});
        return out;
    };
    using Drawn = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(drawn(), (Drawn{{"a", 0}, {"b", 10}, {"c", 20}}));
    // A new z changes the place in the order but nothing in the drawing itself, so no redraw is
    // due.
    a.set_z_index(1);
    EXPECT_EQ(drawn(), (Drawn{{"b", 10}, {"c", 20}, {"a", 0}}));
    b.queue_free();
    // The free is carried out in this step, and b must not be used after it.
    tree.step(0.0);
    EXPECT_EQ(drawn(), (Drawn{{"c", 20}, {"a", 0}}));
    a.set_z_index(0);
    EXPECT_EQ(drawn(), (Drawn{{"a", 0}, {"c", 20}}));
    EXPECT_EQ(a.draws, 1) << "replayed through every shift";
    EXPECT_EQ(c.draws, 1);
}

// Whatever comes, goes or changes places between frames, a frame drawn from the kept drawings
// is the frame a renderer with nothing kept draws, and an item nothing happened to is replayed.
TEST_F(SceneRendererTest, KeptDrawingsMatchAFreshDrawingThroughComingsAndGoings) {
    auto& field = tree.root().add_child<Node2D>("field");
    auto& hud = tree.root().add_child<CanvasLayer>(3, "hud");
    // Plain pointers to nodes that the tree owns. Number 5 is freed in one of the steps and is not
    // touched again.
    std::vector<Marker*> row;
    const auto add = [&](Node& parent, const std::string& name, double x) -> Marker& {
        auto& m = parent.add_child<Marker>(name);
        m.set_position({x, 0});
        return m;
    };
    for (int i = 0; i < 12; ++i) row.push_back(&add(field, "m" + std::to_string(i), i * 10.0));
    add(hud, "h0", 0);
    add(hud, "h1", 10);
    using Seen = std::vector<std::tuple<std::string, Rect2, float, std::optional<Rect2>>>;
    // What is compared between a kept and a fresh frame: who drew, where, one colour channel and
    // the clip. Reading the first vertex is fine because each marker draws a rectangle.
    const auto seen = [](const RecordingCanvas& c) {
        Seen out;
        for (const auto& r : c.records())
            out.emplace_back(r.command.item->name(), r.command.bounds, r.command.vertices[0].r, r.command.clip);
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> redrawn;  // the items that draw afresh; the rest replay
    };
    // Empty until the step that adds the box. The steps capture this variable by reference, so the
    // later one that moves the box finds it set.
    Box* box = nullptr;
    const std::vector<Step> steps{
        {"nothing", [] {}, {}},
        {"one new at the front",
         [&] {
             auto& m = add(field, "front", -10);
             // A new child joins at the end, so it is moved to the first place to shift the index
             // of all the others.
             field.move_child(m, 0);
         },
         {"front"}},
        {"one gone from the middle", [&] { row[5]->queue_free(); }, {}},
        // A kept drawing goes with its item to its new place in the order, as it was.
        {"one goes to the end by its z", [&] { row[2]->set_z_index(1); }, {}},
        {"one hidden, another new at the end",
         [&] {
             // A frame without the item ends its kept drawing, which is why the next step expects
             // m8 to be drawn anew when it is shown again.
             row[8]->hide();
             add(field, "end", 200);
         },
         {"end"}},
        {"the hidden one shown again", [&] { row[8]->show(); }, {"m8"}},
        {"a clipped box with a child comes in the middle",
         [&] {
             box = &field.add_child<Box>("box");
             box->set_clip_children(true);
             box->set_position({0, 0});
             field.move_child(*box, 4);
             add(*box, "boxed", 5);
         },
         {"box", "boxed"}},
        {"the box moves, its child with it",
         [&] {
             // Only the box is moved, but its child's place on the canvas depends on it, so both
             // have to be drawn again.
             box->set_position({3, 0});
         },
         {"box", "boxed"}},
        {"one dims", [&] { row[9]->set_modulate(Color(0.5, 1, 1)); }, {"m9"}},
        {"the whole field moves",
         [&] {
             // Every item below the field moves with it. The names stand in drawing order, with m2
             // last because of its z of 1, and the two on the hud layer are replayed.
             field.set_position({0, 7});
         },
         {"front", "m0", "m1", "box", "boxed", "m3", "m4", "m6", "m7", "m8", "m9", "m10", "m11", "end", "m2"}},
    };
    frame();
    for (const Step& step : steps) {
        step.change();
        // Carries out queued frees before the frame, so that a freed item is really gone from it.
        tree.step(0.0);
        // Counts are taken again before each step's frame, because the fresh renderer below calls
        // draw on the same markers and raises their counts too. They are kept by name, so names
        // have to be unique.
        std::map<std::string, int> draws_before;
        // A std::function, so that the lambda can call itself for the children.
        const std::function<void(const Node&)> count = [&](const Node& n) {
            if (const auto* m = dynamic_cast<const Marker*>(&n)) draws_before[m->name()] = m->draws;
            for (const auto& c : n.children()) count(*c);
        };
        count(tree.root());
        // The comma makes the frame first and then reads the canvas that it filled.
        const Seen kept = seen((frame(), canvas));
        std::vector<std::string> redrawn;
        for (const auto& r : canvas.records()) {
            const auto* m = dynamic_cast<const Marker*>(r.command.item);
            if (m && m->draws != draws_before[m->name()]) redrawn.push_back(m->name());
        }
        EXPECT_EQ(redrawn, step.redrawn) << step.what;
        RecordingCanvas fresh_canvas;
        fresh_canvas.begin_frame({1920, 1080}, Color::black());
        // A new renderer has no kept drawings, so it calls draw on every visible item and gives
        // the frame to compare with.
        SceneRenderer().draw(tree.root(), fresh_canvas);
        EXPECT_EQ(kept, seen(fresh_canvas)) << step.what;
    }
}

TEST_F(SceneRendererTest, SpriteRecordsTextureRegionFlipAndMaterial) {
    Image img(8, 4);
    auto tex = std::make_shared<Texture>(std::move(img), "sheet");
    auto& s = tree.root().add_child<Sprite>("s");
    // The region is the right half of an 8 px wide sheet, so u runs from 0.5 to 1.0 and the flip
    // swaps the two ends.
    s.set_region({tex, Rect2{4, 0, 4, 4}});
    s.set_position({100, 100});
    s.set_flip_h(true);
    auto mat = std::make_shared<Material>(std::make_shared<Shader>("t", "uniform float edge = 0.25;\n"));
    mat->set("flash", 1.0);
    s.set_material(mat);
    frame();
    ASSERT_EQ(canvas.records().size(), 1u);
    const auto& rec = canvas.records()[0];
    EXPECT_EQ(rec.command.texture, tex);
    EXPECT_EQ(rec.command.bounds, (Rect2{98, 98, 4, 4}));  // centred
    EXPECT_FLOAT_EQ(rec.command.vertices[0].u, 1.0f);      // flipped: left edge samples the right
    EXPECT_FLOAT_EQ(rec.command.vertices[1].u, 0.5f);
    // This value was never set on the material: it comes from the default in the shader's source.
    // The one set by hand is recorded beside it.
    EXPECT_EQ(std::get<double>(rec.material_values.at("edge")), 0.25);
    EXPECT_EQ(std::get<double>(rec.material_values.at("flash")), 1.0);
}

// An item that draws whatever it is told to, to change its drawing from one redraw to the next.
class Painter : public Node2D {
public:
    using Node2D::Node2D;
    void draw(Canvas& canvas) override {
        // Calling an empty std::function throws, and the first frame is drawn before any step has
        // set one.
        if (paint) paint(canvas);
    }
    std::function<void(Canvas&)> paint;
};

// Everything a backend reads of a frame's commands, vertex by vertex.
using Commands = std::vector<std::tuple<DrawKind, std::vector<std::array<float, 8>>, const Texture*, const Material*,
                                        std::string, std::optional<Rect2>, Rect2>>;
// Textures and materials are compared by address and vertices exactly, so even a small difference
// between a replayed and a fresh command shows up.
Commands commands_of(const RecordingCanvas& c) {
    Commands out;
    for (const auto& r : c.records()) {
        std::vector<std::array<float, 8>> vs;
        for (const Vertex& v : r.command.vertices) vs.push_back({v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a});
        out.emplace_back(r.command.kind, std::move(vs), r.command.texture.get(), r.command.material.get(),
                         r.command.text, r.command.clip, r.command.bounds);
    }
    return out;
}

// A redrawn item makes its new drawing where its last one was kept: however the new one
// differs (more commands or fewer, other kinds, a picture or none, a shorter name, some clipped
// away), the frame and the next one replayed from it are what a renderer with nothing kept draws.
TEST_F(SceneRendererTest, ARedrawnItemsDrawingIsWhatItDrawsNowHoweverItChanged) {
    auto sheet = std::make_shared<Texture>(Image(16, 16), "creatures/the_long_named_walker_sheet");
    auto icon = std::make_shared<Texture>(Image(8, 8), "icon");
    auto tint = std::make_shared<Material>(std::make_shared<Shader>("t", "uniform float edge = 0.25;\n"));
    auto& p = tree.root().add_child<Painter>("p");
    tree.root().add_child<Marker>("after");  // a neighbour that only replays
    const Vec2 tri[3] = {{0, 0}, {30, 0}, {0, 30}};
    struct Step {
        const char* what;
        std::function<void(Canvas&)> paint;
        std::size_t commands;  // of the painter's
    };
    const std::vector<Step> steps{
        {"a picture, a polygon and a rect",
         [&](Canvas& c) {
             c.draw_texture(sheet, {0, 0});
             c.draw_colored_polygon(tri, Color(0, 1, 0));
             c.draw_rect({0, 0, 4, 4}, Color(1, 0, 0));
         },
         3},
        {"one rect where three were",
         [&](Canvas& c) {
             c.draw_rect({1, 1, 2, 2}, Color(0, 0, 1));
         },
         1},
        {"more than before, of other kinds, one with a material",
         [&](Canvas& c) {
             c.draw_line({0, 0}, {40, 10}, Color::white(), 3.0);
             c.draw_circle({10, 10}, 6, Color(1, 1, 0));
             // The material stays in force for what is drawn until it is reset, so of these four
             // commands only the icon carries it.
             c.set_material(tint);
             c.draw_texture(icon, {5, 5});
             c.set_material(nullptr);
             const Vec2 zig[4] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
             c.draw_polyline(zig, std::span<const Color>(), 2.0, true, false, LineJoint::Round);
         },
         4},
        {"the one between two clipped away",
         [&](Canvas& c) {
             // The square at (50, 50) lies wholly outside this 10 px clip and is dropped, which
             // leaves two of the three commands.
             c.push_clip({0, 0, 10, 10});
             c.draw_rect({0, 0, 4, 4}, Color(1, 0, 0));
             c.draw_rect({50, 50, 4, 4}, Color(0, 1, 0));
             c.draw_texture(icon, {2, 2});
             c.pop_clip();
         },
         2},
        {"nothing at all", [](Canvas&) {}, 0},
        {"the picture again, under a shorter name",
         [&](Canvas& c) {
             c.draw_texture(icon, {0, 0});
             c.draw_dashed_line({0, 0}, {30, 0}, Color::white(), 2.0, 4.0, 2.0);
         },
         2},
    };
    // At this point the painter has nothing to paint, so an empty drawing is kept and the first
    // step has to grow it.
    frame();
    for (const Step& step : steps) {
        p.paint = step.paint;
        // Changing the function is invisible to the renderer, so the redraw has to be asked for.
        p.queue_redraw();
        const Commands drawn = (frame(), commands_of(canvas));
        RecordingCanvas fresh;
        fresh.begin_frame({1920, 1080}, Color::black());
        SceneRenderer().draw(tree.root(), fresh);
        EXPECT_EQ(drawn, commands_of(fresh)) << step.what;
        // The one extra command is the neighbour's square.
        EXPECT_EQ(canvas.records().size(), step.commands + 1) << step.what;
        // Read before the next frame, as the counters tell about the latest frame only. The
        // painter is drawn here and the neighbour is replayed, and in the frame after this both
        // are replayed.
        EXPECT_EQ(renderer.items_drawn(), 1u) << step.what;
        EXPECT_EQ((frame(), commands_of(canvas)), drawn) << step.what << ", replayed";
        EXPECT_EQ(renderer.items_replayed(), 2u) << step.what;
    }
}

// A new screen starts the canvas's text pages afresh: the pages the screen left drew from are
// freed, and an item outside the screen (an overlay) draws its text again from the new pages.
TEST_F(SceneRendererTest, ANewScreenStartsTheTextPagesAfresh) {
    auto& overlay = tree.root().add_child<Caption>("overlay", "12 fps");
    auto title = std::make_unique<Node>("Title");
    title->add_child<Caption>("heading", "Gloamride");
    tree.set_current_scene(std::move(title));
    // Gives the page that the named item's text was drawn from, or null if the item made no
    // command.
    const auto text_of = [&](const std::string& name) -> TexturePtr {
        for (const auto& r : canvas.records())
            if (r.command.item && r.command.item->name() == name) return r.command.texture;
        return nullptr;
    };
    frame();
    // A weak pointer, so that the test itself does not keep the page alive and the check for its
    // release can succeed.
    const std::weak_ptr<Texture> first_page = text_of("heading");
    ASSERT_FALSE(first_page.expired());
    EXPECT_EQ(text_of("overlay"), first_page.lock()) << "one page for both";
    const std::uint64_t generation = canvas.text_runs().generation();
    frame();
    EXPECT_EQ(overlay.draws, 1) << "kept and replayed within a screen";
    EXPECT_EQ(canvas.text_runs().generation(), generation);

    // Replaces the title scene. The overlay hangs directly from the root, so it stays while the
    // heading goes.
    tree.set_current_scene(std::make_unique<Node>("Map"));
    frame();
    EXPECT_GT(canvas.text_runs().generation(), generation);
    // Nothing about the overlay changed, but its kept drawing refers to the old page. Replaying it
    // would hold on to that page, so it has to be drawn again.
    EXPECT_EQ(overlay.draws, 2) << "drawn again from the new pages";
    ASSERT_TRUE(text_of("overlay"));
    EXPECT_NE(text_of("overlay"), first_page.lock());
    // This holds only once the canvas's pages, its records and the renderer's kept drawings have
    // all let go of the old page.
    EXPECT_TRUE(first_page.expired()) << "the page of the screen left is freed";
    frame();
    EXPECT_EQ(overlay.draws, 2) << "one new start per screen";
}

}  // namespace
