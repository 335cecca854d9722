/*
 * Opens a ZIP archive through the table of libzip calls and unpacks single entries into memory.
 * open() lists the names once, and contains() searches that list. The read calls all end in
 * read_into, which has libzip find the entry, checks its declared size against a cap and then
 * reads it piece by piece. Those reads share the one archive handle, although they are const. An
 * archive or entry that cannot be used gives nullopt.
 */
#include "engine/io/zip_archive.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/io/zip_library.h"

namespace engine {

namespace {

// Archives exist only once the library has opened, so the closers always find it.
struct FileCloser {
    void operator()(zip_file_t* f) const {
        if (f) zip_library()->zip_fclose(f);
    }
};
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

// Gives the extension with its dot, in lower case: "art.v2/Hero.PNG" gives ".png". A dot in a
// folder name does not count, so "art.v2/readme" gives an empty string.
std::string lower_extension(std::string_view name) {
    const auto slash = name.rfind('/');
    const auto base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = base.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(base.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Read in pieces, so a directory that lies about an entry's size never decides how much
// memory is touched.
constexpr std::size_t CHUNK_BYTES = 64 * 1024;

}  // namespace

void ZipArchive::Closer::operator()(zip* z) const {
    if (z) zip_library()->zip_discard(z);  // read-only: nothing to write back
}

// A moved-from archive holds no handle; read_into answers nullopt for it.
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::uint64_t ZipArchive::limit_for(std::string_view entry_name) {
    // The array size must match the rows: a spare row would hold an empty extension and a cap of
    // 0, and so refuse entries without an extension unless they are empty.
    static constexpr std::array<std::pair<std::string_view, std::uint64_t>, 8> KINDS = {{
        {".png", PICTURE_LIMIT_BYTES},
        {".svg", PICTURE_LIMIT_BYTES},
        {".ogg", AUDIO_LIMIT_BYTES},
        {".mp3", AUDIO_LIMIT_BYTES},
        {".wav", AUDIO_LIMIT_BYTES},
        {".json", JSON_LIMIT_BYTES},
        {".tscn", JSON_LIMIT_BYTES},
        {".tres", JSON_LIMIT_BYTES},
    }};
    const std::string ext = lower_extension(entry_name);
    for (const auto& [e, limit] : KINDS)
        if (e == ext) return limit;
    return OTHER_LIMIT_BYTES;
}

std::optional<ZipArchive> ZipArchive::open(const std::filesystem::path& path) {
    const ZipLibrary* lib = zip_library();
    if (!lib) {
        spdlog::warn("ZipArchive: cannot open '{}' — the ZIP library is not available", path.string());
        return std::nullopt;
    }
    int err = 0;
    zip* z = lib->zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        zip_error_t ze;
        lib->zip_error_init_with_code(&ze, err);
        spdlog::warn("ZipArchive: cannot open '{}' — {}", path.string(), lib->zip_error_strerror(&ze));
        lib->zip_error_fini(&ze);
        return std::nullopt;
    }
    // The handle gets its owner before the names are read, so it is discarded if a later step
    // throws.
    ZipArchive a;
    a.zip_.reset(z);
    a.path_ = path;
    const zip_int64_t n = lib->zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = lib->zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // A name libzip cannot give is kept as an empty string, so that position i in names_ stays
        // entry i of the archive.
        a.names_.emplace_back(name ? name : "");
    }
    return a;
}

bool ZipArchive::contains(std::string_view name) const {
    for (const auto& n : names_)
        if (n == name) return true;
    return false;
}

std::optional<std::string> ZipArchive::read(std::string_view name) const {
    return read_into<std::string>(name, limit_for(name));
}

std::optional<std::string> ZipArchive::read(std::string_view name, std::uint64_t limit_bytes) const {
    return read_into<std::string>(name, limit_bytes);
}

std::optional<std::vector<std::uint8_t>> ZipArchive::read_bytes(std::string_view name) const {
    return read_into<std::vector<std::uint8_t>>(name, limit_for(name));
}

template <class Buffer>
std::optional<Buffer> ZipArchive::read_into(std::string_view name, std::uint64_t limit_bytes) const {
    if (!zip_) return std::nullopt;
    const ZipLibrary* lib = zip_library();
    // libzip wants a terminated string, which a string_view need not be.
    const std::string key(name);
    const zip_int64_t index = lib->zip_name_locate(zip_.get(), key.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) return std::nullopt;
    auto damaged = [&](std::string_view why) {
        spdlog::warn("ZipArchive: entry '{}' in '{}' is damaged — {}", key, path_.string(), why);
        return std::nullopt;
    };
    zip_stat_t st;
    lib->zip_stat_init(&st);
    // st.size means something only when its valid bit is set.
    if (lib->zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return damaged("its size is unknown");
    // Tested before the entry is opened or memory is set aside, since the reserve and the loop
    // below both go by st.size.
    if (st.size > limit_bytes) {
        spdlog::warn("ZipArchive: entry '{}' in '{}' refused — it declares {} bytes, over the limit of {} for its kind",
                     key, path_.string(), st.size, limit_bytes);
        return std::nullopt;
    }
    ZipFile file(lib->zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        spdlog::warn("ZipArchive: cannot read '{}' in '{}'", key, path_.string());
        return std::nullopt;
    }
    Buffer out;
    out.reserve(static_cast<std::size_t>(st.size));  // within the cap; touched only as data comes
    // An entry of 150000 bytes is asked for as 65536, 65536 and 18928. A read may bring less than
    // asked: out shrinks to what came and the loop asks again. Zero bytes before st.size is
    // reached means the data ended early.
    while (out.size() < st.size) {
        const std::size_t have = out.size();
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(CHUNK_BYTES, st.size - have));
        out.resize(have + want);
        const zip_int64_t got = lib->zip_fread(file.get(), out.data() + have, want);
        if (got < 0) return damaged(lib->zip_file_strerror(file.get()));
        out.resize(have + static_cast<std::size_t>(got));
        if (got == 0) return damaged("it is cut short");
    }
    // One more read: it must find the end, and only there does libzip compare the CRC.
    char past_end = 0;
    const zip_int64_t extra = lib->zip_fread(file.get(), &past_end, 1);
    if (extra < 0) return damaged(lib->zip_file_strerror(file.get()));
    if (extra > 0) return damaged("it holds more than its directory says");
    // release() comes first, so that the closer does not close the file a second time.
    if (lib->zip_fclose(file.release()) != 0) return damaged("it could not be closed");
    return out;
}

}  // namespace engine
