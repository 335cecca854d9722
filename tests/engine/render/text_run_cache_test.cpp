// The text pages: a fresh start's first page is small, later ones full size, and no run
// handed out overlaps another or leaves its page.
#include "engine/render/text_run_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

namespace {

// The comparisons are strict, so two rectangles that merely share an edge do not overlap: one
// covering x 0 to 200 and one starting at x 200 give 200 < 200, which is false. Runs packed edge
// to edge therefore pass.
bool overlap(const Rect2& a, const Rect2& b) {
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

TEST(TextRunCacheTest, TheFirstPageIsSmallAndThePagesAfterItFullSize) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> runs;  // width, height of each run put in turn
        std::vector<int> sides;                 // of the pictures they were put in, in order
    } cases[] = {
        {"a few labels", {{200, 40}, {300, 40}, {120, 30}}, {512}},
        {"a run wider than the small page", {{700, 50}}, {1024}},
        {"a wide run after small ones", {{100, 30}, {700, 50}}, {512, 1024}},
        {"the small page filled by rows", std::vector<std::pair<int, int>>(20, {250, 60}), {512, 1024}},
        {"a run too big for any page, in a picture of its own", {{1100, 40}}, {1100}},
    };
    // The expected sides follow from the sizes. A run 700 wide cannot go on a 512 page, and one
    // 1100 wide does not fit 1024 either. Of the twenty 250 x 60 runs, two fit side by side in 512
    // (500) and eight rows fit its height (480), so 16 at the very most before a second page is
    // needed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRunCache cache;
        std::vector<TextureRegion> held;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const auto [w, h] = c.runs[i];
            // The key differs for each run; a repeated key could be answered with a run already
            // there instead of taking new room.
            const TextureRegion r = cache.put("run" + std::to_string(i), Image(w, h));
            ASSERT_TRUE(r.valid());
            const Rect2 at = r.rect();
            EXPECT_EQ(at.size.x, w);
            EXPECT_EQ(at.size.y, h);
            EXPECT_GE(at.position.x, 0);
            EXPECT_GE(at.position.y, 0);
            EXPECT_LE(at.position.x + at.size.x, r.texture->width()) << "inside its page";
            EXPECT_LE(at.position.y + at.size.y, r.texture->height());
            for (const TextureRegion& other : held) {
                // Rectangles are measured within their own page, so two runs on different pages
                // may well have the same coordinates; comparing them would report a false overlap.
                if (other.texture == r.texture) {
                    EXPECT_FALSE(overlap(other.rect(), at)) << "run " << i;
                }
            }
            // Holding the regions keeps their textures alive, so comparing texture pointers here
            // and below cannot mistake a new page for an old one at a reused address.
            held.push_back(r);
        }
        std::vector<int> sides;
        // A side is noted when the texture differs from the previous run's, not once per run. In
        // the twenty-run case, {512, 1024} thus also says that no run went back to the small page
        // after the full one was opened.
        for (std::size_t i = 0; i < held.size(); ++i)
            if (i == 0 || held[i].texture != held[i - 1].texture) sides.push_back(held[i].texture->width());
        EXPECT_EQ(sides, c.sides);
        cache.start_afresh();
        EXPECT_EQ(cache.put("again", Image(10, 10)).texture->width(), 512) << "a fresh start is small again";
    }
}

TEST(TextRunCacheTest, TheSmallFirstPageLeavesRoomForFourFullPages) {
    // Labels that fill nearly four full pages must stay put frame after frame: were the small page
    // to count as one of the four, each frame would start afresh and render them all again.
    TextRunCache cache;
    ASSERT_EQ(cache.put("small", Image(100, 30)).texture->width(), 512);
    const std::uint64_t generation = cache.generation();
    // A 1000 x 1000 run leaves a strip of 24 pixels at most along a 1024 page, so no two of them
    // share a page and four runs mean four full pages.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(cache.put("big" + std::to_string(i), Image(1000, 1000)).texture->width(), 1024);
    EXPECT_EQ(cache.generation(), generation) << "four full pages fit after the small one";
    EXPECT_TRUE(cache.find("small").valid());
    // The region returned does not matter here. This fifth full-size run has no page left to go
    // on, and the changed generation is how a holder of older regions learns to ask for them
    // again.
    cache.put("one more", Image(1000, 1000));
    EXPECT_NE(cache.generation(), generation) << "past them, the pages start afresh";
}

}  // namespace

