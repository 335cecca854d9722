// The Maelstrom's battlefield art: the slabs and plinths drawn along an arm, the tide's look on the
// background shader, the weather each tide brings and its bolts, and the Maelstrom's build plot.
#include "game/maelstrom/rift_art.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <sstream>

#include "engine/geom/curve_2d.h"
#include "engine/render/line_2d.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/sprite.h"
#include "game/battle/collision_shape.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/rift_tide_weather.h"
#include "game/maelstrom/warning_log.h"
#include "game/stage/stage_fixture.h"

using namespace game;
using engine::Color;
using engine::Vec2;

namespace {

// Steps the tests at 60 frames a second, so a count of frames divides by 60 into seconds.
constexpr double FRAME = 1.0 / 60.0;

// Compares red, green and blue only; alpha is ignored. The 0.01 margin on a 0 to 1 channel lets
// through a difference of two 8-bit steps (2/255 = 0.0078) but not three (0.0118), so two colours
// closer than that cannot be told apart here.
bool same(const engine::Vertex& v, std::uint32_t hex) {
    const Color c = Color::hex(hex);
    return std::abs(v.r - c.r) < 0.01 && std::abs(v.g - c.g) < 0.01 && std::abs(v.b - c.b) < 0.01;
}

// The centres of the commands of one kind drawn in one colour.
std::vector<Vec2> drawn(const engine::RecordingCanvas& canvas, engine::DrawKind kind, std::uint32_t hex) {
    std::vector<Vec2> out;
    // A command counts by the colour of its first vertex alone, and one without vertices is
    // skipped before front() is read. The centres keep the order of drawing, which the tests below
    // rely on when they index the result.
    for (const auto& r : canvas.records())
        if (r.command.kind == kind && !r.command.vertices.empty() && same(r.command.vertices.front(), hex))
            out.push_back(r.command.bounds.position + r.command.bounds.size * 0.5);
    return out;
}

using rift_test::WarningLog;

// Names come in child order and repeats are kept, so comparing the whole list checks the order and
// number of the layers as well as their presence.
std::vector<std::string> child_names(const engine::Node& node) {
    std::vector<std::string> out;
    for (const auto& c : node.children()) out.push_back(c->name());
    return out;
}

}  // namespace

// A flat arm 500 px long keeps the sums plain: distance along the arm is x, the tangent is (1, 0)
// and the normal (0, -1).
TEST(RiftArtTest, SlabsLieEvery25PxOnAStraightArmWithGemsOnEveryFifthAndDotsOnEveryFourth) {
    engine::Curve2D arm;
    arm.add_point({0, 100});
    arm.add_point({500, 100});
    const std::vector<rift_art::Slab> slabs = rift_art::slabs_along(arm);
    // Slab 17 lies at 12 + 25 * 17 = 437, which leaves 63 px. An eighteenth at 462 would leave
    // only 38, under the 55 px margin, so the numbers run from 0 to 17.
    ASSERT_EQ(slabs.size(), 18u) << "12, 37, ... 437: the last slab 55 px short of the end or more";
    for (const rift_art::Slab& s : slabs) {
        EXPECT_NEAR(s.c.x, 12.0 + 25.0 * s.number, 1e-6);
        EXPECT_NEAR(s.c.y, 100.0, 1e-6);
        EXPECT_NEAR(s.t.x, 1.0, 1e-9);
        EXPECT_NEAR(s.n.y, -1.0, 1e-9) << "the tangent turned a quarter: (x, y) -> (y, -x)";
    }
    engine::RecordingCanvas canvas;
    canvas.begin_frame({1920, 1080}, Color{});
    rift_art::draw_slabs(canvas, slabs);
    const std::vector<Vec2> gems = drawn(canvas, engine::DrawKind::Polygon, 0x92cbd0);
    ASSERT_EQ(gems.size(), 4u) << "slabs 0, 5, 10 and 15";
    // Every fifth slab is 5 * 25 = 125 px on from the last, which puts the gems at x = 12, 137,
    // 262 and 387.
    for (std::size_t i = 0; i < gems.size(); ++i) EXPECT_NEAR(gems[i].x, 12.0 + 125.0 * i, 0.5);
    const std::vector<Vec2> dots = drawn(canvas, engine::DrawKind::Circle, 0xa0f1ef);
    ASSERT_EQ(dots.size(), 10u) << "both edges of slabs 0, 4, 8, 12 and 16";
    // The dots come in pairs, one pair a slab. The normal points up the screen, so the first of a
    // pair, at 100 + 24, is the edge against the normal, and the second, at 100 - 24, is the edge
    // along it.
    EXPECT_NEAR(dots[0].y, 124.0, 0.5) << "the edges 24 px either side along the normal";
    EXPECT_NEAR(dots[1].y, 76.0, 0.5);
    // Index 2 opens the second pair, on slab 4: 12 + 4 * 25 = 112.
    EXPECT_NEAR(dots[2].x, 112.0, 0.5);
}

