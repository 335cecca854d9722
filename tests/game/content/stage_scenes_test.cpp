// The packaged stage scenes against the stage facts and roster tables, and the rules that
// make them fair maps: every road's length and ends, the plots' count, reach and spacing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/timer.h"
#include "engine/geom/path_2d.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "game/data/chronicle_stage_catalog.h"
#include "tools/stage_designer/road_rules.h"

namespace fs = std::filesystem;
using engine::Node;
using engine::Node2D;
using engine::Vec2;
using nlohmann::json;
using namespace stage_rules;

namespace {

// Scenes and SVGs are read from the source tree, while the built PNGs checked further down come
// from the generated folder.
const fs::path CONTENT = fs::path(GLOAMRIDE_SOURCE_DIR) / "content";

// The game's own node types are not part of the engine; here they only need to carry
// what the scene gives them.
engine::SceneLoader content_loader() {
    engine::SceneLoader loader;
    for (const char* type : {"test_level", "rift_level", "Sprite2D"}) {
        loader.register_type(type, [](const json& props, engine::SceneLoadReport&, const std::string&) {
            auto n = std::make_unique<Node2D>();
            n->set_meta("props", props);
            return n;
        });
    }
    return loader;
}

// Keeps the node tree together with the loader's report, so a test can ask both whether the scene
// loaded and what was wrong with it. The root may be null after a failed load, and settings() must
// not be called until that is ruled out.
struct LoadedScene {
    std::unique_ptr<Node> root;
    engine::SceneLoadReport report;
    json settings() const { return root->get_meta("props", json::object()); }
};

// Takes a file name relative to the levels folder. Nothing is asserted here; the calling test
// checks the root and the report.
LoadedScene load(const std::string& file) {
    LoadedScene s;
    s.root = content_loader().load_file((CONTENT / "scenes/levels" / file).string(), &s.report);
    return s;
}

// A road as its stored chords; every corner must be free of handles for that to be its shape.
std::vector<Vec2> road_points(const Node& path, std::string& problem) {
    std::vector<Vec2> pts;
    const auto* road = dynamic_cast<const engine::Path2D*>(&path);
    if (!road || !road->curve()) {
        // A node that is no Path2D, or has no curve, gives an empty list as well as a message, so
        // callers that go on to use the ends check the size first.
        problem = "a road without a curve";
        return pts;
    }
    for (const auto& p : road->curve()->points()) {
        // A handle bends the road away from the straight chords. The point is still added, so the
        // caller gets the full list along with the complaint.
        if (p.in != Vec2() || p.out != Vec2()) problem = "a road point with curve handles";
        // Points are stored relative to the path node. The global position makes them comparable
        // with the plots and the field's edges.
        pts.push_back(road->to_global(p.position));
    }
    return pts;
}

// A missing road or curve counts as length 0, which then fails the length checks of the callers.
double baked_length(const Node& path) {
    const auto* road = dynamic_cast<const engine::Path2D*>(&path);
    return road && road->curve() ? road->curve()->baked_length() : 0.0;
}

// Takes the direct children of PlacementSpots in scene order, so the plot numbers in failure
// messages are their order there, counted from 1. Without that node the list is empty.
std::vector<Vec2> plot_positions(const Node& root) {
    std::vector<Vec2> out;
    if (const Node* spots = root.get_node("PlacementSpots"))
        for (const auto& c : spots->children())
            if (auto* n = dynamic_cast<const Node2D*>(c.get())) out.push_back(n->global_position());
    return out;
}

// The rules every map keeps, for any number of roads.
void expect_fair_plots(const std::vector<std::vector<Vec2>>& roads, const std::vector<Vec2>& plots,
                       const std::string& where) {
    for (std::size_t i = 0; i < plots.size(); ++i) {
        // The start value is larger than any distance on the field. With no roads it stays as it
        // is and fails the reach check below.
        double nearest = 1e18;
        for (const auto& r : roads) nearest = std::min(nearest, distance_to_polyline(plots[i], r));
        // The plot's whole circle has to clear the road's half width, so the distance is measured
        // from its centre and both sizes are added.
        EXPECT_GE(nearest, ROAD_HALF_WIDTH + PLOT_RADIUS) << where << " plot " << i + 1 << " lies on the road";
        EXPECT_LE(nearest, PLOT_MAX_ROAD_DISTANCE) << where << " plot " << i + 1 << " is out of a tower's reach";
        // The centre must lie at least one radius inside each side, which keeps the whole circle
        // on the field.
        EXPECT_TRUE(plots[i].x >= PLOT_RADIUS && plots[i].x <= FIELD_W - PLOT_RADIUS && plots[i].y >= PLOT_RADIUS &&
                    plots[i].y <= FIELD_H - PLOT_RADIUS)
            << where << " plot " << i + 1 << " hangs off the field";
        // Starting at i + 1 compares each pair once and never a plot with itself. Circles that
        // just touch are allowed.
        for (std::size_t j = i + 1; j < plots.size(); ++j)
            EXPECT_GE(plots[i].distance_to(plots[j]), 2.0 * PLOT_RADIUS)
                << where << " plots " << i + 1 << " and " << j + 1;
    }
}

// The longest stretch of road, in px, that lies beyond reach of every plot.
double longest_unreached_run(const std::vector<Vec2>& road, const std::vector<Vec2>& plots, double reach) {
    // The current run carries over from one chord to the next, so a bare stretch that goes round a
    // corner is counted as one.
    double run = 0.0, longest = 0.0;
    for (std::size_t i = 1; i < road.size(); ++i) {
        const double len = road[i - 1].distance_to(road[i]);
        // Each chord is cut into equal steps of at most 5 px: a chord of 12 px gives 3 steps of 4
        // px. The lower bound of 1 avoids dividing by zero when two points coincide.
        const int n = std::max(1, static_cast<int>(std::ceil(len / 5.0)));
        for (int k = 0; k < n; ++k) {
            // Each step is judged by its midpoint, so the result is a sampled length and not an
            // exact one.
            const Vec2 at = road[i - 1].lerp_to(road[i], (k + 0.5) / n);
            bool reached = false;
            for (const Vec2& p : plots) reached = reached || p.distance_to(at) <= reach;
            // One plot in reach ends the run, and the longest value seen so far is kept
            // separately.
            run = reached ? 0.0 : run + len / n;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Checks the parts that campaign stages and the Maelstrom share. A failed ASSERT returns from this
// helper only, so the calling test carries on after it.
void expect_common_parts(const Node& root, const std::string& where) {
    auto* spawn = root.get_node_as<engine::Timer>("SpawnTimer");
    auto* autostart = root.get_node_as<engine::Timer>("AutoStartTimer");
    ASSERT_NE(spawn, nullptr) << where;
    ASSERT_NE(autostart, nullptr) << where;
    EXPECT_FALSE(spawn->one_shot()) << where << ": the spawn timer repeats";
    EXPECT_GT(autostart->wait_time_sec(), 0.0) << where;
    ASSERT_NE(root.get_node_as<engine::CanvasLayer>("UI"), nullptr) << where;
    EXPECT_NE(root.get_node("UI/TowerMenu"), nullptr) << where;
    EXPECT_NE(root.get_node_as<engine::Button>("UI/StartWaveButton"), nullptr) << where;
    EXPECT_FALSE(root.get_meta("map_title", "").get<std::string>().empty()) << where;
    EXPECT_FALSE(root.get_meta("zone", "").get<std::string>().empty()) << where;
    const Node* bg = root.get_node("Background");
    ASSERT_NE(bg, nullptr) << where;
    const std::string art = bg->get_meta("props", json::object()).value("texture", "");
    EXPECT_TRUE(fs::is_regular_file(CONTENT / (art + ".svg"))) << where << " names missing art '" << art << "'";
    // The build rasterises the background, and the lookup finds the PNG first: it must be
    // there, whole, and the field's size.
    const fs::path built = fs::path(GLOAMRIDE_GENERATED_DIR) / (art + ".png");
    std::ifstream png(built, std::ios::binary);
    // The first 24 bytes of a PNG hold the 8-byte signature, the length and type of the header
    // chunk, and then the width at 16 and the height at 20.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    // A file that is absent or shorter than 24 bytes leaves the stream in a failed state, so it is
    // caught here before the bytes are used.
    ASSERT_TRUE(png && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') << where << ": no built PNG " << built;
    // PNG stores numbers with the highest byte first. Bytes 0, 0, 7, 128 give 7 * 256 + 128 =
    // 1920.
    auto be32 = [&](int at) {
        return (unsigned{head[at]} << 24) | (unsigned{head[at + 1]} << 16) | (unsigned{head[at + 2]} << 8) |
               unsigned{head[at + 3]};
    };
    EXPECT_EQ(be32(16), static_cast<unsigned>(FIELD_W)) << where;
    EXPECT_EQ(be32(20), static_cast<unsigned>(FIELD_H)) << where;
}

// Keeps what follows the last slash, so "assets/characters/mob_pack/wraith" becomes "wraith". The
// set drops repeats, which is why the caller also compares the array's size.
std::set<std::string> skin_kinds(const json& settings) {
    std::set<std::string> kinds;
    for (const auto& s : settings.value("enemy_skins", json::array())) {
        const std::string path = s.get<std::string>();
        kinds.insert(path.substr(path.rfind('/') + 1));
    }
    return kinds;
}

}  // namespace

// Takes each row of the stage table, loads the scene of that number and compares settings, skins,
// road and plots with it. Zone names are collected on the way and judged after the loop, as they
// need all stages.
TEST(StageScenesTest, EveryStageMatchesTheCatalogue) {
    std::map<std::string, std::set<int>> zone_names;
    for (const auto& facts : game::STAGES) {
        const std::string where = "stage " + std::to_string(facts.stage);
        const LoadedScene scene = load("stage_" + std::to_string(facts.stage) + ".json");
        ASSERT_NE(scene.root, nullptr) << where;
        // The streamed message is built only when the check fails, so front() is not reached for a
        // clean report.
        EXPECT_TRUE(scene.report.ok()) << where << ": " << scene.report.problems.front();
        const json settings = scene.settings();
        // The default stands in for a setting the scene leaves out, so a missing level number
        // reads as 0 and fails. A missing use_balance_curve reads as false and therefore matches a
        // stage that is not balanced.
        EXPECT_EQ(settings.value("level_number", 0), facts.stage) << where;
        EXPECT_EQ(settings.value("starting_gold", 0), facts.gold) << where;
        EXPECT_EQ(settings.value("starting_lives", 0), facts.lives) << where;
        EXPECT_EQ(settings.value("enemies_per_wave", 0), facts.count) << where;
        EXPECT_EQ(settings.value("use_balance_curve", false), facts.balanced) << where;
        EXPECT_DOUBLE_EQ(settings.value("wave_pressure", 0.0), facts.pressure) << where;
        EXPECT_FALSE(settings.value("enemy_scene", "").empty()) << where;
        EXPECT_FALSE(settings.value("tower_plot_scene", "").empty()) << where;

        std::set<std::string> want;
        for (auto k : game::kinds_on_stage(facts.stage)) want.insert(std::string(k));
        EXPECT_EQ(skin_kinds(settings), want) << where;
        EXPECT_EQ(settings.value("enemy_skins", json::array()).size(), want.size()) << where << ": a skin named twice";

        const Node* path = scene.root->get_node("Path2D");
        ASSERT_NE(path, nullptr) << where;
        std::string problem;
        const auto road = road_points(*path, problem);
        EXPECT_TRUE(problem.empty()) << where << ": " << problem;
        ASSERT_GE(road.size(), 2u) << where;
        // The length is checked twice against the table: once as the engine bakes the curve and
        // once along the stored chords. Both must agree with it to half a pixel.
        EXPECT_NEAR(baked_length(*path), facts.path, 0.5) << where;
        EXPECT_NEAR(polyline_length(road), facts.path, 0.5) << where << ": the drawn road and the walked one differ";
        // The road is compared with the straight line between its ends, so the required length
        // grows with their distance.
        EXPECT_GE(polyline_length(road), MIN_WINDING * road.front().distance_to(road.back()))
            << where << ": the road hardly winds";
        EXPECT_TRUE(on_field_edge(road.front())) << where << ": the road starts inside the field";
        EXPECT_TRUE(on_field_edge(road.back())) << where << ": the road ends inside the field";
        for (const Vec2& p : road)
            EXPECT_TRUE(p.x >= 0.0 && p.x <= FIELD_W && p.y >= 0.0 && p.y <= FIELD_H)
                << where << ": the road leaves the field";

        const auto plots = plot_positions(*scene.root);
        EXPECT_EQ(static_cast<int>(plots.size()), facts.plots) << where;
        expect_fair_plots({road}, plots, where);
        // The limit is a share of the road's length, so longer roads may have longer gaps.
        EXPECT_LE(longest_unreached_run(road, plots, SPREAD_REACH), MAX_UNREACHED_SHARE * facts.path)
            << where << ": the plots bunch up and leave a long stretch of road unguarded";
        expect_common_parts(*scene.root, where);
        // Maps the displayed zone name to the zone ids that use it. A name used by two zones ends
        // up with a set of two and fails after the loop.
        zone_names[scene.root->get_meta("zone", "").get<std::string>()].insert(game::zone_of_stage(facts.stage));
    }
    EXPECT_EQ(zone_names.size(), 10u) << "one name per zone";
    for (const auto& [name, zones] : zone_names) EXPECT_EQ(zones.size(), 1u) << name;
}

// The rift scene has no row in the stage table, so its expected settings are written out here.
TEST(StageScenesTest, TheMaelstromHasTwoArmsAndItsOwnSettings) {
    const LoadedScene scene = load("rift.json");
    ASSERT_NE(scene.root, nullptr);
    EXPECT_TRUE(scene.report.ok()) << scene.report.problems.front();
    const json settings = scene.settings();
    EXPECT_EQ(settings.value("starting_lives", 0), 20);
    EXPECT_EQ(settings.value("starting_gold", 0), 300);
    EXPECT_EQ(settings.value("level_number", 0), 50);
    EXPECT_EQ(settings.value("tower_plot_scene", ""), "scenes/towers/rift_plot");
    EXPECT_FALSE(settings.value("enemy_skins", json::array()).empty());

    std::vector<std::vector<Vec2>> roads;
    for (const char* name : {"Path2D", "PathB"}) {
        const Node* path = scene.root->get_node(name);
        ASSERT_NE(path, nullptr) << name;
        std::string problem;
        roads.push_back(road_points(*path, problem));
        EXPECT_TRUE(problem.empty()) << name << ": " << problem;
        ASSERT_GE(roads.back().size(), 2u) << name;
        // Only the start of each arm must lie on the edge; where an arm ends is not checked here.
        EXPECT_TRUE(on_field_edge(roads.back().front())) << name << " enters from the field's edge";
        EXPECT_GT(baked_length(*path), 1000.0) << name;
    }
    int road_children = 0;
    // Counts the direct children in the "roads" group, so a third road would be noticed even
    // though the loop above looks up just two names.
    for (const auto& c : scene.root->children()) road_children += c->is_in_group("roads") ? 1 : 0;
    EXPECT_EQ(road_children, 2);
    const auto plots = plot_positions(*scene.root);
    EXPECT_GE(plots.size(), 8u);
    // Both arms are passed together: a plot must keep clear of each, but being near one of them is
    // enough for reach.
    expect_fair_plots(roads, plots, "the Maelstrom");
    expect_common_parts(*scene.root, "the Maelstrom");
}

// Comparing whole sets catches a stage that is missing as well as a stray file in the folder.
TEST(StageScenesTest, NoSceneBesideTheCampaignAndTheMaelstrom) {
    std::set<std::string> want{"rift.json"};
    for (int n = 1; n <= game::STAGE_COUNT; ++n) want.insert("stage_" + std::to_string(n) + ".json");
    std::set<std::string> have;
    for (const auto& e : fs::directory_iterator(CONTENT / "scenes/levels")) have.insert(e.path().filename().string());
    EXPECT_EQ(have, want);
}

// The second road point has a string where a number belongs. The scene still yields a root, but
// the report must carry the problem and the road must come out with no points, not with the one
// good point.
TEST(StageScenesTest, ADamagedSceneIsReportedNotHalfLoaded) {
    // The content rules above rely on the loader refusing a broken road outright.
    engine::SceneLoadReport report;
    auto root = content_loader().load_text(
        R"({"version": 1, "root": {"name": "S", "type": "test_level", "children": [
            {"name": "Path2D", "type": "Path2D", "props": {"curve": {"points": [[0, 0], [10, "x"]]}}}]}})",
        "broken.json", &report);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(report.ok());
    std::string problem;
    EXPECT_TRUE(road_points(*root->get_node("Path2D"), problem).empty());
}
