/*
 * Packs generated pictures into atlas pages and reads the result back through the regions. Each
 * picture's pixels hold its own number and their coordinates, so a region pointing at the wrong
 * place is noticed. Regions are looked up by the order of adding and can be read once pack() has
 * run.
 */
#include "engine/render/atlas.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using namespace engine;

// Red holds the tag, green the column and blue the row, so a pixel tells which picture it came
// from and where it sat. This works for sides and tags up to 256 values.
Image solid(int w, int h, std::uint8_t tag) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = tag;
            p[1] = static_cast<std::uint8_t>(x);
            p[2] = static_cast<std::uint8_t>(y);
            p[3] = 255;
        }
    return img;
}

TEST(AtlasPackerTest, PacksManyPicturesWithoutOverlapAndKeepsTheirPixels) {
    AtlasPacker packer(256, 1);
    Random rng(3);
    for (int i = 0; i < 120; ++i)
        packer.add(solid(static_cast<int>(rng.range_int(4, 40)), static_cast<int>(rng.range_int(4, 40)),
                         static_cast<std::uint8_t>(i)),
                   "pic" + std::to_string(i));
    packer.pack();
    ASSERT_GE(packer.page_count(), 2u) << "more than one page's worth";
    for (std::size_t i = 0; i < packer.size(); ++i) {
        const TextureRegion& r = packer.region(i);
        ASSERT_TRUE(r.texture);
        const Rect2 rect = r.rect();
        EXPECT_TRUE((Rect2{{}, r.texture->size()}).encloses(rect)) << packer.name(i);
        // Comparing with the earlier pictures alone covers each pair once; rectangles on different
        // pages may coincide.
        for (std::size_t k = 0; k < i; ++k)
            if (packer.region(k).texture == r.texture) {
                EXPECT_FALSE(packer.region(k).rect().intersects(rect)) << packer.name(i) << " over " << packer.name(k);
            }
        // Corners and the middle of each picture landed where its region says.
        const auto x0 = static_cast<int>(rect.position.x), y0 = static_cast<int>(rect.position.y);
        const int w = static_cast<int>(rect.size.x), h = static_cast<int>(rect.size.y);
        // For a 10 by 6 picture these are (0, 0), (9, 5) and (5, 3).
        for (auto [dx, dy] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}}) {
            const std::uint8_t* p = r.texture->image().pixel(x0 + dx, y0 + dy);
            EXPECT_EQ(p[0], static_cast<std::uint8_t>(i));
            EXPECT_EQ(p[1], dx);
            EXPECT_EQ(p[2], dy);
        }
    }
}

TEST(AtlasPackerTest, OversizedPictureGetsAPageOfItsOwn) {
    AtlasPacker packer(64, 0);
    packer.add(solid(8, 8, 1));
    // 100 is wider than the 64-pixel page, while the two 8 by 8 pictures around it fit together on
    // one.
    const std::size_t big = packer.add(solid(100, 30, 2));
    packer.add(solid(8, 8, 3));
    packer.pack();
    EXPECT_EQ(packer.region(big).rect(), (Rect2{0, 0, 100, 30}));
    EXPECT_NE(packer.region(big).texture, packer.region(0).texture);
    EXPECT_EQ(packer.region(0).texture, packer.region(2).texture) << "small ones still share";
    EXPECT_EQ(packer.page_count(), 2u) << "no empty pages";
}

}  // namespace
