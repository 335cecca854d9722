#include "engine/io/zip_archive.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "engine/core/log.h"
#include "support/temp_dir.h"
#include "support/zip_patch.h"
#include "support/zip_writer.h"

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

// Bytes that deflate poorly, so a cut or a flip lands in real data.
std::string noise(std::size_t n) {
    std::mt19937 gen(11);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(gen());
    return out;
}

TEST(ZipArchiveTest, DamagedEntriesAreRefusedWithAWarning) {
    // Each archive is written whole, then damaged the way a bad disk or a hostile pack
    // host would. None may be handed on, even in part; every entry is closed again, which
    // the leak checker of the test build sees.
    struct Case {
        const char* what;
        bool stored;
        bool (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"a flipped byte in stored data (only the CRC tells)", true,
         [](const std::filesystem::path& f) { return test_support::flip_data_byte(f, 100); }},
        {"a flipped byte in deflated data", false,
         [](const std::filesystem::path& f) { return test_support::flip_data_byte(f, 100); }},
        {"a directory that promises more than the data holds", false,
         [](const std::filesystem::path& f) { return test_support::declare_unpacked_size(f, 5000); }},
        {"a stored entry that promises more than it holds", true,
         [](const std::filesystem::path& f) { return test_support::declare_unpacked_size(f, 5000); }},
        {"a directory that promises less than the data holds", false,
         [](const std::filesystem::path& f) { return test_support::declare_unpacked_size(f, 1000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const auto file = dir.path() / "pack.zip";
        ASSERT_TRUE(test_support::write_zip_entry(file, "scenes/title.json", noise(4000), c.stored));
        ASSERT_TRUE(c.damage(file));
        auto zip = engine::ZipArchive::open(file);
        ASSERT_TRUE(zip);
        engine::log::Capture log;
        EXPECT_FALSE(zip->read("scenes/title.json"));
        EXPECT_FALSE(zip->read_bytes("scenes/title.json"));
        EXPECT_TRUE(log.contains("ZipArchive: entry 'scenes/title.json'"));
        // The archive stays usable after a refusal.
        EXPECT_FALSE(zip->read("scenes/title.json"));
    }
}

TEST(ZipArchiveTest, RefusedEntriesAreClosedAgain) {
#if defined(__SANITIZE_ADDRESS__)
    // An entry left open holds libzip's and zlib's state for good. The test run turns the
    // leak report off, so the bytes still allocated after many refusals tell instead.
    test_support::TempDir dir;
    const auto file = dir.path() / "pack.zip";
    ASSERT_TRUE(test_support::write_zip_entry(file, "scenes/title.json", noise(4000), false));
    ASSERT_TRUE(test_support::declare_unpacked_size(file, 5000));  // cut short on reading
    auto zip = engine::ZipArchive::open(file);
    ASSERT_TRUE(zip);
    auto quietly = spdlog::default_logger()->level();
    spdlog::set_level(spdlog::level::err);
    EXPECT_FALSE(zip->read("scenes/title.json"));  // the first read may set up what lasts
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(zip->read("scenes/title.json"));
    const std::size_t after = __sanitizer_get_current_allocated_bytes();
    spdlog::set_level(quietly);
    EXPECT_LT(after, before + 64 * 1024) << "each refused read left " << (after - before) / 200 << " bytes behind";
#else
    GTEST_SKIP() << "needs the sanitizer build to count allocations";
#endif
}

TEST(ZipArchiveTest, SizeDeclaredOverTheCapIsRefusedBeforeReading) {
    // A tiny archive whose directory says its picture unpacks to 3.75 GB: refused from the
    // directory alone, nothing allocated for it.
    test_support::TempDir dir;
    const auto file = dir.path() / "bomb.zip";
    ASSERT_TRUE(test_support::write_zip_entry(file, "assets/art/title.png", "tiny", true));
    ASSERT_TRUE(test_support::declare_unpacked_size(file, 0xF0000000u));
    EXPECT_LT(std::filesystem::file_size(file), 300u);
    auto zip = engine::ZipArchive::open(file);
    ASSERT_TRUE(zip);
    engine::log::Capture log;
    EXPECT_FALSE(zip->read("assets/art/title.png"));
    EXPECT_TRUE(log.contains("declares 4026531840 bytes, over the limit of 33554432"));
}

TEST(ZipArchiveTest, EntriesAreCappedByKind) {
    struct Case {
        const char* name;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {"assets/art/coin.png", engine::ZipArchive::PICTURE_LIMIT_BYTES},
        {"assets/art/coin.SVG", engine::ZipArchive::PICTURE_LIMIT_BYTES},
        {"assets/audio/theme.ogg", engine::ZipArchive::AUDIO_LIMIT_BYTES},
        {"assets/audio/hit.mp3", engine::ZipArchive::AUDIO_LIMIT_BYTES},
        {"assets/audio/hit.wav", engine::ZipArchive::AUDIO_LIMIT_BYTES},
        {"scenes/levels/stage_1.json", engine::ZipArchive::JSON_LIMIT_BYTES},
        {"scenes/old.tscn", engine::ZipArchive::JSON_LIMIT_BYTES},
        {"fonts/rune.ttf", engine::ZipArchive::OTHER_LIMIT_BYTES},
        {"README", engine::ZipArchive::OTHER_LIMIT_BYTES},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::ZipArchive::limit_for(c.name), c.limit) << c.name;
    EXPECT_LT(engine::ZipArchive::JSON_LIMIT_BYTES, engine::ZipArchive::AUDIO_LIMIT_BYTES);

    // A JSON entry one byte over its cap is refused; one at the cap reads whole.
    test_support::TempDir dir;
    const std::string over(engine::ZipArchive::JSON_LIMIT_BYTES + 1, ' ');
    ASSERT_TRUE(test_support::write_zip(
        dir.path() / "pack.zip",
        {{"scenes/big.json", over}, {"scenes/fits.json", over.substr(1)}, {"assets/audio/big.ogg", over}}));
    auto zip = engine::ZipArchive::open(dir.path() / "pack.zip");
    ASSERT_TRUE(zip);
    EXPECT_FALSE(zip->read("scenes/big.json"));
    EXPECT_EQ(zip->read("scenes/fits.json").value_or("").size(), engine::ZipArchive::JSON_LIMIT_BYTES);
    EXPECT_EQ(zip->read_bytes("assets/audio/big.ogg").value_or(std::vector<std::uint8_t>{}).size(), over.size());
    // A caller that knows better can ask for less.
    EXPECT_FALSE(zip->read("scenes/fits.json", 1024));
}

}  // namespace
