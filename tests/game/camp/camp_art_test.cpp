// The camp's packaged pictures and shaders: every one the map names is there at the size its
// table gives, the emblems' shaders build on their own terms, and the painter redraws the
// same bytes as the build.
#include "game/camp/camp_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/io/content.h"
#include "engine/render/texture_cache.h"
#include "game/camp/ambience_director.h"
#include "game/camp/camp_map_layout.h"
#include "game/camp/camp_menu_button.h"
#include "game/support/run_tool.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

TEST(CampArtTest, EachZoneHasATrailOfItsOwnThroughItsStages) {
    // A trail's shape, read as the way it turns at each of its points, left or right.
    const auto turns = [](int zone) {
        const auto points = camp_layout::trail_points(zone);
        std::string shape;
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const double ax = points[i].x - points[i - 1].x, ay = points[i].y - points[i - 1].y;
            const double bx = points[i + 1].x - points[i].x, by = points[i + 1].y - points[i].y;
            shape += ax * by - ay * bx < 0 ? 'L' : 'R';
        }
        return shape;
    };
    for (int zone = 1; zone <= camp_layout::ZONES; ++zone) {
        SCOPED_TRACE(zone);
        const auto points = camp_layout::trail_points(zone);
        const auto& stages = camp_layout::ZONE_TABLE[static_cast<std::size_t>(zone - 1)].stages;
        // Every stage lies on the trail, in order, and the trail runs edge to edge, joining its
        // neighbours' trails at the same height.
        for (std::size_t i = 0; i < stages.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[2 * i + 2].x, stages[i].x);
            EXPECT_DOUBLE_EQ(points[2 * i + 2].y, stages[i].y);
        }
        EXPECT_LT(points.front().x, 0.0);
        EXPECT_GT(points.back().x, camp_layout::PANEL_WIDTH);
        if (zone > 1) {
            EXPECT_DOUBLE_EQ(points.front().y, camp_layout::trail_points(zone - 1).back().y);
        }
        // It keeps clear of the zone's banner at the top and of the dock at the bottom.
        for (const auto& p : points) {
            EXPECT_GT(p.y, 300.0);
            EXPECT_LT(p.y, 800.0);
        }
        for (int other = 1; other < zone; ++other) EXPECT_NE(turns(zone), turns(other)) << "zone " << other;
    }
}

TEST(CampArtTest, EveryPictureTheMapNamesIsThereAtItsSize) {
    engine::Content content;
    engine::TextureCache textures(content);
    std::vector<camp_art::Picture> pictures(camp_art::EMBLEMS.begin(), camp_art::EMBLEMS.end());
    for (const auto& extra : {camp_art::SETTINGS_GEAR, camp_art::CAMPFIRE, camp_art::ZONE_ARROW, camp_art::TOGGLE_SHOW,
                              camp_art::TOGGLE_HIDE})
        pictures.push_back(extra);
    for (const auto& zone : camp_layout::ZONE_TABLE)
        pictures.push_back(
            {zone.art, static_cast<int>(camp_layout::PANEL_WIDTH), static_cast<int>(camp_layout::PANEL_HEIGHT), {}});
    for (const camp_art::Picture& pic : pictures) {
        SCOPED_TRACE(std::string(pic.path));
        const engine::TexturePtr texture = textures.load(pic.path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->image().width, pic.width);
        EXPECT_EQ(texture->image().height, pic.height);
        EXPECT_GT(texture->image().painted_rect().area(), 0.0);
        // The painted medallion lies inside its picture.
        EXPECT_LE(pic.painted.x + pic.painted.w, pic.width);
        EXPECT_LE(pic.painted.y + pic.painted.h, pic.height);
    }
    for (int emblem = 0; emblem < 7; ++emblem) {
        const std::string_view shader = CampMenuButton::look_of(emblem).shader;
        static const std::vector<std::string> glsl{".glsl"};
        if (!shader.empty()) {
            EXPECT_TRUE(content.resolve(shader, glsl).has_value()) << shader;
        }
    }
}

TEST(CampArtTest, TheCoastWaterMaskIsSmallAndHoldsTheShoreOfTheWholePanel) {
    // The mask is kept well below the panel's size; the zone shader reads it by the panel's
    // fractions, so at its own size it must still cover the whole panel (a size changed without
    // its view box would put the sea in one corner). Against the same document drawn at the
    // panel's size, every point away from the shore reads the same water or land.
    engine::Content content;
    engine::TextureCache textures(content);
    const engine::TexturePtr small = textures.load(AmbienceDirector::WATER_MASK);
    const int panel_w = static_cast<int>(camp_layout::PANEL_WIDTH),
              panel_h = static_cast<int>(camp_layout::PANEL_HEIGHT);
    const engine::TexturePtr full =
        textures.load(AmbienceDirector::WATER_MASK, engine::TextureCache::Hold::Weak, panel_w, panel_h);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(full, nullptr);
    const engine::Image& mask = small->image();
    const engine::Image& whole = full->image();
    EXPECT_LE(mask.rgba.size(), std::size_t{1} << 20);
    EXPECT_EQ(mask.width * panel_h, mask.height * panel_w);  // the panel's shape
    const auto red = [](const engine::Image& img, double u, double v) {
        const int x = std::clamp(static_cast<int>(u * img.width), 0, img.width - 1);
        const int y = std::clamp(static_cast<int>(v * img.height), 0, img.height - 1);
        return static_cast<int>(img.pixel(x, y)[0]);
    };
    const double shore = 16.0;  // px of the panel either side of a point that must read alike
    int water = 0, land = 0;
    for (int gy = 0; gy < 54; ++gy)
        for (int gx = 0; gx < 96; ++gx) {
            const double u = (gx + 0.5) / 96.0, v = (gy + 0.5) / 54.0;
            const int here = red(whole, u, v);
            bool clear = here == 0 || here == 255;
            for (const double dy : {-shore, shore}) clear = clear && red(whole, u, v + dy / panel_h) == here;
            if (!clear) continue;
            SCOPED_TRACE(testing::Message() << "at " << u << ", " << v);
            EXPECT_EQ(red(mask, u, v), here);
            (here == 255 ? water : land) += 1;
        }
    // The sea runs along the top, the land below it.
    EXPECT_GT(water, 96 * 8);
    EXPECT_GT(land, 96 * 30);
}

TEST(CampArtTest, ThePainterRedrawsTheSameBytes) {
    const fs::path tool = fs::path(GLOAMRIDE_TEST_BINARY_DIR) / "tools/camp_art/gloamride_camp";
    if (!fs::exists(tool)) GTEST_SKIP() << "no camp painter in this build";
    test_support::TempDir dir;
    ASSERT_EQ(test_support::run_tool(tool, {"all", dir.path().string()}), 0);
    const fs::path built = fs::path(GLOAMRIDE_GENERATED_DIR) / "assets/camp";
    for (const char* name :
         {"zone_1.png", "zone_7.png", "medallion_shop.png", "zone_arrow.png", "menu_toggle_hide.png"}) {
        const std::string again = test_support::read_file_bytes(dir.path() / "assets/camp" / name);
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_EQ(again, test_support::read_file_bytes(built / name)) << name;
    }
}

}  // namespace