TEST(RiftArtTest, AFoundationIsAnEllipseOfSixteenPointsOverItsFrontFaces) {
    // Sixteen points stand 22.5 degrees apart, starting at the right end of the ellipse: 200 + 49
    // = 249. Point 4 is at 90 degrees, 300 + 34 = 334, and point 8 at 180 degrees, 200 - 49 = 151.
    // Since y grows downward, the larger y is the side nearer the viewer.
    const std::vector<Vec2> top = rift_art::foundation_ring({200, 300}, {49, 34});
    ASSERT_EQ(top.size(), 16u);
    EXPECT_NEAR(top[0].x, 249, 1e-9);
    EXPECT_NEAR(top[4].y, 334, 1e-9) << "point 4 a quarter round, at the front";
    EXPECT_NEAR(top[8].x, 151, 1e-9);
    engine::RecordingCanvas canvas;
    canvas.begin_frame({1920, 1080}, Color{});
    rift_art::draw_foundation(canvas, {200, 300});
    EXPECT_EQ(drawn(canvas, engine::DrawKind::Polygon, 0x2b3449).size(), 4u);
    EXPECT_EQ(drawn(canvas, engine::DrawKind::Polygon, 0x424658).size(), 4u);
    EXPECT_EQ(drawn(canvas, engine::DrawKind::Polygon, 0x95edee).size(), 4u) << "a diamond on each axis";
    // Only the centre of each face is compared, so a face may touch the centre line at y = 300 and
    // still pass.
    for (const Vec2& face : drawn(canvas, engine::DrawKind::Polygon, 0x2b3449))
        EXPECT_GT(face.y, 300.0) << "the faces are the front half";
}

TEST(RiftArtTest, TheTideLookSetsItsSevenParametersAndNoTideClearsThemAll) {
    engine::Material material;
    rift_art::apply_look(material, 2);
    for (const char* name :
         {"void_color", "band_color", "arm_color", "eye_color", "tide_tint", "tide_grade", "tide_brightness"})
        EXPECT_TRUE(material.has_own(name)) << name;
    // std::get throws if the parameter holds another type than double, so this line checks the
    // stored type along with the value.
    EXPECT_DOUBLE_EQ(std::get<double>(*material.get("tide_grade")), 0.6);
    rift_art::apply_look(material, 0);
    // The material began bare, so an empty set here means that nothing apply_look put in is left
    // behind.
    EXPECT_TRUE(material.params().empty()) << "no tide clears every parameter back to the shader's own";
}

