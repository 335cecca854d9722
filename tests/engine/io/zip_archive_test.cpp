#include "engine/io/zip_archive.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/zip_writer.h"
#include "support/temp_dir.h"

namespace {

TEST(ZipArchiveTest, ListsEntriesInArchiveOrderAndReadsOne) {
    test_support::TempDir dir;
    const auto file = dir.path() / "pack.zip";
    // Deliberately not alphabetical: the archive's own order must come back.
    ASSERT_TRUE(test_support::write_zip(file, {{"zeta.txt", "last letter"},
                                               {"assets/alpha.json", R"({"a":1})"},
                                               {"middle/", ""},
                                               {"beta.bin", std::string("\0\1\2", 3)}}));
    auto zip = engine::ZipArchive::open(file);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->entry_names(), (std::vector<std::string>{"zeta.txt", "assets/alpha.json", "middle/", "beta.bin"}));
    EXPECT_EQ(zip->read("assets/alpha.json"), R"({"a":1})");
    EXPECT_EQ(zip->read("beta.bin"), std::string("\0\1\2", 3));
    EXPECT_FALSE(zip->read("nothing.txt"));
}

TEST(ZipArchiveTest, NonArchiveAndMissingFileDoNotOpen) {
    test_support::TempDir dir;
    std::ofstream(dir.path() / "fake.zip") << "this is no zip";
    EXPECT_FALSE(engine::ZipArchive::open(dir.path() / "fake.zip"));
    EXPECT_FALSE(engine::ZipArchive::open(dir.path() / "absent.zip"));
}

}  // namespace
