// The text pages: a fresh start's first page is small, later ones full size, and no run
// handed out overlaps another or leaves its page.
#include "engine/render/text_run_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRunCache cache;
        std::vector<TextureRegion> held;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const auto [w, h] = c.runs[i];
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
                if (other.texture == r.texture) {
                    EXPECT_FALSE(overlap(other.rect(), at)) << "run " << i;
                }
            }
            held.push_back(r);
        }
        std::vector<int> sides;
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
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(cache.put("big" + std::to_string(i), Image(1000, 1000)).texture->width(), 1024);
    EXPECT_EQ(cache.generation(), generation) << "four full pages fit after the small one";
    EXPECT_TRUE(cache.find("small").valid());
    cache.put("one more", Image(1000, 1000));
    EXPECT_NE(cache.generation(), generation) << "past them, the pages start afresh";
}

}  // namespace