namespace {

// Cuts a run out of its page into a picture of its own, four bytes a pixel. The same text may land
// at another place after a fresh start, so pages cannot be compared directly but these cut-outs
// can.
Image pixels_of(const TextureRegion& run) {
    const Rect2 r = run.rect();
    Image out(static_cast<int>(r.size.x), static_cast<int>(r.size.y));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            std::copy_n(
                run.texture->image().pixel(static_cast<int>(r.position.x) + x, static_cast<int>(r.position.y) + y), 4,
                out.pixel(x, y));
    return out;
}

}  // namespace

TEST(TextRunCacheTest, AFreshStartClosesTheFacesNoTextHoldsAndReopensThemAlike) {
    const std::string file = match_font_file("DejaVu Sans", false);
    if (file.empty()) GTEST_SKIP() << "no installed face";
    // This must come before the count below: a leftover face counted in the baseline and closed
    // later by start_afresh() would make the differences expected further down come out too small.
    Font::close_unused_faces();  // what earlier tests let go
    const std::size_t before = font_tally().faces;
    TextRunCache cache;
    const FontPtr held = Font::from_file(file, 23);
    ASSERT_TRUE(held);
    // Declared outside the block so that the pixels outlive both the dropped font and the pages
    // they were drawn on.
    Image plain, outlined;
    {
        const FontPtr dropped = Font::from_file(file, 31, true);
        ASSERT_TRUE(dropped);
        plain = pixels_of(cache.get(dropped, 0, "Gloam", "Latn", false));
        outlined = pixels_of(cache.get(dropped, 2, "Gloam", "Latn", false));
        cache.get(held, 2, "Ride", "Latn", false);
    }
    // The held font at 23 with its outline, the dropped one at 31 bold with its outline.
    EXPECT_EQ(font_tally().faces, before + 4);
    // Leaving the block dropped the test's own pointer, yet the face count above still included
    // that font's two faces. It is the fresh start that closes them.
    cache.start_afresh();
    EXPECT_EQ(font_tally().faces, before + 2) << "the held font's faces stay open, the dropped one's close";
    EXPECT_EQ(Font::from_file(file, 23), held) << "the same font, not one opened anew";
    EXPECT_GT(held->line_height_px(), 0);

    // The bold font at 31 has to be opened again from the file, which brings the count from before
    // + 2 back to before + 4 once its plain and outlined runs are drawn.
    const FontPtr again = Font::from_file(file, 31, true);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->bold());
    const Image plain_again = pixels_of(cache.get(again, 0, "Gloam", "Latn", false));
    const Image outlined_again = pixels_of(cache.get(again, 2, "Gloam", "Latn", false));
    EXPECT_EQ(plain_again.width, plain.width);
    EXPECT_EQ(plain_again.rgba, plain.rgba) << "reopened, the text draws the same";
    EXPECT_EQ(outlined_again.rgba, outlined.rgba) << "and its outline too";
    EXPECT_EQ(font_tally().faces, before + 4);
}

namespace {

// Sets all four channels to the same value, alpha included, so a test can tell a run by its first
// channel and a cleared pixel by its fourth.
Image filled(int w, int h, std::uint8_t v) {
    Image img(w, h);
    std::fill(img.rgba.begin(), img.rgba.end(), v);
    return img;
}

}  // namespace