TEST(RiftArtTest, TheDescentPutsTheBackdropLanesStoneworkAndPlotsOnTheFieldAndHeadlessMakesNoWeather) {
    battle_test::Stage stage("scenes/levels/rift");
    // One step runs before any lookup, so the nodes are sought in a scene that has already been
    // stepped.
    stage.run(FRAME);
    auto& level = *dynamic_cast<RiftScreen*>(stage.level);
    auto* background = dynamic_cast<engine::Sprite*>(level.find_node("Background", false));
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->material(), nullptr) << "the void draws through its shader";
    // The backdrop parameter is there before any tide is set; the tide's colours come and go
    // beside it.
    EXPECT_TRUE(background->material()->has_own("backdrop"));
    auto* lanes = level.find<RiftLanes>("Lanes", false);
    auto* stonework = level.find<RiftStonework>("Stonework", false);
    ASSERT_NE(lanes, nullptr);
    ASSERT_NE(stonework, nullptr);
    EXPECT_EQ(lanes->z_index(), -1);
    EXPECT_EQ(stonework->z_index(), -1);
    ASSERT_EQ(stonework->slabs().size(), 2u) << "both arms";
    EXPECT_GT(stonework->slabs()[1].size(), 10u);
    EXPECT_EQ(stonework->placements().size(), 12u) << "a plinth under every plot";

    // Tide 1 then tide 0 takes the scene through the same set and clear as apply_look above, this
    // time by way of set_tide and on the background's own material.
    level.rift().set_tide(level.battle(), 1);
    EXPECT_TRUE(background->material()->has_own("void_color")) << "the colours apply without weather";
    EXPECT_EQ(level.find_node(RiftTideWeather::NAME, false), nullptr) << "no weather without a display";
    level.rift().set_tide(level.battle(), 0);
    EXPECT_FALSE(background->material()->has_own("tide_tint"));
    EXPECT_FALSE(background->material()->has_own("void_color"));

    const auto& plots = level.battle().plot_nodes();
    ASSERT_FALSE(plots.empty());
    auto* plot = dynamic_cast<RiftPlot*>(plots.front().get());
    ASSERT_NE(plot, nullptr) << "the rift's plots are its own";
    // The radius without touch; the touch test further down expects 56.
    EXPECT_NEAR(plot->hit_radius(), 43.0, 1e-6);
    EXPECT_EQ(plot->get_meta("sfx"), "crystal");
}

TEST(RiftArtTest, TheWeatherNeverDrawsFromTheDescentsGenerator) {
    battle_test::Stage stage("scenes/levels/rift");
    stage.run(FRAME);
    auto& level = *dynamic_cast<RiftScreen*>(stage.level);
    // The state is read after the scene's first step and before the weather joins, so draws made
    // while the scene was being set up do not count.
    const std::uint64_t before = level.rift().rift_rng.state();
    auto weather = std::make_unique<RiftTideWeather>();
    // The weather is made by hand with a seed of its own, because the scene makes none without a
    // display.
    weather->setup(rift_tide::tide(4), 7);
    level.add_child_node(std::move(weather));
    // Twelve seconds of frames. A bolt first comes due after 6 seconds at the latest, so at least
    // one strike falls inside the run.
    stage.run(FRAME, 60 * 12);
    auto* shown = level.find<RiftTideWeather>(RiftTideWeather::NAME, false);
    ASSERT_NE(shown, nullptr);
    // Without a strike the unchanged state below would prove little, as the weather might have sat
    // idle.
    EXPECT_GT(shown->bolts().front().strikes, 0);
    EXPECT_EQ(level.rift().rift_rng.state(), before);
}

TEST(RiftArtTest, OnTouchTheRiftPlotTakesTheTouchRadius) {
    engine::SceneTree tree;
    auto plot = std::make_unique<RiftPlot>();
    // The flag and the shape are both set before the plot enters the tree. The result is 56
    // although the circle's own radius is 45.
    plot->touch_device = true;
    plot->add_child<CollisionShape>(engine::AreaShape::circle(45.0));
    RiftPlot& shown = static_cast<RiftPlot&>(tree.root().add_child_node(std::move(plot)));
    EXPECT_NEAR(shown.hit_radius(), 56.0, 1e-6);
    EXPECT_EQ(shown.get_meta("sfx"), "crystal");
}

