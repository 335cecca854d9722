// The speakers' portraits: every one the briefings name is packaged at the art's size, and
// the generator redraws the same bytes the build baked.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/content.h"
#include "engine/render/texture.h"
#include "game/battle/briefing_speakers.h"
#include "game/support/run_tool.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

TEST(CompanionPortraitsTest, EverySpeakerHasAPortraitOfTheArtsSize) {
    const engine::Content content;
    const std::vector<std::string> pictures{".png", ".svg"};
    for (std::string_view id : briefing_speakers::portrait_ids()) {
        const auto at = content.resolve(briefing_speakers::portrait_path(id), pictures);
        ASSERT_TRUE(at) << id;
        const auto image = engine::load_png(at->file);
        ASSERT_TRUE(image) << id;
        EXPECT_EQ(image->width, 620) << id;
        EXPECT_EQ(image->height, 930) << id;
        // Drawn, not empty: the figure's middle is opaque and the top corners are clear.
        EXPECT_GT(image->color_at(290, 500).a, 0.99) << id;
        EXPECT_LT(image->color_at(4, 4).a, 0.01) << id;
    }
}

TEST(CompanionPortraitsTest, APortraitRedrawsToTheSameBytes) {
    const fs::path tool = fs::path(GLOAMRIDE_TEST_BINARY_DIR) / "tools/companion_art/gloamride_companions";
    if (!fs::exists(tool)) GTEST_SKIP() << "no companion generator in this build";
    test_support::TempDir dir;
    ASSERT_EQ(test_support::run_tool(tool, {"portrait", "dorian_ashseal", dir.path().string()}), 0);
    const fs::path built = fs::path(GLOAMRIDE_GENERATED_DIR) / "assets/characters/companions/dorian_ashseal.png";
    const std::string again = test_support::read_file_bytes(dir.path() / "dorian_ashseal.png");
    EXPECT_FALSE(again.empty());
    EXPECT_EQ(again, test_support::read_file_bytes(built));
    EXPECT_NE(test_support::run_tool(tool, {"portrait", "nobody", dir.path().string()}), 0);
}

}  // namespace
