/*
 * Computes SHA-256 through a table of libcrypto calls, in one call for memory and in 64 KiB steps
 * for a file. Both paths finish in to_hex, and any failing step yields the empty result instead of
 * a partial digest.
 */
#include "engine/io/sha256.h"

#include <array>
#include <cstdio>
#include <memory>

#include "engine/io/crypto_library.h"

namespace engine {
namespace {

// The deleter carries the table because the free function is reached through it, not linked by
// name.
struct CtxFree {
    const CryptoLibrary* crypto;
    void operator()(EVP_MD_CTX* c) const { crypto->EVP_MD_CTX_free(c); }
};
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string to_hex(const unsigned char* d, unsigned n) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (unsigned i = 0; i < n; ++i) {
        // High half first, so byte 0xAF becomes "af" and 0x05 keeps its leading zero.
        out.push_back(DIGITS[d[i] >> 4]);
        out.push_back(DIGITS[d[i] & 0xF]);
    }
    return out;
}

}  // namespace

std::string sha256_hex(std::string_view data) {
    const CryptoLibrary* crypto = crypto_library();
    if (!crypto) return {};
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    if (crypto->EVP_Digest(data.data(), data.size(), md, &n, crypto->EVP_sha256(), nullptr) != 1) return {};
    return to_hex(md, n);
}

std::optional<std::string> sha256_file(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileClose> f(std::fopen(path.c_str(), "rb"));
    const CryptoLibrary* crypto = crypto_library();
    if (!f || !crypto) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(crypto->EVP_MD_CTX_new(), CtxFree{crypto});
    if (!ctx || crypto->EVP_DigestInit_ex(ctx.get(), crypto->EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::array<unsigned char, 64 * 1024> buf{};
    for (;;) {
        const std::size_t got = std::fread(buf.data(), 1, buf.size(), f.get());
        if (got > 0 && crypto->EVP_DigestUpdate(ctx.get(), buf.data(), got) != 1) return std::nullopt;
        // A short read means end of file or an error; ferror below tells them apart, so a
        // half-read file never gets a digest. An empty file passes and yields the digest of no
        // bytes.
        if (got < buf.size()) break;
    }
    if (std::ferror(f.get())) return std::nullopt;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    if (crypto->EVP_DigestFinal_ex(ctx.get(), md, &n) != 1) return std::nullopt;
    return to_hex(md, n);
}

}  // namespace engine
