/*
 * Checks how Content finds a name across mounted packs, a packaged folder and a generated folder,
 * searched in that order. The fixture fills both folders inside a temporary directory before each
 * test; a test adds packs by writing a zip and mounting it. Reads, existence checks and scene
 * listings are all held to the same order, and names that climb out of the roots must find
 * nothing.
 */
#include "engine/io/content.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using engine::Content;

// Members are initialised in declaration order, so dir_ stays ahead of the two paths built from
// it, and both paths ahead of content_. SetUp writes the files only after content_ exists, so
// lookups have to see files that appear later.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        put(packaged_ / "assets/audio/click_1.ogg", "packaged click");
        put(packaged_ / "scenes/levels/stage_3.json", "packaged stage 3");
        put(packaged_ / "scenes/levels/stage_4.json", "packaged stage 4");
        put(generated_ / "assets/music/theme.ogg", "generated theme");
        // The same name is in both folders with different text, so a read shows which folder is
        // searched first.
        put(generated_ / "assets/audio/click_1.ogg", "generated click");
    }
    // Creates the parent folders first because ofstream does not. The temporary stream closes at
    // the end of its statement, so the file is complete when put returns.
    static void put(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    test_support::TempDir dir_;
    std::filesystem::path packaged_ = dir_.path() / "content";
    std::filesystem::path generated_ = dir_.path() / "generated";
    Content content_{packaged_, generated_};
};

TEST_F(ContentTest, ResolvesWithOrWithoutExtensionContentBeforeGenerated) {
    EXPECT_EQ(content_.read("scenes/levels/stage_3"), "packaged stage 3");
    EXPECT_EQ(content_.read("scenes/levels/stage_3.json"), "packaged stage 3");
    EXPECT_EQ(content_.read("assets/audio/click_1"), "packaged click");
    EXPECT_EQ(content_.read("assets/music/theme"), "generated theme");
    // Only the generated folder has this name, so the lookup passes through the packaged one and
    // reports where it ended.
    EXPECT_EQ(content_.resolve("assets/music/theme")->source, Content::Location::Source::Generated);
}

TEST_F(ContentTest, ExistsNeverLogsAndUnsafePathsResolveNowhere) {
    // A real file just outside both roots. "../secret" would reach it from either one, so a false
    // answer comes from refusing the path and not from a missing file.
    put(dir_.path() / "secret.json", "outside");
    engine::log::Capture capture;
    EXPECT_TRUE(content_.exists("scenes/levels/stage_4"));
    EXPECT_FALSE(content_.exists("scenes/levels/stage_99"));
    // The last name would lead to an existing file, so its leading "./" alone is enough to have it
    // refused.
    for (const char* bad : {"../secret", "../secret.json", "/etc/passwd", "scenes/../../secret", "", "scenes\\levels",
                            "./scenes/levels/stage_3"})
        EXPECT_FALSE(content_.exists(bad)) << bad;
    // exists is silent for missing and refused names alike; the failing read below is the one that
    // logs.
    EXPECT_TRUE(capture.entries().empty());
    EXPECT_FALSE(content_.read("scenes/levels/stage_99"));
    EXPECT_TRUE(capture.contains("Content: 'scenes/levels/stage_99' not found"));
}

TEST_F(ContentTest, MountedPackReplacesOneFileAndLeavesTheOthers) {
    const auto pack = dir_.path() / "patch.zip";
    // One entry shadows a packaged file and the other is found nowhere else, so the pack both
    // replaces and adds.
    ASSERT_TRUE(test_support::write_zip(
        pack, {{"scenes/levels/stage_3.json", "patched stage 3"}, {"assets/new/banner.svg", "<svg/>"}}));
    ASSERT_TRUE(content_.mount_pack(pack));
    EXPECT_EQ(content_.read("scenes/levels/stage_3"), "patched stage 3");
    EXPECT_EQ(content_.resolve("scenes/levels/stage_3")->source, Content::Location::Source::Pack);
    EXPECT_EQ(content_.read("scenes/levels/stage_4"), "packaged stage 4");
    EXPECT_EQ(content_.read("assets/audio/click_1"), "packaged click");
    EXPECT_EQ(content_.read("assets/new/banner"), "<svg/>");

    // The last pack mounted wins; unmounting it brings the earlier one back.
    const auto later = dir_.path() / "later.zip";
    ASSERT_TRUE(test_support::write_zip(later, {{"scenes/levels/stage_3.json", "later stage 3"}}));
    ASSERT_TRUE(content_.mount_pack(later));
    EXPECT_EQ(content_.read("scenes/levels/stage_3"), "later stage 3");
    EXPECT_TRUE(content_.unmount_pack(later));
    EXPECT_EQ(content_.read("scenes/levels/stage_3"), "patched stage 3");
    EXPECT_TRUE(content_.unmount_pack(pack));
    // The pack is no longer mounted, so a second unmount returns false.
    EXPECT_FALSE(content_.unmount_pack(pack));
    EXPECT_EQ(content_.read("scenes/levels/stage_3"), "packaged stage 3");
    EXPECT_FALSE(content_.exists("assets/new/banner"));
}

