/*
 * Checks the string helpers that turn file paths and web addresses into names for display, and the
 * one that decides which entries are accepted. The helpers take text and return a result, so there
 * is no fixture, no shared state and no order between the tests.
 */
#include "game/front/library_names.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

TEST(LibraryNamesTest, TitleCaseSplitsWordsWhereTheNameChangesKind) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"frost tower", "Frost Tower"},
        {"frostTower", "Frost Tower"},       // lower then upper
        {"HTMLParser", "Html Parser"},       // the last capital of a run before lower case
        {"stage12", "Stage 12"},             // letter then digit
        {"12th night", "12 Th Night"},       // digit then two lower-case letters
        {"4x4", "4x 4"},                     // one lower-case letter after a digit stays
        {"  LOUD   words  ", "Loud Words"},  // spaces collapse, ends trimmed
        {"", ""},
    };
    // The input is printed with a failure, which tells the rows apart. In "HTMLParser" the break
    // falls before the P, because a lower-case letter follows it; the rest of the run is then
    // lowered, giving "Html Parser".
    for (const Case& c : cases) EXPECT_EQ(library_names::title_case(c.in), c.out) << c.in;
}

TEST(LibraryNamesTest, DisplayNamesComeFromTheFileNameAlone) {
    // Folder and extension go first, leaving "ice-bolt_v2". Hyphen and underscore become spaces,
    // and the change from letter to digit splits "v2" into "V 2".
    EXPECT_EQ(library_names::image_display_name("assets/towers/ice-bolt_v2.png"), "Ice Bolt V 2");
    EXPECT_EQ(library_names::sound_display_name("crow_caw-2.wav"), "Crow Caw-2") << "sounds keep their hyphens";
    EXPECT_EQ(library_names::file_name("a/b/c.tar.gz"), "c.tar.gz");
    EXPECT_EQ(library_names::extension("a/b/c.tar.gz"), "gz");
    // The dot belongs to the folder, so it starts no extension, and the stem is the whole last
    // part.
    EXPECT_EQ(library_names::extension("folder.v2/README"), "");
    EXPECT_EQ(library_names::stem("folder.v2/README"), "README");
}

TEST(LibraryNamesTest, OnlyPlainRelativeEntriesAreTrusted) {
    for (const char* ok : {"assets/a.png", "a.wav", "Virivov Azod.ogg", "x/y/z-1_2.svg"})
        EXPECT_TRUE(library_names::is_safe_entry(ok)) << ok;
    // Refused are empty text, absolute paths, any ".." part, even at the end, backslashes, drive
    // letters with or without a slash, and control characters.
    for (const char* bad : {"", "/etc/passwd", "../a.png", "a/../../b.png", "a/..", "assets\\a.png", "C:/a.png",
                            "c:a.png", "a\nb.png", "a\x7f.png"})
        EXPECT_FALSE(library_names::is_safe_entry(bad)) << bad;
}

TEST(LibraryNamesTest, AddressesLoseTheirSchemeAndKeepTheirHost) {
    EXPECT_EQ(library_names::without_scheme("https://host.example/works/g.html#extras"),
              "host.example/works/g.html#extras");
    EXPECT_EQ(library_names::host_of("https://host.example/works/g.html#extras"), "host.example");
    // With no slash after it, the host ends at the "#".
    EXPECT_EQ(library_names::host_of("https://host.example#x"), "host.example");
}

}  // namespace
