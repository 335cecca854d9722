/*
 * Packs small one-colour patches into 16-bit words with 5 bits of red, 6 of green and 5 of blue,
 * and decodes them again. A 4 by 4 patch shows the whole dither pattern, so its mean can be
 * compared with the original level. Pictures that are empty or not fully opaque must give an empty
 * result.
 */
#include "engine/render/compact_pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

// A 4 x 4 patch of one colour: the dither's sixteen thresholds each fall once on it.
Image patch(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    Image img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    return img;
}

TEST(CompactPixels, EveryLevelKeepsItsMeanOverTheDitherAndStaysWithinOneStep) {
    for (int v = 0; v < 256; ++v) {
        const auto level = static_cast<std::uint8_t>(v);
        const std::vector<std::uint16_t> packed = pack_opaque_rgb565(patch(level, level, level));
        ASSERT_EQ(packed.size(), 16u);
        double red = 0.0, green = 0.0, blue = 0.0;
        for (const std::uint16_t word : packed) {
            // As the GPU reads them back to 8 bits.
            const double r = (word >> 11) * 255.0 / 31.0, g = ((word >> 5) & 63) * 255.0 / 63.0,
                         b = (word & 31) * 255.0 / 31.0;
            // One step is about 8.2 levels with 5 bits and about 4.0 with 6, so a pixel may move
            // to a neighbouring step but no further.
            EXPECT_LE(std::abs(r - v), 255.0 / 31.0) << "level " << v;
            EXPECT_LE(std::abs(g - v), 255.0 / 63.0) << "level " << v;
            red += r / 16.0;
            green += g / 16.0;
            blue += b / 16.0;
        }
        // Sixteen thresholds move the mean of a 5-bit channel by 8.2 / 16, about 0.51, at a time,
        // which the 0.6 margin allows for.
        EXPECT_NEAR(red, v, 0.6) << "level " << v;
        EXPECT_NEAR(green, v, 0.6) << "level " << v;
        EXPECT_NEAR(blue, v, 0.6) << "level " << v;
    }
}

TEST(CompactPixels, ChannelsLandInTheirOwnBitsAndBlackAndWhiteAreExact) {
    const struct {
        std::uint8_t r, g, b;
        std::uint16_t want;
    } cases[] = {
        {0, 0, 0, 0x0000}, {255, 255, 255, 0xFFFF}, {255, 0, 0, 0xF800}, {0, 255, 0, 0x07E0}, {0, 0, 255, 0x001F}};
    for (const auto& c : cases)
        for (const std::uint16_t word : pack_opaque_rgb565(patch(c.r, c.g, c.b)))
            EXPECT_EQ(word, c.want) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST(CompactPixels, APictureWithAnyTranslucentPixelOrNoneIsNotPacked) {
    Image one_soft = patch(10, 20, 30);
    // The last pixel, barely translucent, is the hardest to notice: the check has to read to the
    // end and accept nothing below 255.
    one_soft.pixel(3, 3)[3] = 254;
    EXPECT_TRUE(pack_opaque_rgb565(one_soft).empty());
    EXPECT_TRUE(pack_opaque_rgb565(patch(10, 20, 30, 0)).empty());
    EXPECT_TRUE(pack_opaque_rgb565(Image{}).empty());
}

}  // namespace
