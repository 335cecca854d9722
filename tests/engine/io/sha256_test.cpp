/*
 * Compares the hex digests of engine::sha256_hex and engine::sha256_file with fixed values, then
 * with each other. Both must agree for the same bytes, so the fixed answers of the in-memory form
 * vouch for the file form at sizes where no digest is written down.
 */
#include "engine/io/sha256.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(engine::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(engine::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding spills into a second block.
    EXPECT_EQ(engine::sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(engine::sha256_file(std::filesystem::path(GLOAMRIDE_SOURCE_DIR) / "tests/fixtures/io/digest_fixture.txt"),
              "ed85658014cda6a750643144de1c679c20c9a6b0879176db71d1493b97b10e68");
}

TEST(Sha256Test, FileReadInChunksMatchesWholeDigest) {
    // Sizes around the reading chunk (64 KiB) catch a lost or doubled tail.
    test_support::TempDir dir;
    // 200001 is three whole 65536-byte chunks plus 3393 bytes, so it covers several reads and a
    // short last one.
    for (const std::size_t size : {std::size_t{0}, std::size_t{65535}, std::size_t{65536}, std::size_t{200001}}) {
        std::string data(size, '\0');
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 31 + 7) & 0xFF);
        const auto file = dir.path() / "blob.bin";
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before it is hashed.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(size));
        EXPECT_EQ(engine::sha256_file(file), engine::sha256_hex(data)) << size;
    }
    EXPECT_FALSE(engine::sha256_file(dir.path() / "missing.bin"));
}

}  // namespace