TEST_F(ContentTest, ExtensionListNarrowsTheLookupAndPacksStillComeFirst) {
    put(packaged_ / "art/coin.json", "coin data");
    put(packaged_ / "art/coin.png", "coin picture");
    const std::vector<std::string> pictures = {".png", ".svg"};
    // Both files match the bare name. Without a list the .json one is chosen; with the list only
    // pictures are considered.
    EXPECT_EQ(content_.resolve("art/coin")->name, "art/coin.json") << "any known extension";
    EXPECT_EQ(content_.resolve("art/coin", pictures)->name, "art/coin.png");
    EXPECT_EQ(content_.resolve("art/coin.png", pictures)->name, "art/coin.png") << "a name given whole";
    EXPECT_FALSE(content_.resolve("art/coin", std::vector<std::string>{".glsl"}));
    // This path leads back to a picture that exists, yet the climb in it is refused.
    EXPECT_FALSE(content_.resolve("../content/art/coin", pictures));

    // A pack's picture replaces the folder's even when its extension comes later in the list.
    const auto pack = dir_.path() / "art.zip";
    // The lookup has to try the whole list in one source before it moves to the next. Looking for
    // .png everywhere first would find the folder's file and miss the pack's .svg.
    ASSERT_TRUE(test_support::write_zip(pack, {{"art/coin.svg", "<svg/>"}}));
    ASSERT_TRUE(content_.mount_pack(pack));
    const auto found = content_.resolve("art/coin", pictures);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, Content::Location::Source::Pack);
    EXPECT_EQ(content_.read(*found), "<svg/>");
}

TEST_F(ContentTest, PackEntriesThatClimbOutAreRefused) {
    const auto pack = dir_.path() / "evil.zip";
    ASSERT_TRUE(test_support::write_zip(pack, {{"../evil", "climbs out"},
                                               {"scenes/../../evil.json", "climbs out too"},
                                               {"/abs/evil.json", "absolute"},
                                               {"scenes/levels/stage_4.json", "fine"}}));
    // Refusals are logged while the pack is being mounted, so the capture has to begin before
    // mount_pack.
    engine::log::Capture capture;
    // Bad entries are dropped one by one: the mount still succeeds and the good entry is served.
    ASSERT_TRUE(content_.mount_pack(pack));
    EXPECT_TRUE(capture.contains("entry '../evil' refused"));
    EXPECT_TRUE(capture.contains("entry 'scenes/../../evil.json' refused"));
    EXPECT_TRUE(capture.contains("entry '/abs/evil.json' refused"));
    EXPECT_EQ(content_.read("scenes/levels/stage_4"), "fine");
    EXPECT_FALSE(content_.exists("../evil"));
    EXPECT_FALSE(content_.exists("evil"));
    EXPECT_FALSE(content_.exists("abs/evil"));
}

TEST_F(ContentTest, ListsTheScenesOfAFolderFromPacksContentAndGeneratedOnce) {
    put(packaged_ / "scenes/levels/rift.json", "rift");
    put(packaged_ / "scenes/levels/notes.txt", "not a scene");
    put(packaged_ / "scenes/levels/old/stage_0.json", "a deeper folder is not listed");
    // A directory whose name ends in .json, which must not be listed as a scene.
    std::filesystem::create_directories(packaged_ / "scenes/levels/folder.json");
    put(generated_ / "scenes/levels/stage_10.json", "generated");
    // stage_3 is now in the pack, the packaged folder and the generated folder, but may appear
    // only once in the list.
    put(generated_ / "scenes/levels/stage_3.json", "generated copy");
    put(dir_.path() / "scenes/levels/outside.json", "outside");
    const auto pack = dir_.path() / "patch.zip";
    // "scenes/levelsx" begins with the same text as the folder asked for, so a prefix match
    // without the closing slash would let it in.
    ASSERT_TRUE(test_support::write_zip(pack, {{"scenes/levels/stage_3.json", "patched"},
                                               {"scenes/levels/stage_51.json", "new"},
                                               {"scenes/levels/deeper/x.json", "deeper"},
                                               {"scenes/levelsx/y.json", "a neighbouring folder"},
                                               {"scenes/levels/.json", "no name"},
                                               {"../scenes/levels/escape.json", "refused at mount"}}));
    ASSERT_TRUE(content_.mount_pack(pack));

    // Sorted as text and not by number: stage_10 comes before stage_3 because '1' sorts before
    // '3'.
    const std::vector<std::string> expected = {"scenes/levels/rift.json", "scenes/levels/stage_10.json",
                                               "scenes/levels/stage_3.json", "scenes/levels/stage_4.json",
                                               "scenes/levels/stage_51.json"};
    EXPECT_EQ(content_.list_scenes("scenes/levels"), expected);
    EXPECT_EQ(content_.list_scenes("scenes/levels/"), expected);
    EXPECT_EQ(content_.read(expected[2]), "patched") << "a listed name reads as the lookup finds it";

    EXPECT_TRUE(content_.list_scenes("scenes/missing").empty());
    engine::log::Capture capture;
    for (const char* bad : {"", "/", "../scenes/levels", "/etc", "scenes/../.."})
        EXPECT_TRUE(content_.list_scenes(bad).empty()) << bad;
    EXPECT_TRUE(capture.contains("Content: refused to list"));
}

TEST_F(ContentTest, BrokenPackIsNotMounted) {
    put(dir_.path() / "broken.zip", "not a zip");
    // The file is there but is no zip archive. A failed mount must leave nothing behind in
    // mounted_packs.
    EXPECT_FALSE(content_.mount_pack(dir_.path() / "broken.zip"));
    EXPECT_TRUE(content_.mounted_packs().empty());
}

}  // namespace