TEST(RiftTideWeatherTest, EachTideBringsItsLayersAndAnUnknownNameIsSkippedWithAWarning) {
    struct Case {
        int tide;
        std::vector<std::string> names;
    } cases[] = {
        {1, {"Updraft", "Fall", "Clouds"}},
        {2, {"SnowFar", "SnowNear", "Clouds"}},
        {3, {"Wisps", "Clouds"}},
        {4, {"Glow", "Bolt", "Glow", "Bolt", "Updraft"}},
    };
    // setup() alone builds the layers, so no scene tree is needed. Tide 4 lists Glow and Bolt
    // twice, one pair for each of its two bolts.
    for (const Case& c : cases) {
        RiftTideWeather weather;
        weather.setup(rift_tide::tide(c.tide), 1);
        EXPECT_EQ(child_names(weather), c.names) << "tide " << c.tide;
    }
    // A copy of tide 1's row with only the weather replaced. The unknown layer comes first, so the
    // test also shows that the layers after it are still built; "fog" gives the child named
    // Clouds.
    rift_tide::TideRow odd = rift_tide::tide(1);
    odd.weather = {"hail", "fog"};
    // The log has to exist before setup() runs, or the warning would be gone before anything
    // listened.
    WarningLog warnings;
    RiftTideWeather weather;
    weather.setup(odd, 1);
    EXPECT_EQ(child_names(weather), std::vector<std::string>{"Clouds"});
    EXPECT_NE(warnings.text().find("RiftTideWeather: unknown weather layer hail"), std::string::npos);
}

TEST(RiftTideWeatherTest, BoltsStrikeInTheirWindowsAndAtSixTenthsWithGlowsOff) {
    engine::SceneTree tree;
    auto made = std::make_unique<RiftTideWeather>();
    // Switched off before setup(), so the bolts are under this setting from their first strike.
    made->glowing = false;
    made->setup(rift_tide::tide(4), 99);
    RiftTideWeather& weather = static_cast<RiftTideWeather&>(tree.root().add_child_node(std::move(made)));
    ASSERT_EQ(weather.bolts().size(), 2u);
    for (const auto& bolt : weather.bolts()) {
        EXPECT_GE(bolt.due, 1.5);
        EXPECT_LE(bolt.due, 6.0);
        EXPECT_EQ(bolt.charge, 0.0);
    }
    // Copied, not referenced: the strike draws a new due value from 4 to 9, and the opening one is
    // needed for the comparison after the loop.
    const double first = weather.bolts()[0].due;
    double t = 0.0;
    // The limit of 7 seconds lies past the latest opening strike at 6, so a bolt that never
    // strikes ends the loop and fails the check below.
    while (weather.bolts()[0].strikes == 0 && t < 7.0) {
        tree.step(FRAME);
        t += FRAME;
    }
    EXPECT_NEAR(t, first, 2 * FRAME) << "the first strike comes when due";
    const RiftTideWeather::Bolt& bolt = weather.bolts()[0];
    // Read in the very step of the strike, so the charge has not yet begun to fall.
    EXPECT_DOUBLE_EQ(bolt.charge, 0.6);
    EXPECT_GE(bolt.due, 4.0);
    EXPECT_LE(bolt.due, 9.0);
    const std::vector<Vec2>& points = bolt.line->points();
    ASSERT_EQ(points.size(), 10u) << "nine segments";
    EXPECT_EQ(points.front().y, 0.0);
    // The two bands mirror each other on a field 1920 wide (1920 - 420 = 1500, 1920 - 60 = 1860),
    // which keeps the top of a bolt out of the middle.
    const bool left = points.front().x >= 60 && points.front().x <= 420;
    const bool right = points.front().x >= 1500 && points.front().x <= 1860;
    EXPECT_TRUE(left || right) << points.front().x;
    EXPECT_GE(points.back().y, 260);
    EXPECT_LE(points.back().y, 520);
    // The glow sits at the lower end of the bolt, where it lands.
    EXPECT_EQ(bolt.glow->position(), points.back());
    // One long step of 0.1 seconds takes off 3.4 * 0.1 = 0.34 and leaves 0.26.
    tree.step(0.1);
    EXPECT_NEAR(weather.bolts()[0].charge, 0.6 - 0.34, 1e-6) << "the charge falls 3.4 a second";
}
