#include "engine/io/zip_archive.h"

#include <spdlog/spdlog.h>
#include <zip.h>

namespace engine {

void ZipArchive::Closer::operator()(zip* z) const {
    if (z) zip_discard(z);  // read-only: nothing to write back
}

ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::optional<ZipArchive> ZipArchive::open(const std::filesystem::path& path) {
    int err = 0;
    zip* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        spdlog::warn("ZipArchive: cannot open '{}' — {}", path.string(), zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return std::nullopt;
    }
    ZipArchive a;
    a.zip_.reset(z);
    a.path_ = path;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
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
    if (!zip_) return std::nullopt;
    const std::string key(name);
    const zip_int64_t index = zip_name_locate(zip_.get(), key.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    zip_file_t* f = zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        spdlog::warn("ZipArchive: cannot read '{}' in '{}'", key, path_.string());
        return std::nullopt;
    }
    std::string out;
    out.resize(static_cast<std::size_t>(st.size));
    std::size_t got = 0;
    while (got < out.size()) {
        const zip_int64_t r = zip_fread(f, out.data() + got, out.size() - got);
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    // A short read or a failed CRC check means the entry is damaged: never hand out part of it.
    const bool ok = got == out.size() && zip_fclose(f) == 0;
    if (!ok) {
        spdlog::warn("ZipArchive: entry '{}' in '{}' is damaged", key, path_.string());
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
