/*
 * Runs BuildDetails::updates_enabled() over a table of manifest addresses and build features.
 */
#include "game/services/build_details.h"

#include <gtest/gtest.h>

using game::BuildDetails;

namespace {

TEST(BuildDetailsTest, OnlyDesktopBuildsWithAnHttpsManifestUpdate) {
    struct Case {
        const char* url;
        const char* feature;  // added to a desktop build
        bool enabled;
    };
    for (const Case c : {Case{"https://updates.example.com/update.json", "", true},
                         Case{"http://updates.example.com/update.json", "", false},
                         Case{"HTTPS://updates.example.com/update.json", "", false}, Case{"", "", false},
                         Case{"ftp://updates.example.com/update.json", "", false},
                         Case{"https://updates.example.com/update.json", "steam", false},
                         Case{"https://updates.example.com/update.json", "mobile", false},
                         Case{"https://updates.example.com/update.json", "editor", false},
                         Case{"https://updates.example.com/update.json", "devmenu", true}}) {
        // Each case starts as a desktop build and adds at most one feature. With a good address,
        // steam, mobile and editor each switch updates off although pc is set, while devmenu does
        // not.
        engine::BuildFeatures f;
        f.pc = true;
        // As a string_view, == compares the characters; on the plain pointers it would compare
        // addresses.
        const std::string_view feature = c.feature;
        f.steam = feature == "steam";
        f.mobile = feature == "mobile";
        f.editor = feature == "editor";
        f.devmenu = feature == "devmenu";
        BuildDetails build;
        build.update_manifest_url = c.url;
        EXPECT_EQ(build.updates_enabled(f), c.enabled) << c.url << " " << c.feature;
    }
}

}  // namespace
