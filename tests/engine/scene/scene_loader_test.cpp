/*
 * Feeds scene documents to SceneLoader as text, as parsed JSON and as files, then checks the node
 * tree that comes back and the SceneLoadReport filled on the way. A fault in the document as a
 * whole gives a null root, while a fault in one entry or field drops that part, reports it and
 * keeps the rest. load_text applies the parse limits on size and nesting first, so the tests of
 * the loader's own depth limits hand a built document to load_json instead. log::Capture watches
 * the warnings, which have a cap of their own apart from the report's.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/canvas_item.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/geom/path_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "support/temp_dir.h"

using namespace engine;
using nlohmann::json;

namespace {

// Looks for a part of a message, so callers need not spell out the file and node path. It sees
// just the problems the report kept; one that was counted but not kept is not found.
bool mentions(const SceneLoadReport& r, std::string_view text) {
    for (const auto& p : r.problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

// Shared by the tests for building, checking and loading from a file, so it must stay free of
// problems. The curve holds both forms of a point: [x, y], and six numbers read as position, in
// handle and out handle, so [100, 10, -5, 0, 5, 0] sits at (100, 10) with handles (-5, 0) and (5,
// 0).
const char* SMALL_SCENE = R"({
  "version": 1,
  "root": {
    "name": "Stage", "type": "Node2D", "meta": {"zone": "Blackfen", "map_title": "Reeds"},
    "children": [
      {"name": "Path2D", "type": "Path2D", "groups": ["roads"],
       "props": {"curve": {"points": [[0, 10], [100, 10, -5, 0, 5, 0], [100, 200]]}}},
      {"name": "PlacementSpots", "type": "Node2D", "children": [
        {"name": "Spot1", "type": "Node2D", "position": [40.5, 60]},
        {"name": "Spot2", "type": "Node2D", "position": [140, 60], "z_index": 3, "visible": false}]},
      {"name": "SpawnTimer", "type": "Timer", "props": {"wait_time": 0.75}},
      {"name": "AutoStartTimer", "type": "Timer", "props": {"wait_time": 20, "one_shot": true}},
      {"name": "UI", "type": "CanvasLayer", "props": {"layer": 5}}
    ]
  }
})";

}  // namespace

TEST(SceneLoaderTest, BuildsTheTreeFromData) {
    SceneLoader loader;
    SceneLoadReport report;
    auto root = loader.load_text(SMALL_SCENE, "small.json", &report);
    ASSERT_NE(root, nullptr);
    // The streamed front() is evaluated only when the expectation fails, that is when problems has
    // an entry; on success the empty vector is not touched.
    EXPECT_TRUE(report.ok()) << report.problems.front();
    EXPECT_EQ(root->name(), "Stage");
    EXPECT_EQ(root->get_meta("zone"), "Blackfen");
    EXPECT_EQ(root->get_meta("map_title"), "Reeds");
    ASSERT_EQ(root->child_count(), 5u);
    EXPECT_EQ(root->child(0)->name(), "Path2D") << "children keep their order";
    EXPECT_TRUE(root->child(0)->is_in_group("roads"));

    auto* spots = root->get_node_as<Node2D>("PlacementSpots");
    ASSERT_NE(spots, nullptr);
    ASSERT_EQ(spots->child_count(), 2u);
    auto* spot2 = root->get_node_as<Node2D>("PlacementSpots/Spot2");
    EXPECT_EQ(root->get_node_as<Node2D>("PlacementSpots/Spot1")->position(), Vec2(40.5, 60));
    EXPECT_EQ(spot2->z_index(), 3);
    EXPECT_FALSE(spot2->visible());

    auto* spawn = root->get_node_as<Timer>("SpawnTimer");
    auto* autostart = root->get_node_as<Timer>("AutoStartTimer");
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(autostart, nullptr);
    EXPECT_DOUBLE_EQ(spawn->wait_time_sec(), 0.75);
    EXPECT_FALSE(spawn->one_shot());
    EXPECT_TRUE(autostart->one_shot());
    EXPECT_EQ(root->get_node_as<CanvasLayer>("UI")->layer(), 5);

    auto* road = root->get_node_as<Path2D>("Path2D");
    ASSERT_NE(road, nullptr);
    ASSERT_NE(road->curve(), nullptr);
    const auto& pts = road->curve()->points();
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].position, Vec2(100, 10));
    EXPECT_EQ(pts[1].in, Vec2(-5, 0));
    EXPECT_EQ(pts[1].out, Vec2(5, 0));
    EXPECT_EQ(pts[2].in, Vec2()) << "a point given as [x, y] has no handles";
}

TEST(SceneLoaderTest, InterfaceControlsAndRoadsWithoutCurves) {
    SceneLoader loader;
    SceneLoadReport report;
    auto root = loader.load_text(R"({"version": 1, "root": {"name": "UI", "type": "CanvasLayer", "children": [
        {"name": "StartWaveButton", "type": "Button", "position": [1640, 960], "props": {"text": "Start Wave", "size": [240, 84]}},
        {"name": "MapTitle", "type": "Label", "props": {"text": "Reeds"}},
        {"name": "TowerMenu", "type": "Control", "visible": false},
        {"name": "Bare", "type": "Path2D"},
        {"name": "Fine", "type": "Path2D", "props": {"curve": {"bake_interval": 2, "points": [[0, 0], [30, 40]]}}}
    ]}})",
                                 "ui.json", &report);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(report.ok()) << report.problems.front();
    auto* button = root->get_node_as<Button>("StartWaveButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Start Wave");
    EXPECT_EQ(button->position(), Vec2(1640, 960));
    EXPECT_EQ(button->size(), Vec2(240, 84));
    EXPECT_EQ(root->get_node_as<Label>("MapTitle")->text(), "Reeds");
    EXPECT_FALSE(root->get_node_as<Control>("TowerMenu")->visible());
    EXPECT_EQ(root->get_node_as<Path2D>("Bare")->curve(), nullptr) << "a road without a curve stays without one";
    const Curve2D* fine = root->get_node_as<Path2D>("Fine")->curve();
    ASSERT_NE(fine, nullptr);
    EXPECT_DOUBLE_EQ(fine->bake_interval_px(), 2.0);
    // One straight piece from (0, 0) to (30, 40) is sqrt(900 + 1600) = 50 long, so the length is
    // known without trusting the baking. The small tolerance allows for summing baked steps.
    EXPECT_NEAR(fine->baked_length(), 50.0, 1e-6);
}

TEST(SceneLoaderTest, RefusesWhatIsNotAReadableScene) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Past the document limits, the limit is named rather than the text called broken.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The padding alone is 16777216 + 1 characters, so the text is past the limit whatever the
    // wrapping adds. Both long strings are named locals because the table below keeps bare
    // pointers into them.
    const std::string huge = R"({"version": 1, "pad": ")" + std::string((16u << 20) + 1, 'x') + R"("})";
    // The first three rows must stay first: the loop leaves them out of the check_json half by
    // their index, and json::parse would throw on "{not json". A new row that fails as text
    // belongs among them, with the index test raised to match.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {deep.c_str(), "nests deeper than 128"},
        {huge.c_str(), "is larger than 16777216 bytes"},
        {"[1, 2]", "not a scene object"},
        {R"({"root": {"name": "A"}})", "no version field"},
        {R"({"version": "1", "root": {"name": "A"}})", "no version field"},
        {R"({"version": 0, "root": {"name": "A"}})", "no version field"},
        {R"({"version": 2, "root": {"name": "A"}})", "newer game"},
        {R"({"version": 1})", "no root node"},
        {R"({"version": 1, "root": {"type": "Node"}})", "without a usable name"},
        {R"({"version": 1, "root": {"name": "a/b"}})", "without a usable name"},
        {R"({"version": 1, "root": 7})", "not an object"},
    };
    SceneLoader loader;
    for (const auto& c : cases) {
        SceneLoadReport report;
        log::Capture log;
        EXPECT_EQ(loader.load_text(c.text, "bad.json", &report), nullptr) << c.why;
        EXPECT_TRUE(mentions(report, c.why)) << c.why;
        EXPECT_TRUE(log.contains("SceneLoader: skipped bad.json")) << c.why;
        // The check made before a screen's nodes are built refuses it the same way.
        if (&c - cases < 3) continue;  // the text's own limits come before the document
        const json doc = json::parse(c.text);
        SceneLoadReport checked;
        // A second capture, opened after the load, so that the count of 1 below belongs to
        // check_json alone and not to the same line logged by load_text.
        log::Capture check_log;
        EXPECT_FALSE(loader.check_json(doc, "bad.json", &checked)) << c.why;
        EXPECT_EQ(checked.problems, report.problems) << c.why;
        EXPECT_EQ(check_log.count("SceneLoader: skipped bad.json"), 1u) << c.why;
    }

    // What only the root type's own maker can tell passes the check, and is refused by the load.
    SceneLoader strict;
    strict.register_type("picky", [](const json&, SceneLoadReport&, const std::string&) { return nullptr; });
    const json picky = json::parse(R"({"version": 1, "root": {"name": "P", "type": "picky"}})");
    EXPECT_TRUE(strict.check_json(picky, "picky.json"));
    EXPECT_EQ(strict.load_json(picky, "picky.json"), nullptr);
    log::Capture quiet;
    EXPECT_TRUE(strict.check_json(json::parse(SMALL_SCENE), "small.json"));
    EXPECT_FALSE(quiet.contains("SceneLoader")) << "a sound scene is checked without a word";
}

// Nine entries go in and six nodes come out. The second "Spot", the entry without a name and the
// bare 7 are lost whole; the others lose just the field that does not fit. "Kids" shows both that
// a missing type is accepted and that children given as an object cost the node its children, not
// its place.
TEST(SceneLoaderTest, SkipsBadEntriesAndKeepsTheRest) {
    const char* text = R"({"version": 1, "root": {"name": "R", "type": "Node2D", "children": [
        {"name": "Spot", "type": "Node2D", "position": [1, "x"], "z_index": 1.5},
        {"name": "Spot", "type": "Node2D"},
        {"type": "Node2D"},
        7,
        {"name": "Road", "type": "Path2D", "props": {"curve": {"points": [[0, 0], [1, 2, 3]]}}},
        {"name": "Wait", "type": "Timer", "props": {"wait_time": -4, "one_shot": "yes"}},
        {"name": "Button", "type": "FancyButton", "props": {"text": "Go"}},
        {"name": "Kids", "children": {"name": "x"}},
        {"name": "Last", "type": "Node2D", "position": [5, 6]}
    ]}})";
    SceneLoader loader;
    SceneLoadReport report;
    auto root = loader.load_text(text, "mixed.json", &report);
    ASSERT_NE(root, nullptr);
    std::vector<std::string> names;
    for (const auto& c : root->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Spot", "Road", "Wait", "Button", "Kids", "Last"}));
    EXPECT_EQ(root->get_node_as<Node2D>("Spot")->position(), Vec2()) << "a bad position leaves the default";
    EXPECT_EQ(root->get_node_as<Node2D>("Last")->position(), Vec2(5, 6));
    // [1, 2, 3] is neither of the two point forms. The first point is fine, yet the whole curve is
    // dropped, since a road missing a point would run somewhere else; the report names index 1,
    // the point at fault.
    EXPECT_EQ(root->get_node_as<Path2D>("Road")->curve(), nullptr) << "a road with a bad point is not half read";
    EXPECT_DOUBLE_EQ(root->get_node_as<Timer>("Wait")->wait_time_sec(), 1.0);
    EXPECT_EQ(root->get_node("Button")->get_meta("scene_type"), "FancyButton");
    EXPECT_EQ(root->get_node("Button")->get_meta("scene_props")["text"], "Go");
    for (const char* what : {"Spot.position", "Spot.z_index", "a second child of the same name",
                             "without a usable name", "not an object", "Road.curve.points[1]", "Wait.wait_time",
                             "Wait.one_shot", "unknown node type 'FancyButton'", "Kids.children"})
        EXPECT_TRUE(mentions(report, what)) << what;
}

TEST(SceneLoaderTest, RegisteredTypesReceiveTheirProps) {
    struct Driver : Node2D {
        int level = 0;
    };
    SceneLoader loader;
    // The factory is handed the inner props object, not the whole node entry, which is why
    // level_number is looked up directly. It deals with its own props only; the loader sets the
    // position on the node it returns.
    loader.register_type("test_level", [](const json& props, SceneLoadReport&, const std::string&) {
        auto d = std::make_unique<Driver>();
        d->level = props.value("level_number", 1);
        return d;
    });
    EXPECT_TRUE(loader.has_type("test_level"));
    EXPECT_FALSE(loader.has_type("rift_level"));
    SceneLoadReport report;
    auto root = loader.load_text(R"({"version": 1, "root": {"name": "Stage7", "type": "test_level",
                                     "position": [3, 4], "props": {"level_number": 7}}})",
                                 "s.json", &report);
    // The cast succeeds only if the loader hands back the very object the factory made, not a
    // plain Node2D filled from it.
    auto* d = dynamic_cast<Driver*>(root.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->level, 7);
    EXPECT_EQ(d->position(), Vec2(3, 4)) << "common fields still apply to a registered type";
    EXPECT_TRUE(report.ok());
}

TEST(SceneLoaderTest, DeepNestingIsCutOffNotFollowed) {
    json node = {{"name", "Leaf"}};
    // Wraps from the inside out, so the root is N199 and Leaf lies 200 steps below it. Each wrap
    // adds an object and an array, some 400 levels of JSON, which load_text would refuse at 128
    // before the node limit was reached.
    for (int i = 0; i < 200; ++i) node = {{"name", "N" + std::to_string(i)}, {"children", json::array({node})}};
    SceneLoader loader;
    SceneLoadReport report;
    auto root = loader.load_json({{"version", 1}, {"root", node}}, "deep.json", &report);
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // Counts steps down from the root, with the root itself at 0. A tree cut at MAX_DEPTH
    // therefore still holds MAX_DEPTH + 1 nodes along this path.
    for (const Node* n = root.get(); n->child_count() > 0; n = n->child(0)) ++depth;
    EXPECT_EQ(depth, SceneLoader::MAX_DEPTH);
    EXPECT_TRUE(mentions(report, "nested too deeply"));
}

TEST(SceneLoaderTest, LoadsFilesAndReportsMissingOnes) {
    test_support::TempDir dir;
    const std::string path = dir.str() + "/scene.json";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file. A named stream still open at load_file could leave part of the text unwritten.
    std::ofstream(path) << SMALL_SCENE;
    SceneLoader loader;
    EXPECT_NE(loader.load_file(path), nullptr);
    SceneLoadReport report;
    EXPECT_EQ(loader.load_file(dir.str() + "/absent.json", &report), nullptr);
    EXPECT_TRUE(mentions(report, "cannot be read"));
}

namespace {

// A value of `levels` nested arrays around a number, built without recursion.
json nested_arrays(int levels) {
    json v = 1;
    for (int i = 0; i < levels; ++i) {
        json outer = json::array();
        // Moved, not copied, here and in the next line: copying a json value recurses through its
        // levels, so at 100000 levels a copy could exhaust the stack in the helper itself, before
        // the loader is tested.
        outer.push_back(std::move(v));
        v = std::move(outer);
    }
    return v;
}

}  // namespace

// A parsed document may come from any caller, past the parse limits: a deep meta value or a
// deep props object is refused before it is copied, where it would exhaust the stack.
TEST(SceneLoaderTest, DeepMetaAndPropsAreRefusedNotCopied) {
    constexpr int HOSTILE = 100000;
    json root = {{"name", "Stage"}, {"type", "Node2D"}, {"meta", {{"zone", "Blackfen"}}}};
    root["meta"]["deep"] = nested_arrays(HOSTILE);
    // Each meta value is measured by itself, without the meta object around it: 32 arrays are kept
    // and 33 are refused. The pair pins the limit from both sides.
    root["meta"]["at_the_limit"] = nested_arrays(SceneLoader::MAX_VALUE_DEPTH);
    root["meta"]["one_past"] = nested_arrays(SceneLoader::MAX_VALUE_DEPTH + 1);
    json unknown = {{"name", "Driver"}, {"type", "rift_driver"}, {"props", json::object()}};
    unknown["props"]["waves"] = nested_arrays(HOSTILE);
    json timer = {{"name", "SpawnTimer"}, {"type", "Timer"}, {"props", {{"wait_time", 0.5}}}};
    timer["props"]["extra"] = nested_arrays(HOSTILE);
    json fine = {{"name", "Fine"}, {"type", "rift_spot"}, {"props", json::object()}};
    // For props the object itself counts as a level, so 31 arrays inside it make 32 in all, the
    // deepest that is still kept.
    fine["props"]["at_the_limit"] = nested_arrays(SceneLoader::MAX_VALUE_DEPTH - 1);
    root["children"] = json::array();
    // The order matters: "Fine" goes in last and is looked up further down as children[2]. The
    // moves keep the deep values from being copied on the way into the document.
    root["children"].push_back(std::move(unknown));
    root["children"].push_back(std::move(timer));
    root["children"].push_back(std::move(fine));
    json doc = {{"version", 1}};
    doc["root"] = std::move(root);

    SceneLoader loader;
    SceneLoadReport report;
    auto stage = loader.load_json(doc, "deep_meta.json", &report);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->get_meta("zone"), "Blackfen") << "the rest of the meta is kept";
    EXPECT_FALSE(stage->has_meta("deep"));
    EXPECT_TRUE(stage->has_meta("at_the_limit"));
    EXPECT_FALSE(stage->has_meta("one_past"));
    EXPECT_TRUE(mentions(report, "deep_meta.json:/Stage.meta.deep: nested deeper than 32 levels"));
    EXPECT_TRUE(mentions(report, "deep_meta.json:/Stage.meta.one_past: nested deeper"));

    const Node* driver = stage->get_node("Driver");
    ASSERT_NE(driver, nullptr) << "an unknown type with deep props is still kept as a plain node";
    // Meta is refused key by key, but props are refused as one value, so what remains is an empty
    // object. scene_props is still set, and a reader of the placeholder finds it either way.
    EXPECT_EQ(driver->get_meta("scene_props"), json::object()) << "without the props it could not copy";
    EXPECT_TRUE(mentions(report, "/Stage/Driver.props: nested deeper than 32 levels"));
    auto* spawn = dynamic_cast<const Timer*>(stage->get_node("SpawnTimer"));
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(mentions(report, "/Stage/SpawnTimer.props: nested deeper"));
    ASSERT_NE(stage->get_node("Fine"), nullptr);
    EXPECT_EQ(stage->get_node("Fine")->get_meta("scene_props"), doc["root"]["children"][2]["props"]);
    EXPECT_FALSE(mentions(report, "/Stage/Fine.props"));

    // As text, the parse limits refuse such a scene before the loader sees it, by their name.
    const std::string text = R"({"version": 1, "root": {"name": "S", "meta": {"m": )" + std::string(10000, '[') +
                             std::string(10000, ']') + "}}}";
    SceneLoadReport text_report;
    EXPECT_EQ(loader.load_text(text, "deep_text.json", &text_report), nullptr);
    EXPECT_TRUE(mentions(text_report, "nests deeper than 128"));
}

TEST(SceneLoaderTest, GroupsPerNodeAreCapped) {
    json groups = json::array();
    // The names carry their index so the cut can be located: with a cap of 64, g0 to g63 stay and
    // g64 is the first to go, leaving 40000 - 64 = 39936 dropped.
    for (int i = 0; i < 40000; ++i) groups.push_back("g" + std::to_string(i));
    SceneLoader loader;
    SceneLoadReport report;
    auto root =
        loader.load_json({{"version", 1}, {"root", {{"name", "Stage"}, {"groups", groups}}}}, "g.json", &report);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->groups().size(), SceneLoader::MAX_GROUPS);
    EXPECT_TRUE(root->is_in_group("g63"));
    EXPECT_FALSE(root->is_in_group("g64"));
    ASSERT_EQ(report.count(), 1u) << "one entry for all the dropped groups";
    EXPECT_EQ(report.problems[0], "g.json:/Stage.groups: 39936 groups past the 64 a node may have, dropped");
}

// A scene of a hundred thousand bad nodes logs a few lines and one sum, and its report keeps
// the first problems and counts the rest.
TEST(SceneLoaderTest, ManyProblemsLogAFewLinesAndOneSummary) {
    constexpr int KIDS = 100000;
    // Built as text to go through load_text. At under 60 bytes a child it comes to less than 6
    // million bytes, below the 16777216 limit; with 300000 children the document would be refused
    // whole and no node would be read.
    std::string text = R"({"version": 1, "root": {"name": "Stage", "children": [)";
    for (int i = 0; i < KIDS; ++i) {
        // The comma goes before every child but the first, as JSON allows none after the last.
        if (i) text += ',';
        text += R"({"name": "N)" + std::to_string(i) + R"(", "type": "Node2D", "position": "here"})";
    }
    text += "]}}";
    SceneLoader loader;
    SceneLoadReport report;
    log::Capture capture;
    auto root = loader.load_text(text, "wide.json", &report);
    ASSERT_NE(root, nullptr);
    // The root takes one of the MAX_NODES places, which leaves one fewer for its children.
    EXPECT_EQ(root->child_count(), SceneLoader::MAX_NODES - 1);
    // Every node the loader reads has a bad position; the rest are past the node cap.
    EXPECT_EQ(report.count(), static_cast<std::size_t>(KIDS));
    // count() is the full total, while problems holds only the first MAX_KEPT messages. Code that
    // wants to know how much went wrong must ask count(), not the size of the list.
    EXPECT_EQ(report.problems.size(), SceneLoadReport::MAX_KEPT);
    EXPECT_EQ(report.problems[0], "wide.json:/Stage/N0.position: not [x, y]");
    EXPECT_FALSE(report.ok());
    // The sum is a warning too, hence the + 1. The numbers in its text follow from the cap: 100000
    // problems less the 5 logged one by one leave 99995.
    EXPECT_EQ(capture.warning_count(), SceneLoader::MAX_LOGGED + 1);
    EXPECT_TRUE(capture.contains("SceneLoader: wide.json: skipped 100000 entries in all, 99995 more than shown above"));

    // A few problems are each logged, with no sum.
    log::Capture few;
    SceneLoadReport small;
    loader.load_text(R"({"version": 1, "root": {"name": "S", "type": "Node2D", "visible": 3, "z_index": "x"}})",
                     "few.json", &small);
    EXPECT_EQ(small.count(), 2u);
    EXPECT_EQ(few.warning_count(), 2u);
    // The summary line also contains "skipped", so a count of exactly 2 for two problems shows
    // that no summary was added.
    EXPECT_EQ(few.count("skipped"), 2u);
}
