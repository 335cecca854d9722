/*
 * Checks generated noise pictures by comparing pixels. For tiling, the step across the seam, from
 * the last line to the first, is measured against the average step between neighbouring lines
 * inside the picture. Other tests check that a seed repeats exactly, that another seed differs,
 * and that the grey range and size limits hold. The helpers read one colour channel, which is
 * enough because a later test requires the three to be equal.
 */
#include "engine/render/noise_texture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

int grey(const Texture& t, int x, int y) { return t.image().pixel(x, y)[0]; }

// Mean grey difference between column (or row) a and b.
double line_difference(const Texture& t, bool columns, int a, int b) {
    // Comparing two columns walks down the height, comparing two rows walks across the width.
    const int n = columns ? t.height() : t.width();
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += columns ? std::abs(grey(t, a, i) - grey(t, b, i)) : std::abs(grey(t, i, a) - grey(t, i, b));
    return sum / n;
}

// Mean difference between neighbouring columns (or rows) inside the picture.
double neighbour_difference(const Texture& t, bool columns) {
    const int lines = columns ? t.width() : t.height();
    double sum = 0;
    for (int a = 0; a + 1 < lines; ++a) sum += line_difference(t, columns, a, a + 1);
    // There is one pair fewer than there are lines, 255 for 256 columns, so the picture needs at
    // least two lines in this direction.
    return sum / (lines - 1);
}

TEST(NoiseTextureTest, SeamlessNoiseContinuesAcrossEveryEdge) {
    struct Case {
        const char* name;
        int width, height;
        bool seamless;
        bool columns;  // left against right, else top against bottom
    } cases[] = {
        {"left and right", 256, 256, true, true},
        {"top and bottom", 256, 256, true, false},
        {"wide: left and right", 192, 96, true, true},
        {"wide: top and bottom", 192, 96, true, false},
        {"not seamless: left and right", 256, 256, false, true},
        {"not seamless: top and bottom", 256, 256, false, false},
    };
    for (const Case& c : cases) {
        NoiseTextureParams params;
        params.width_px = c.width;
        params.height_px = c.height;
        params.seamless = c.seamless;
        params.seed = 42;
        const TexturePtr t = make_noise_texture(params);
        const int last = (c.columns ? c.width : c.height) - 1;
        const double seam = line_difference(*t, c.columns, last, 0);
        const double inside = neighbour_difference(*t, c.columns);
        // A flat picture would have no seam either and pass the seamless cases without proving
        // anything. With an inside step of 3, a seamless seam must stay below 7, while an untiled
        // one must exceed 15.
        ASSERT_GT(inside, 0.0) << c.name;
        // Across the seam the picture steps no more than between any two neighbours.
        if (c.seamless)
            EXPECT_LT(seam, 2.0 * inside + 1.0) << c.name << ": seam " << seam << ", inside " << inside;
        else
            EXPECT_GT(seam, 5.0 * inside) << c.name << ": an untiled picture shows its seam";
    }
}

TEST(NoiseTextureTest, EachSeedGivesItsOwnPictureEveryTime) {
    NoiseTextureParams params;
    params.width_px = params.height_px = 64;
    params.seed = 7;
    const TexturePtr a = make_noise_texture(params);
    const TexturePtr b = make_noise_texture(params);
    params.seed = 8;
    const TexturePtr other = make_noise_texture(params);
    EXPECT_EQ(a->image().rgba, b->image().rgba);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differing += grey(*a, x, y) != grey(*other, x, y) ? 1 : 0;
    // More than 2048 of the 4096 pixels must differ; a few changed pixels would not count as
    // another picture.
    EXPECT_GT(differing, 64 * 64 / 2);
}

TEST(NoiseTextureTest, OpaqueGreyStretchedFromBlackToWhite) {
    NoiseTextureParams params;
    params.seed = 3;
    const TexturePtr t = make_noise_texture(params);
    ASSERT_EQ(t->width(), 256);
    ASSERT_EQ(t->height(), 256);
    EXPECT_FALSE(t->mipmaps());
    // The range starts inverted, so the first pixel sets both ends.
    int lo = 255, hi = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t* px = t->image().pixel(x, y);
            ASSERT_TRUE(px[0] == px[1] && px[1] == px[2] && px[3] == 255) << x << "," << y;
            lo = std::min(lo, static_cast<int>(px[0]));
            hi = std::max(hi, static_cast<int>(px[0]));
        }
    // Both ends must be reached exactly, which is the stretching that normalize, left at its
    // default here, provides.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);

    params.normalize = false;
    // Zero width and height are raised to 1, and zero octaves must still give a picture.
    params.width_px = params.height_px = 0;
    params.octaves = 0;
    const TexturePtr tiny = make_noise_texture(params);
    EXPECT_EQ(tiny->width(), 1) << "sizes and octaves are kept usable";
    EXPECT_EQ(tiny->height(), 1);
}

}  // namespace
}  // namespace engine
