/*
 * Follows pictures from their source to the GPU and back: PNGs and SVGs are decoded, gradients are
 * painted, and the cache finds, shares, prefetches and releases them. No GPU takes part; a call to
 * pixels_uploaded() stands for a finished upload, and pixel_bytes_held() then shows what stays in
 * memory. Reading image() or pixel() afterwards makes the picture fetch or draw its pixels again,
 * so the order of reads and uploads in a test is part of what it checks. Tests that need files lay
 * out a temporary content folder before they load from it, and log captures count the warnings.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/content.h"
#include "engine/render/compact_pixels.h"
#include "engine/render/radial_gradient_texture.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using namespace engine;

const std::string FIXTURES = std::string(GLOAMRIDE_SOURCE_DIR) + "/tests/fixtures/render/";

// A content folder holding art/crate.png and art/badge.svg.
void lay_out_art(const test_support::TempDir& dir) {
    // copy_file does not create missing folders, so this comes first. The copies throw if a target
    // already exists, so the layout is meant for a folder without these two files.
    std::filesystem::create_directories(dir.path() / "art");
    std::filesystem::copy_file(FIXTURES + "crate.png", dir.path() / "art" / "crate.png");
    std::filesystem::copy_file(FIXTURES + "badge.svg", dir.path() / "art" / "badge.svg");
}

TEST(TextureTest, PaintedRectangleOfAFixture) {
    // Painted block at x 3..9, y 2..7 with a hole, and one nearly clear pixel at (12, 10).
    const auto img = load_png(FIXTURES + "painted.png");
    ASSERT_TRUE(img);
    // The sizes count both end pixels: x 3 to 12 is 10 wide and y 2 to 10 is 9 high. With the
    // threshold of 8 the faint pixel at (12, 10) drops out, leaving x 3 to 9 and y 2 to 7, which
    // is 7 x 6.
    EXPECT_EQ(img->painted_rect(), (Rect2{3, 2, 10, 9})) << "any alpha counts by default";
    EXPECT_EQ(img->painted_rect(8), (Rect2{3, 2, 7, 6})) << "faint pixels ignored over a threshold";
    Texture tex(*img, "painted");
    EXPECT_EQ(tex.painted_rect(), (Rect2{3, 2, 10, 9}));
    // The rectangle has just been asked for, so an answer remembered from before the edit would
    // now be wrong. Painting the corner stretches the area to start at (0, 0) while its far edges
    // stay at 13 and 11.
    tex.edit_image().set_color(0, 0, Color::white());
    EXPECT_EQ(tex.painted_rect(), (Rect2{0, 0, 13, 11})) << "rescanned after an edit";
    EXPECT_EQ(Image(4, 4).painted_rect(), Rect2{}) << "a clear picture has no painted area";
    EXPECT_EQ(tex.pixel(5, 4).a, 0.0) << "the hole";
    EXPECT_NEAR(tex.pixel(4, 4).r, 200 / 255.0, 1e-9);
}

TEST(TextureTest, SvgRasterisesAtTheSizeAskedWithItsGradients) {
    const auto wide = load_svg(FIXTURES + "gradient.svg", 200, 40);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 200);
    EXPECT_EQ(wide->height, 40);
    // The outer samples lie one pixel inside the edges, at about 1% and 99% of the width, so they
    // are nearly but not exactly the end colours; hence limits of 0.95 and 0.05 instead of
    // equality.
    const Color left = wide->color_at(1, 20), right = wide->color_at(198, 20), mid = wide->color_at(100, 20);
    EXPECT_GT(left.b, 0.95);
    EXPECT_LT(left.r, 0.05);
    EXPECT_GT(right.r, 0.95);
    EXPECT_LT(right.b, 0.05);
    EXPECT_NEAR(mid.r, 0.5, 0.06);
    EXPECT_NEAR(mid.b, 0.5, 0.06);

    const auto own = load_svg(FIXTURES + "badge.svg");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width, 40) << "no size asked: the document's own";
    // A zero means that the axis was not asked for. The width is worked out from the height, and
    // 100 for 100 shows that the badge is square.
    const auto tall = load_svg(FIXTURES + "badge.svg", 0, 100);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->width, 100) << "one axis given keeps the aspect";
    const Color centre = tall->color_at(50, 50), rim = tall->color_at(50, 5);
    EXPECT_GT(centre.g, 0.9) << "radial gradient: white in the middle";
    EXPECT_LT(rim.g, 0.3) << "magenta at the rim";
    EXPECT_EQ(tall->color_at(1, 1).a, 0.0) << "outside the circle stays clear";
    EXPECT_FALSE(load_svg_from_memory("<svg broken", 10, 10));

    // A half-clear fill comes back as straight RGBA in its own channels, at an odd width too.
    const auto half = load_svg_from_memory(
        "<svg xmlns='http://www.w3.org/2000/svg' width='13' height='7'><rect "
        "width='13' height='7' fill='#ff8000' fill-opacity='0.5'/></svg>");
    ASSERT_TRUE(half);
    // The first, last and middle pixels are read, so a wrong row length would show at the far
    // corner even if the first row came out right.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{12, 6}, std::pair{6, 3}}) {
        const std::uint8_t* p = half->pixel(x, y);
        // Straight alpha keeps red at 255 and green at 128 (0x80) although the fill is half clear;
        // multiplied by alpha they would be about 128 and 64. The small tolerances leave room for
        // rounding.
        EXPECT_EQ(p[0], 255);
        EXPECT_NEAR(p[1], 128, 2);
        EXPECT_EQ(p[2], 0);
        EXPECT_NEAR(p[3], 128, 1);
    }
}

// A pack may hold a tiny picture that declares a huge canvas; it is refused before any
// memory is taken (a 16000 x 16000 SVG used to cost 2 GiB and many seconds).
TEST(TextureTest, PicturesTooLargeInAreaOrSideAreRefused) {
    // The sizes are long long because some declared widths here are far past what an int can hold.
    const auto svg = [](long long w, long long h) {
        return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
               std::to_string(h) + "'><rect width='10' height='10' fill='red'/></svg>";
    };
    struct Case {
        long long declared_w, declared_h;
        int asked_w, asked_h;
        bool loads;
    } cases[] = {
        {16000, 16000, 0, 0, false},  // 256 megapixels
        {9000, 9000, 0, 0, false},    // each side fits, the area does not
        {20000, 4, 0, 0, false},      // a side past 16384
        {10, 10, 12000, 12000, false},
        {10, 10, 64, 32, true},
        // Sides past any whole number of pixels, declared or worked out from the one asked.
        {79621000003240, 16, 0, 0, false},
        {79621000003240, 16, 0, 32, false},
        {16, 79621000003240, 32, 0, false},
    };
    for (const Case& c : cases) {
        // The limits apply to the size to be drawn, not just the declared one: a 10 x 10 document
        // asked for at 12000 x 12000 is refused. With one axis asked, the other is derived first:
        // 79621000003240 x 16 at height 32 gives a width of 159242000006480. Converting such a
        // floating-point value to int is undefined in C++, so the size has to be checked before it
        // becomes a whole number.
        const auto img = load_svg_from_memory(svg(c.declared_w, c.declared_h), c.asked_w, c.asked_h);
        EXPECT_EQ(img.has_value(), c.loads)
            << c.declared_w << "x" << c.declared_h << " asked " << c.asked_w << "x" << c.asked_h;
    }
}

TEST(TextureTest, PngRoundTripAndDamagedFiles) {
    test_support::TempDir dir;
    Image img(3, 2);
    // One half-clear pixel among clear ones: the byte comparison below then covers alpha and the
    // untouched pixels as well as the colour.
    img.set_color(2, 1, Color(1, 0, 0, 0.5));
    ASSERT_TRUE(save_png(img, dir.path() / "a.png"));
    const auto back = load_png(dir.path() / "a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, img.rgba);
    EXPECT_FALSE(load_png(dir.path() / "missing.png"));
    // The first four bytes are those of a real PNG signature and the fifth is not, so a check of
    // the opening letters alone would let it through.
    const std::string junk = "\x89PNG not really";
    EXPECT_FALSE(load_png_from_memory(junk.data(), junk.size()));
}

TEST(TextureTest, GradientSamplesAndProceduralRadialTexture) {
    Gradient g;
    g.stops = {{0.0, Color(1, 0, 0)}, {0.5, Color(0, 1, 0)}, {1.0, Color(0, 0, 1)}};
    // Positions outside 0 to 1 take the nearest end stop. Between stops the colours are blended:
    // 0.25 is half-way from the red stop at 0 to the green one at 0.5, giving (0.5, 0.5, 0).
    EXPECT_EQ(g.sample(-1.0), Color(1, 0, 0));
    EXPECT_TRUE(g.sample(0.25).is_equal_approx(Color(0.5, 0.5, 0)));
    EXPECT_TRUE(g.sample(0.75).is_equal_approx(Color(0, 0.5, 0.5)));
    EXPECT_EQ(g.sample(2.0), Color(0, 0, 1));
    // The radius is half the side, 32 pixels. Pixel (32, 16) lies 16 from the centre, which is 0.5
    // and so the green stop; the corner is about 45 away, past 1, and takes the last stop.
    const TexturePtr radial = make_radial_gradient_texture(64, g);
    EXPECT_GT(radial->pixel(32, 32).r, 0.9) << "centre holds the first stop";
    EXPECT_GT(radial->pixel(0, 0).b, 0.99) << "corner holds the last stop";
    EXPECT_GT(radial->pixel(32, 16).g, 0.9) << "half-way holds the middle stop";
}

// Gradient pictures made in code are held by the GPU alone once drawn, and drawn again,
// pixel for pixel, when read after that.
TEST(TextureTest, GradientPicturesLetTheirPixelsGoOnceOnTheGpu) {
    Gradient g;
    g.stops = {{0.0, Color(1, 0.5, 0, 1)}, {0.6, Color(0, 1, 0.25, 0.5)}, {1.0, Color(0, 0, 1, 0)}};
    RadialGradientParams glow;
    // Width and height differ, so mixing them up would show in the size or in the pixels.
    glow.width_px = 48;
    glow.height_px = 32;
    glow.center = {0.4, 0.5};
    glow.radius = 0.45;
    glow.gradient = g;
    const struct {
        const char* name;
        TexturePtr picture;
    } cases[] = {
        {"radial ramp", make_radial_gradient_texture(40, g)},
        {"linear ramp", make_linear_gradient_texture(64, g)},
        {"radial glow", make_radial_gradient_texture(glow)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken by value: a reference would not serve for the comparison once the upload has let
        // the picture's own pixels go.
        const Image first = c.picture->image();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(c.picture->size(), (Vec2{static_cast<double>(first.width), static_cast<double>(first.height)}));
        c.picture->pixels_uploaded();
        EXPECT_EQ(c.picture->pixel_bytes_held(), 0u);
        // Asked before image(), while no pixels are held, so the size has to be known without
        // drawing the picture again.
        EXPECT_EQ(c.picture->size(), (Vec2{static_cast<double>(first.width), static_cast<double>(first.height)}))
            << "the size stays";
        EXPECT_EQ(c.picture->image().rgba, first.rgba) << "drawn again alike";
    }
}

TEST(TextureTest, CacheSharesLoadsKeepsStrongOnesAndChecksQuietly) {
    const Content content;  // the build's own
    TextureCache cache(content);
    log::Capture capture;
    // Paths are relative to the content folder; the test shader folder has no pictures.
    EXPECT_FALSE(cache.exists("resources/none"));
    EXPECT_EQ(capture.warning_count(), 0u) << "exists() never logs";
    // Loaded twice on purpose: both calls give null, but the warning counted below appears once.
    EXPECT_EQ(cache.load("resources/none"), nullptr);
    EXPECT_EQ(cache.load("resources/none"), nullptr);
    EXPECT_EQ(capture.count("could not load picture 'resources/none'"), 1u);
    EXPECT_EQ(cache.load("../tests/fixtures/render/crate"), nullptr) << "no climbing out of content";
}

TEST(TextureTest, CacheHoldsStrongEntriesAndLetsWeakOnesGo) {
    test_support::TempDir dir;
    lay_out_art(dir);
    Content content(dir.path(), {});
    TextureCache cache(content);
    EXPECT_TRUE(cache.exists("art/crate"));
    EXPECT_TRUE(cache.exists("art/badge"));
    TexturePtr a = cache.load("art/crate");
    ASSERT_TRUE(a);
    EXPECT_EQ(cache.load("art/crate"), a) << "shared while held";
    EXPECT_EQ(cache.load("art/crate", TextureCache::Hold::Weak, 64, 64), a) << "a PNG has one size";
    // A weak pointer watches the picture without keeping it alive, so resetting the last shared
    // one shows whether the cache held on to it.
    std::weak_ptr<Texture> watch = a;
    a.reset();
    EXPECT_TRUE(watch.expired()) << "a weak entry goes with its last user";
    TexturePtr strong = cache.load("art/badge", TextureCache::Hold::Strong, 80, 80);
    ASSERT_TRUE(strong);
    EXPECT_EQ(strong->width(), 80);
    // The size is part of what tells SVG entries apart. A request for 20 x 20 must not be answered
    // with the 80 x 80 picture still held, or it would be drawn from the wrong raster.
    EXPECT_NE(cache.load("art/badge", TextureCache::Hold::Weak, 20, 20), strong) << "another size, another picture";
    std::weak_ptr<Texture> kept = strong;
    strong.reset();
    EXPECT_FALSE(kept.expired()) << "the cache holds strong entries";
    // The weak loads of the crate and of the small badge do not count. Releasing by path alone,
    // without the size, is enough to drop the strong entry.
    EXPECT_EQ(cache.strong_count(), 1u);
    cache.release("art/badge");
    EXPECT_TRUE(kept.expired());
}

// A big picture from the cache is held in memory only while it is needed: it is decoded (an
// SVG rasterised) when first drawn or asked for, and lets its pixels go once the GPU has
// them, reading the same pixels again when asked. Small ones are decoded at once and let
// their pixels go the same way.
TEST(TextureTest, CachedBigPicturesHoldTheirPixelsOnlyWhileNeeded) {
    test_support::TempDir dir;
    lay_out_art(dir);
    Image big(160, 120);  // 75 KiB of pixels
    // Alpha alternates between pixels like a chessboard, so the comparisons also catch alpha lost
    // or altered on the way through the file.
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.set_color(x, y, Color(x / 160.0, y / 120.0, 0.5, (x + y) % 2 ? 1.0 : 0.5));
    ASSERT_TRUE(save_png(big, dir.path() / "art" / "backdrop.png"));
    Content content(dir.path(), {});
    TextureCache cache(content);

    const TexturePtr backdrop = cache.load("art/backdrop");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->size(), (Vec2{160, 120})) << "the size is known before the pixels";
    EXPECT_EQ(backdrop->pixel_bytes_held(), 0u) << "not decoded until needed";
    EXPECT_EQ(backdrop->image().rgba, big.rgba);
    EXPECT_EQ(backdrop->pixel_bytes_held(), big.rgba.size());
    // The first upload lets the pixels go. The read after it has to decode the file again, and
    // that marks the picture as one whose pixels are in use, so the second upload keeps them;
    // otherwise a picture read between uploads would be decoded over and over.
    backdrop->pixels_uploaded();
    EXPECT_EQ(backdrop->pixel_bytes_held(), 0u) << "held by the GPU alone once drawn";
    EXPECT_EQ(backdrop->pixel(3, 4), big.color_at(3, 4)) << "read again when asked";
    backdrop->pixels_uploaded();
    EXPECT_EQ(backdrop->pixel_bytes_held(), big.rgba.size()) << "and then kept: someone reads them";

    const TexturePtr badge = cache.load("art/badge", TextureCache::Hold::Weak, 160, 160);
    // Rasterised without the cache, as the reference for both the first drawing and the one after
    // the upload.
    const auto direct = load_svg(FIXTURES + "badge.svg", 160, 160);
    ASSERT_TRUE(badge);
    ASSERT_TRUE(direct);
    EXPECT_EQ(badge->size(), (Vec2{160, 160}));
    EXPECT_EQ(badge->pixel_bytes_held(), 0u) << "an SVG is rasterised when needed too";
    EXPECT_EQ(badge->image().rgba, direct->rgba) << "at the size asked";
    badge->pixels_uploaded();
    EXPECT_EQ(badge->pixel_bytes_held(), 0u);
    EXPECT_EQ(badge->image().rgba, direct->rgba) << "rasterised again at the same size";

    const TexturePtr crate = cache.load("art/crate");
    ASSERT_TRUE(crate);
    EXPECT_GT(crate->pixel_bytes_held(), 0u) << "a small picture is decoded at once";
    const Image crate_pixels = crate->image();
    // Makes sure that the fixture really is on the small side of the limit; if not, the checks
    // around it would be testing the big-picture path again.
    ASSERT_LT(crate_pixels.rgba.size(), TextureCache::LET_GO_FROM_BYTES);
    crate->pixels_uploaded();
    EXPECT_EQ(crate->pixel_bytes_held(), 0u) << "a small picture lets its pixels go too";
    EXPECT_EQ(crate->image().rgba, crate_pixels.rgba) << "and reads the same ones again";

    // A picture whose body is damaged (its header is whole) warns when it is decoded and
    // shows clear pixels of its size.
    std::string bytes;
    {
        std::ifstream in(dir.path() / "art" / "backdrop.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before it is loaded. A PNG states its size at the start, so half the bytes still give the
    // size but not all the pixels.
    std::ofstream(dir.path() / "art" / "torn.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    log::Capture capture;
    const TexturePtr torn = cache.load("art/torn");
    // The load succeeds because the header is readable; the damage comes to light at the first
    // pixel read, which is why the warning is counted after it.
    ASSERT_TRUE(torn);
    EXPECT_EQ(torn->pixel(10, 10), Color::transparent());
    EXPECT_EQ(capture.count("could not read the pixels of 'art/torn'"), 1u);
}

TEST(TextureTest, PrefetchedPicturesDecodeEarlyAndLoadAsTheyWould) {
    test_support::TempDir dir;
    lay_out_art(dir);
    Content content(dir.path(), {});
    TextureCache cache(content);
    log::Capture capture;
    // One path is missing and one is listed twice; neither may cause a warning at the prefetch or
    // a second picture at the load.
    const std::string_view paths[] = {"art/crate", "art/badge", "art/none", "art/crate"};
    cache.prefetch(paths);
    EXPECT_EQ(capture.warning_count(), 0u) << "a missing picture is load()'s to report";
    const TexturePtr crate = cache.load("art/crate");
    ASSERT_TRUE(crate);
    const auto direct = load_png(FIXTURES + "crate.png");
    ASSERT_TRUE(direct);
    EXPECT_EQ(crate->width(), direct->width);
    EXPECT_EQ(crate->image().rgba, direct->rgba);
    EXPECT_EQ(cache.load("art/crate"), crate) << "shared as any load";
    crate->pixels_uploaded();
    EXPECT_EQ(crate->pixel_bytes_held(), 0u) << "let go once on the GPU";
    EXPECT_EQ(crate->image().rgba, direct->rgba) << "and read again from the file";
    // The bytes were read at the prefetch: the file may go before the load, the picture still comes.
    TextureCache early(content);
    const std::string_view crate_path[] = {"art/crate"};
    early.prefetch(crate_path);
    std::filesystem::remove(dir.path() / "art" / "crate.png");
    const TexturePtr kept = early.load("art/crate");
    ASSERT_TRUE(kept);
    // An upload would normally let the pixels go, but this picture's file has been removed, so
    // dropping them would lose them for good.
    kept->pixels_uploaded();
    EXPECT_EQ(kept->image().rgba, direct->rgba) << "its pixels are kept, with no file to read again";
    std::filesystem::copy_file(FIXTURES + "crate.png", dir.path() / "art" / "crate.png");
    // SVGs rasterise at the size asked, when asked.
    const TexturePtr badge = cache.load("art/badge", TextureCache::Hold::Weak, 80, 80);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->width(), 80);
    EXPECT_EQ(cache.load("art/none"), nullptr);
    EXPECT_EQ(capture.count("could not load picture 'art/none'"), 1u);
    // A prefetched picture comes at once at the size its file gives; one whose body is damaged
    // (its header is whole) warns when its pixels are needed and shows clear pixels of that size.
    std::string bytes;
    {
        std::ifstream in(FIXTURES + "crate.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(dir.path() / "art" / "torn.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::string_view torn_path[] = {"art/torn"};
    // The torn file was written after the content and the cache were made, and it is still found.
    cache.prefetch(torn_path);
    const TexturePtr torn = cache.load("art/torn");
    ASSERT_TRUE(torn);
    EXPECT_EQ(torn->width(), direct->width);
    EXPECT_EQ(torn->height(), direct->height);
    EXPECT_EQ(torn->pixel(1, 1), Color::transparent());
    EXPECT_EQ(capture.count("could not read the pixels of 'art/torn'"), 1u);
    // A prefetch of a picture nobody loads is waited for and dropped with the cache.
    const std::string_view again[] = {"art/crate"};
    TextureCache other(content);
    // Nothing loads this one. Locals are destroyed in reverse order, so the cache ends its
    // outstanding work before the content and the folder go away.
    other.prefetch(again);
}

TEST(TextureTest, PrefetchedBackdropsComePackedForTheGpuAndThePackingGoesWithTheirPixels) {
    test_support::TempDir dir;
    lay_out_art(dir);
    Image backdrop(1024, 1024);  // big enough to be packed
    for (int y = 0; y < backdrop.height; ++y)
        for (int x = 0; x < backdrop.width; ++x) backdrop.set_color(x, y, Color(x / 1024.0, y / 1024.0, 0.4));
    ASSERT_TRUE(save_png(backdrop, dir.path() / "art" / "backdrop.png"));
    Image veil = backdrop;
    // A single pixel that is not fully opaque is enough to rule out packing, as RGB565 has no room
    // for alpha.
    veil.pixel(5, 5)[3] = 200;
    ASSERT_TRUE(save_png(veil, dir.path() / "art" / "veil.png"));
    Content content(dir.path(), {});
    TextureCache cache(content);
    const std::string_view paths[] = {"art/backdrop", "art/veil", "art/crate"};
    cache.prefetch(paths);

    const TexturePtr packed = cache.load("art/backdrop");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->image().rgba, backdrop.rgba);
    EXPECT_EQ(packed->image().rgb565, pack_opaque_rgb565(backdrop)) << "packed on the worker that decoded it";
    // RGB565 takes two bytes a pixel against four, so the packed copy adds half again: 4194304 +
    // 2097152 bytes. The size compared next is a quarter of the RGBA bytes because it counts
    // 16-bit values, one per pixel.
    EXPECT_EQ(packed->pixel_bytes_held(), backdrop.rgba.size() + backdrop.rgba.size() / 2);
    EXPECT_EQ(packed->take_packed_rgb565().size(), backdrop.rgba.size() / 4) << "handed over once";
    EXPECT_TRUE(packed->take_packed_rgb565().empty());
    EXPECT_TRUE(cache.load("art/veil")->image().rgb565.empty()) << "a translucent pixel keeps it as it is";
    EXPECT_TRUE(cache.load("art/crate")->image().rgb565.empty()) << "a small picture is not worth it";

    // A new cache is needed because the first one's backdrop is still held and its packed copy has
    // been taken; a load there would share that picture.
    TextureCache again(content);
    again.prefetch(paths);
    const TexturePtr edited = again.load("art/backdrop");
    ASSERT_FALSE(edited->image().rgb565.empty());
    // The packed copy must go as soon as the pixels may be edited, or an upload would send the
    // picture as it was before the edit.
    edited->edit_image().set_color(0, 0, Color(1, 0, 0));
    EXPECT_TRUE(edited->image().rgb565.empty()) << "packed from pixels that changed since";
    TextureCache third(content);
    third.prefetch(paths);
    const TexturePtr drawn = third.load("art/backdrop");
    ASSERT_FALSE(drawn->image().rgb565.empty());
    drawn->pixels_uploaded();
    EXPECT_EQ(drawn->pixel_bytes_held(), 0u) << "both copies go once the GPU has one";
}

TEST(TextureTest, MountedPackReplacesPicturesAndShadersThatRenderLoads) {
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "content/art");
    std::filesystem::create_directories(dir.path() / "content/shaders");
    std::filesystem::create_directories(dir.path() / "generated/art");
    std::filesystem::copy_file(FIXTURES + "crate.png", dir.path() / "content/art/crate.png");
    std::filesystem::copy_file(FIXTURES + "badge.svg", dir.path() / "generated/art/badge.svg");
    std::ofstream(dir.path() / "content/shaders/glow_probe.glsl") << "uniform float strength = 1.0;\n";
    Content content(dir.path() / "content", dir.path() / "generated");

    // Loads before the pack is mounted show that the folders alone serve both pictures and the
    // shader, so the later differences are due to the pack.
    TextureCache before(content);
    ShaderCache shaders(content);
    const TexturePtr crate = before.load("art/crate");
    ASSERT_TRUE(crate);
    EXPECT_TRUE(before.load("art/badge")) << "generated content is found too";
    ShaderPtr plain = shaders.load("shaders/glow_probe");
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->uniform("strength"), nullptr);

    // The patch brings a picture of another size and another program.
    const auto wide = load_svg(FIXTURES + "badge.svg", 40, 20);
    ASSERT_TRUE(wide);
    std::string svg_text;
    {
        std::ifstream in(FIXTURES + "badge.svg", std::ios::binary);
        svg_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto pack = dir.path() / "patch.zip";
    // The pack's picture has the same path as the folder's but another extension, so a search that
    // tried PNG in every place before SVG would find the old one.
    ASSERT_TRUE(test_support::write_zip(
        pack, {{"art/crate.svg", svg_text}, {"shaders/glow_probe.glsl", "uniform float radius = 2.0;\n"}}));
    ASSERT_TRUE(content.mount_pack(pack));

    // The old crate is still held through the first cache. A cache that has loaded nothing yet
    // cannot answer with that shared picture.
    TextureCache after(content);
    const TexturePtr patched = after.load("art/crate", TextureCache::Hold::Weak, 40, 20);
    ASSERT_TRUE(patched);
    EXPECT_EQ(patched->width(), 40) << "the pack's SVG, not the folder's PNG";
    EXPECT_EQ(patched->pixel(20, 10), wide->color_at(20, 10));
    // The same shader cache is asked again below, so the test first gives up its hold on the old
    // program; otherwise the load could share it.
    plain.reset();
    const ShaderPtr program = shaders.load("shaders/glow_probe");
    ASSERT_TRUE(program);
    EXPECT_NE(program->uniform("radius"), nullptr) << "the pack's program";
    // The pack's program replaces the old one whole; the uniforms of the two are not merged.
    EXPECT_EQ(program->uniform("strength"), nullptr);
}

// The build bakes SVGs of the content into PNGs of the generated content; the baked picture is
// the one loaded (an SVG rasterised at run time again would cost a battle's opening a second),
// unless the path names the SVG or a pack brings its own.
TEST(TextureTest, BakedPictureWinsOverTheContentSvgItWasMadeFrom) {
    test_support::TempDir dir;
    lay_out_art(dir);  // the content: art/crate.png, art/badge.svg
    std::filesystem::create_directories(dir.path() / "generated/art");
    // The baked badge is told apart by its size: 32 x 32 where the SVG draws at the size asked.
    std::filesystem::copy_file(FIXTURES + "crate.png", dir.path() / "generated/art/badge.png");
    Content content(dir.path(), dir.path() / "generated");

    struct Case {
        const char* path;
        int asked;
        int width;  // of the picture loaded
        const char* why;
    };
    const Case cases[] = {
        {"art/badge", 80, 32, "the baked PNG, one size whatever is asked"},
        {"art/badge.svg", 80, 80, "the path names the SVG"},
        {"art/crate", 0, 32, "a content PNG"},
    };
    {
        // The block ends this cache before the pack is mounted, so the later load starts without
        // anything it had found.
        TextureCache cache(content);
        for (const Case& c : cases) {
            EXPECT_TRUE(cache.exists(c.path)) << c.path;
            const TexturePtr t = cache.load(c.path, TextureCache::Hold::Weak, c.asked, c.asked);
            ASSERT_TRUE(t) << c.path;
            EXPECT_EQ(t->width(), c.width) << c.path << ": " << c.why;
        }
        const std::string_view early[] = {"art/badge"};
        // The earlier loads were weak and their pictures have gone with the loop, so the load
        // below gets the prefetched picture and not one shared from before.
        cache.prefetch(early);
        const TexturePtr prefetched = cache.load("art/badge", TextureCache::Hold::Weak, 80, 80);
        ASSERT_TRUE(prefetched);
        EXPECT_EQ(prefetched->width(), 32) << "the baked PNG is decoded ahead like any PNG";
    }

    std::string svg_text;
    {
        std::ifstream in(FIXTURES + "badge.svg", std::ios::binary);
        svg_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto pack = dir.path() / "patch.zip";
    // The pack holds the SVG alone, at the path of the content's own SVG. The order shown is thus
    // the pack first, then the baked PNG, then the content's SVG.
    ASSERT_TRUE(test_support::write_zip(pack, {{"art/badge.svg", svg_text}}));
    ASSERT_TRUE(content.mount_pack(pack));
    TextureCache patched(content);
    // The size asked tells the two apart: the SVG is drawn 60 wide, whereas the baked PNG would
    // come back 32 wide.
    const TexturePtr badge = patched.load("art/badge", TextureCache::Hold::Weak, 60, 60);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->width(), 60) << "a pack's SVG replaces the baked picture";
}

}  // namespace
