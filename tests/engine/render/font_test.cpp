/*
 * Exercises loading of game fonts by content name. Each test copies an installed face's bytes into
 * a temporary content folder and a zip pack, asks for the font by a name without extension, and
 * compares the path that was picked. Both tests skip when no installed face matches, since there
 * is then nothing to copy. The second test keeps one Content alive while the file behind a name
 * changes, so a stale answer would show as a wrong path.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/io/content.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using namespace engine;

// An installed face's bytes, to package as the game's own; empty when there is none.
std::string installed_face_bytes() {
    const std::string system_face = match_font_file("DejaVu Sans", false);
    if (system_face.empty()) return {};
    std::ifstream in(system_face, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FontTest, PackagedFontsComeFromTheFolderOrAMountedPack) {
    const std::string bytes = installed_face_bytes();
    if (bytes.empty()) GTEST_SKIP() << "no installed face to package";
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "content/fonts");
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // font is opened.
    std::ofstream(dir.path() / "content/fonts/body.ttf", std::ios::binary) << bytes;
    Content content(dir.path() / "content", {});

    const FontPtr body = Font::from_content(content, "fonts/body", 18);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->path(), (dir.path() / "content/fonts/body.ttf").string());

    const auto pack = dir.path() / "fonts.zip";
    ASSERT_TRUE(test_support::write_zip(pack, {{"fonts/title.ttf", bytes}}));
    ASSERT_TRUE(content.mount_pack(pack));
    const FontPtr title = Font::from_content(content, "fonts/title", 24);
    ASSERT_TRUE(title) << "opened from the pack's bytes";
    EXPECT_TRUE(title->has_glyph(U'A'));
    EXPECT_GT(title->line_height_px(), 20);
    // title.ttf exists in the pack alone, so a new size cannot be opened from a loose file.
    const FontPtr larger = title->with_size(40);
    ASSERT_TRUE(larger) << "another size of a packed font opens too";
    EXPECT_GT(larger->line_height_px(), title->line_height_px());
    EXPECT_NE(larger->handle(2), nullptr) << "outlined faces as well";

    log::Capture capture;
    EXPECT_EQ(Font::from_content(content, "fonts/none", 18), nullptr);
    EXPECT_EQ(Font::from_content(content, "fonts/none", 18), nullptr);
    EXPECT_EQ(capture.count("Font: no font 'fonts/none' in the content"), 1u);
    // This path leads back to the body.ttf written above, so the refusal comes from leaving the
    // folder and not from a missing file.
    EXPECT_EQ(Font::from_content(content, "../content/fonts/body", 18), nullptr) << "paths stay inside the content";
}

// Every label asks for its font each time it measures; the answer follows the packs mounted
// and let go, and a font that appears later is found.
TEST(FontTest, AContentFontIsFoundAgainAsPacksComeAndGo) {
    const std::string bytes = installed_face_bytes();
    if (bytes.empty()) GTEST_SKIP() << "no installed face to package";
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "content/fonts");
    const std::string loose = (dir.path() / "content/fonts/body.ttf").string();
    Content content(dir.path() / "content", {});
    {
        log::Capture quiet;
        EXPECT_EQ(Font::content_file(content, "fonts/body"), "") << "not there yet";
    }
    // The name has already missed once, so a remembered miss must not hide the file written here.
    std::ofstream(loose, std::ios::binary) << bytes;
    const auto pack = dir.path() / "patch.zip";
    ASSERT_TRUE(test_support::write_zip(pack, {{"fonts/body.ttf", bytes}}));
    // A packed font is named by the pack's path, an exclamation mark and the entry inside it.
    const std::string packed = pack.string() + "!fonts/body.ttf";

    struct Step {
        const char* what;
        bool mounted;
        std::string expected;
    };
    const Step steps[] = {
        {"written after a miss, the folder's file is found", false, loose},
        {"asked again, the same", false, loose},
        {"a pack that replaces it wins", true, packed},
        {"asked again, still the pack's", true, packed},
        {"the pack let go, the folder's again", false, loose},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Packs are mounted or let go just where a step differs from the one before, so the "asked
        // again" steps repeat the request with nothing changed in between.
        if (step.mounted && content.mounted_packs().empty()) {
            ASSERT_TRUE(content.mount_pack(pack));
        }
        if (!step.mounted && !content.mounted_packs().empty()) {
            ASSERT_TRUE(content.unmount_pack(pack));
        }
        EXPECT_EQ(Font::content_file(content, "fonts/body"), step.expected);
        const FontPtr font = Font::from_content(content, "fonts/body", 18);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->path(), step.expected);
    }
    // Another content over other folders finds its own.
    test_support::TempDir other;
    std::filesystem::create_directories(other.path() / "fonts");
    std::ofstream(other.path() / "fonts/body.ttf", std::ios::binary) << bytes;
    Content elsewhere(other.path(), {});
    // The same name was just answered for the first content, so answers must be kept apart by
    // content.
    EXPECT_EQ(Font::content_file(elsewhere, "fonts/body"), (other.path() / "fonts/body.ttf").string());
}

}  // namespace
