/*
 * Checks that has() answers by feature name from the matching field, and that from_build() follows
 * the build's macros.
 */
#include "engine/io/build_features.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildFeaturesTest, NamesMatchFieldsAndCanBeReplaced) {
    engine::BuildFeatures f;
    f.steam = true;
    f.devmenu = true;
    for (const char* on : {"steam", "devmenu"}) EXPECT_TRUE(f.has(on)) << on;
    // Fields left unset default to off, and a name that matches no field also answers false.
    for (const char* off : {"pc", "mobile", "editor", "debug", "unknown"}) EXPECT_FALSE(f.has(off)) << off;
    const auto built = engine::BuildFeatures::from_build();
    EXPECT_EQ(built.pc, GLOAMRIDE_FEATURE_PC != 0);
#ifdef GLOAMRIDE_DEBUG_BUILD
    EXPECT_TRUE(built.has("debug"));
#endif
}

}  // namespace
