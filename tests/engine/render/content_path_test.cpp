/*
 * Checks that content lookup fills in a missing extension and refuses names that leave the content
 * folder or match nothing.
 */
#include "engine/render/content_path.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(ContentPathTest, FindsFilesByExtensionAndRefusesPathsLeavingContent) {
    const auto shader = resolve_content_file("resources/test_tint", {".png", ".glsl"});
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->filename(), "test_tint.glsl");
    EXPECT_TRUE(resolve_content_file("resources/test_tint.glsl"));
    const char* refused[] = {"", "../CMakeLists.txt", "resources/../../CMakeLists.txt", "/etc/passwd",
                             "resources/missing"};
    // With .txt listed too, the extension cannot be what refuses CMakeLists.txt.
    for (const char* p : refused) EXPECT_FALSE(resolve_content_file(p, {".glsl", ".txt"})) << p;
}

}  // namespace