TEST(TextRunCacheTest, AnUploadedPageKeepsOnlyTheRunsPutSinceAndAReadBackLeavesItsGpuCopyAlone) {
    // As a window's canvas uploads a page: the memory copy goes, and what is put on the page
    // afterwards waits, alone, for the next upload.
    const log::Capture log;
    TextRunCache cache;
    const TextureRegion first = cache.put("first", filled(100, 20, 200));
    const TexturePtr page = first.texture;
    EXPECT_EQ(page->pixel_bytes_held(), 512u * 512u * 4u) << "never uploaded, the page is whole in memory";
    EXPECT_EQ(page->image().pixel(5, 5)[0], 200) << "and reads as any picture";
    // Plays the part of the canvas after an upload; no GPU is involved. From here on the page
    // holds no pixels of its own.
    page->pixels_uploaded();
    EXPECT_TRUE(page->gpu_only());
    EXPECT_EQ(page->pixel_bytes_held(), 0u);
    const std::uint64_t revision = page->revision();

    const TextureRegion second = cache.put("second", filled(30, 10, 90));
    ASSERT_EQ(second.texture, page) << "put on the uploaded page";
    EXPECT_GT(page->revision(), revision) << "the backend sees something to send";
    ASSERT_EQ(page->pieces().size(), 1u);
    const Texture::Piece& piece = page->pieces().front();
    EXPECT_EQ(Rect2(piece.x, piece.y, piece.pixels.width, piece.pixels.height), second.rect());
    // That is 1200 bytes, against the 1048576 of the whole 512 x 512 page.
    EXPECT_EQ(page->pixel_bytes_held(), 30u * 10u * 4u) << "only the new run is held";
    EXPECT_EQ(log.warning_count(), 0u);

    // Asked for its pixels, the page cannot give the GPU's: a clear stand-in with what waits.
    const std::uint64_t before_read = page->revision();
    const Image& stand_in = page->image();
    ASSERT_EQ(stand_in.width, 512);
    EXPECT_EQ(stand_in.pixel(5, 5)[3], 0) << "the first run lives only on the GPU";
    EXPECT_EQ(stand_in.pixel(static_cast<int>(second.rect().position.x), static_cast<int>(second.rect().position.y))[0],
              90);
    EXPECT_EQ(page->revision(), before_read) << "nothing to send again: the GPU copy stays as it is";
    EXPECT_EQ(page->pieces().size(), 1u);
    // These two further reads go through image() and pixel() alike, to show that the warning is
    // not repeated by either.
    page->image();
    page->pixel(1, 1);
    EXPECT_EQ(log.count("cannot be read back"), 1u) << "warned once";

    page->pixels_uploaded();
    EXPECT_TRUE(page->pieces().empty());
    EXPECT_EQ(page->pixel_bytes_held(), 0u) << "the stand-in goes with the next upload";
}

TEST(TextRunCacheTest, AMovedCacheHandsOnPagesNeverUploadedButNotOnesLivingOnAGpu) {
    for (const bool uploaded : {false, true}) {
        SCOPED_TRACE(uploaded ? "uploaded" : "never uploaded");
        TextRunCache ahead;
        const TextureRegion run = ahead.put("run", filled(40, 12, 255));
        if (uploaded) run.texture->pixels_uploaded();
        const std::uint64_t generation = ahead.generation();
        TextRunCache window;
        // A holder of runs compares generations to know whether its regions still stand. If a new
        // cache could start with the same number, regions from another cache would look current in
        // it.
        EXPECT_NE(window.generation(), generation) << "no two caches share a generation";
        window = std::move(ahead);
        // The cache moved from stays usable: it is empty and has a new generation, so nothing
        // obtained from it earlier passes for current.
        EXPECT_NE(ahead.generation(), generation) << "runs kept from the cache left behind are asked for again";
        EXPECT_EQ(ahead.size(), 0u);
        if (uploaded) {
            EXPECT_EQ(window.size(), 0u) << "its pages live in a context the new canvas cannot draw from";
            EXPECT_NE(window.generation(), generation);
        } else {
            EXPECT_EQ(window.find("run").texture, run.texture) << "handed over as it is";
            EXPECT_EQ(window.generation(), generation);
        }
    }
}
