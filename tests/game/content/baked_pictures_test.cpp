// The SVGs of the content the build bakes into PNGs of the generated content: the picture
// loaded is the baked one, at the size the SVG would draw at, with the pixels the SVG would
// give, so a battle or the camp map shows the same and rasterises nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/content.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace fs = std::filesystem;

namespace {

// The SVG's own size, read without drawing it.
std::pair<int, int> svg_size(const engine::Content& content, const std::string& path) {
    std::pair<int, int> size{0, 0};
    const auto svg = content.read(path + ".svg");
    if (svg) engine::load_svg_unless_big(*svg, 0, 0, 0, &size);
    return size;
}

TEST(BakedPictures, EveryBackgroundIsBakedAtItsSvgsSize) {
    const engine::Content content;
    const fs::path folder = content.content_dir() / "assets/backgrounds";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string path = "assets/backgrounds/" + entry.path().stem().string();
        std::ifstream in(content.generated_dir() / (path + ".png"), std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto size = engine::png_size_from_memory(png.data(), png.size());
        ASSERT_TRUE(size) << path << " was not baked";
        EXPECT_EQ(*size, svg_size(content, path)) << path;
        ++checked;
    }
    EXPECT_GE(checked, 50) << "the fifty stages at least";
}

TEST(BakedPictures, TheBakedPictureIsLoadedWithTheSvgsPixels) {
    const engine::Content content;
    engine::TextureCache textures{content};
    // A filtered stage background, an opaque mask read by a shader, and pictures with soft
    // transparent edges (a difficulty shield among them: no other drawing of it may win).
    for (const char* path :
         {"assets/backgrounds/stage_1", "assets/camp/blood_coast_water_mask", "assets/buttons/battle/iron_button",
          "assets/buttons/help", "assets/buttons/difficulty_hard"}) {
        SCOPED_TRACE(path);
        const auto svg = content.read(std::string(path) + ".svg");
        ASSERT_TRUE(svg);
        const auto drawn = engine::load_svg_from_memory(*svg);
        ASSERT_TRUE(drawn);
        const engine::TexturePtr loaded = textures.load(path);
        ASSERT_TRUE(loaded);
        const engine::Image baked = loaded->image();
        ASSERT_EQ(baked.width, drawn->width);
        ASSERT_EQ(baked.height, drawn->height);
        EXPECT_TRUE(baked.rgba == drawn->rgba) << "the baked pixels differ from the SVG's";
    }
}

}  // namespace
