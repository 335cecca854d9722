/*
 * Checks that scenes, images and raw bytes load from a content folder, at once through
 * ResourceLoader or later through BackgroundLoader. The fixture writes a few small files into a
 * temporary folder that Content points at, and the tests name them without their extension. A
 * background request returns an id, can be cancelled or waited for by it, and hands its result to
 * the callback only when poll() is called.
 */
#include "engine/io/resource_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/io/content.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using engine::BackgroundLoader;

class ResourceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        put("scenes/levels/stage_3.json", R"({"plots": [1, 2]})");
        put("scenes/levels/list.json", "[1, 2]");
        put("scenes/levels/broken.json", "{ nope");
        put("assets/ui/dot.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"><rect width="4" height="2" fill="#ff0000"/></svg>)");
    }
    void put(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir_.path() / rel).parent_path());
        std::ofstream(dir_.path() / rel, std::ios::binary) << text;
    }
    test_support::TempDir dir_;
    // Declared after dir_ because it is built from its path. SetUp runs later still, so the files
    // appear only once this object exists.
    engine::Content content_{dir_.path(), {}};
};

TEST_F(ResourceLoaderTest, ScenesAreJsonObjects) {
    engine::ResourceLoader loader(content_);
    engine::log::Capture capture;
    const auto scene = loader.load_scene("scenes/levels/stage_3");
    ASSERT_TRUE(scene);
    EXPECT_EQ((*scene)["plots"].size(), 2u);
    // Three different failures, one answer: valid JSON that is an array, text that does not parse,
    // and no file.
    for (const char* bad : {"scenes/levels/list", "scenes/levels/broken", "scenes/levels/stage_404"})
        EXPECT_FALSE(loader.load_scene(bad)) << bad;
    EXPECT_TRUE(capture.contains("ResourceLoader: scene 'scenes/levels/broken' is not a JSON object"));
}

TEST_F(ResourceLoaderTest, SvgIsRasterisedAtTheAskedSize) {
    engine::ResourceLoader loader(content_);
    const auto own = loader.load_image("assets/ui/dot");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width, 4);
    EXPECT_EQ(own->height, 2);
    const auto big = loader.load_image("assets/ui/dot", 40, 20);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 40);
    EXPECT_EQ(big->height, 20);
    // Four bytes to a pixel in the order red, green, blue, alpha: 40 * 20 * 4 = 3200.
    ASSERT_EQ(big->rgba.size(), 40u * 20u * 4u);
    EXPECT_EQ(big->rgba[0], 255);
    EXPECT_EQ(big->rgba[1], 0);
    EXPECT_EQ(big->rgba[3], 255);
}

TEST_F(ResourceLoaderTest, BackgroundResultsArriveOnlyThroughPoll) {
    BackgroundLoader loader(content_);
    std::vector<std::string> delivered;
    std::optional<BackgroundLoader::Result> image;
    // The callbacks capture locals by reference, which works because they run inside poll() while
    // those locals are alive.
    const auto text_id = loader.request_bytes("scenes/levels/stage_3", [&](BackgroundLoader::Result& r) {
        EXPECT_TRUE(r.ok);
        delivered.push_back(r.bytes);
    });
    const auto image_id = loader.request_image(
        "assets/ui/dot", [&](BackgroundLoader::Result& r) { image = std::move(r); }, 8, 4);
    const auto missing_id = loader.request_bytes("nothing/here", [&](BackgroundLoader::Result& r) {
        EXPECT_FALSE(r.ok);
        delivered.push_back("missing");
    });
    const auto cancelled_id = loader.request_bytes(
        "scenes/levels/stage_3", [&](BackgroundLoader::Result&) { delivered.push_back("cancelled"); });
    // Cancelled before any poll, so its callback must never run, even if the work was already
    // done.
    loader.cancel(cancelled_id);
    // Waits for the work to end but delivers nothing; the time limit keeps a stuck loader from
    // hanging the test.
    for (const auto id : {text_id, image_id, missing_id}) ASSERT_TRUE(loader.wait_finished(id, 5000ms));
    EXPECT_TRUE(delivered.empty()) << "nothing is handed over before poll()";
    // Finished results count until they are delivered, and the cancelled one does not: 4 requests
    // less 1.
    EXPECT_EQ(loader.pending(), 3u);
    loader.poll();
    // Text before missing, the order in which they were requested.
    EXPECT_EQ(delivered, (std::vector<std::string>{R"({"plots": [1, 2]})", "missing"}));
    ASSERT_TRUE(image && image->image);
    EXPECT_EQ(image->image->width, 8);
    EXPECT_EQ(loader.pending(), 0u);
}

}  // namespace
