/*
 * Applies a downloaded patch pack at start-up and holds the version and file-name rules that go
 * with it. The PatchLoader constructor runs mount, which reads the record, checks the pack against
 * it, leaves a marker file and only then mounts the pack over the content. A failed check goes to
 * discard, which empties the patch folder so that the next start does not meet the same pack.
 * boot_succeeded has to be called once the game is up; otherwise the next start takes the marker
 * as a failed launch and drops the update.
 */
#include "game/services/patch_loader.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "engine/io/json_store.h"
#include "engine/io/sha256.h"
#include "engine/io/zip_archive.h"

namespace game {

namespace {

// The leading digits of one dotted part, without leading zeros ("" for zero), so parts of
// any length compare without overflow.
std::string_view number_of(std::string_view part) {
    // Reading stops at the first character that is not a digit, so "3beta" counts as 3, and "007"
    // becomes "7".
    std::size_t n = 0;
    while (n < part.size() && std::isdigit(static_cast<unsigned char>(part[n]))) ++n;
    part = part.substr(0, n);
    while (!part.empty() && part.front() == '0') part.remove_prefix(1);
    return part;
}

std::string_view next_part(std::string_view& rest, bool& had) {
    // An exhausted version gives an empty part with had false, which lets the shorter version go
    // on as zeros.
    had = !rest.empty();
    const auto dot = rest.find('.');
    const auto part = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    return part;
}

}  // namespace

int compare_versions(std::string_view a, std::string_view b) {
    bool more_a = true, more_b = true;
    while (true) {
        const auto pa = number_of(next_part(a, more_a));
        const auto pb = number_of(next_part(b, more_b));
        // The end is reached only when both sides have run out. For "1.2" and "1.2.0" the third
        // round compares two empty parts and the fourth returns 0.
        if (!more_a && !more_b) return 0;
        // Leading zeros are gone, so more digits means a larger number. At equal length the text
        // order of digits is also their numeric order.
        if (pa.size() != pb.size()) return pa.size() < pb.size() ? -1 : 1;
        if (const int c = pa.compare(pb); c != 0) return c < 0 ? -1 : 1;
    }
}

bool is_dotted_version(std::string_view v) {
    if (v.empty() || v.size() > 64) return false;
    bool digit_before = false;
    for (const char c : v) {
        if (c == '.') {
            // A dot needs a digit right before it, which rejects ".1" and "1..2"; the final return
            // rejects a trailing dot as in "1.".
            if (!digit_before) return false;
            digit_before = false;
        } else if (c >= '0' && c <= '9') {
            digit_before = true;
        } else {
            return false;
        }
    }
    return digit_before;
}

bool is_bare_file_name(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    // Refuses two dots in a row anywhere, so a name like "a..b" is turned down too.
    if (name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

std::string patch_pack_name(std::string_view base_version, std::string_view version) {
    return fmt::format("patch-{}-to-{}{}", base_version, version, PatchLoader::PACK_EXTENSION);
}

// The record and the start-up marker live in this folder as well, so clearing it also makes the
// next start find nothing to apply.
bool clear_patch_folder(const engine::UserDir& user_dir) {
    const auto folder = user_dir.absolute(PatchLoader::DIR);
    if (!folder) return false;
    bool all = true;
    for (const auto& name : user_dir.list(PatchLoader::DIR)) {
        std::error_code ec;
        // symlink_status does not follow links, so a link to a folder is removed as a link and its
        // target is left alone.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(*folder / name, ec))) continue;
        if (!std::filesystem::remove(*folder / name, ec) || ec) all = false;
    }
    return all;
}

PatchLoader::PatchLoader(const BuildDetails& build, const engine::BuildFeatures& features, engine::UserDir user_dir,
                         engine::Content& content)
    : engine::Node("PatchLoader"), user_dir_(std::move(user_dir)), base_version_(build.app_version) {
    // These editions never mount a pack, even if the folder holds one. base_version_ is already
    // set, so effective_version still answers.
    if (features.steam || features.mobile || features.editor) return;
    mount(content);
}

std::string PatchLoader::in_dir(std::string_view name) const { return fmt::format("{}/{}", DIR, name); }

void PatchLoader::mount(engine::Content& content) {
    const std::string record_path = in_dir(RECORD);
    // No record is the ordinary case of no update waiting, so nothing is logged or deleted.
    if (!user_dir_.exists(record_path)) return;
    const auto text = user_dir_.read(record_path);
    const auto record = text ? engine::parse_json(*text) : std::nullopt;
    if (!record || !record->is_object()) return discard("the update record could not be read");

    std::string base, version, file, digest;
    engine::take_string(*record, "base_version", base);
    engine::take_string(*record, "version", version);
    engine::take_string(*record, "file", file);
    engine::take_string(*record, "sha256", digest);
    // The record names a file and versions that end up in paths and in the log: only
    // well-formed values are believed.
    if (!is_dotted_version(base) || !is_dotted_version(version) || (!file.empty() && !is_bare_file_name(file)))
        return discard("the update record could not be read");

    // A pack fits only the build it was made for. After a new version is installed, a leftover
    // pack for the old one is dropped here.
    if (base != base_version_) return discard(fmt::format("it was built for {} and this is {}", base, base_version_));
    const auto pack = file.empty() ? std::nullopt : user_dir_.absolute(in_dir(file));
    std::error_code ec;
    if (!pack || !std::filesystem::is_regular_file(*pack, ec)) return discard("the downloaded file is missing");
    // A marker still present means an earlier start wrote it and never reached boot_succeeded. The
    // pack is given up rather than tried again, and discard removes the marker with it.
    if (user_dir_.exists(in_dir(MARKER)))
        return discard(fmt::format("Gloamride did not start the last time update {} was applied", version));
    // The digest is compared before the archive is opened, so a file that differs from its record
    // is never parsed.
    if (engine::sha256_file(*pack) != digest) return discard("the download is damaged");

    const auto archive = engine::ZipArchive::open(*pack);
    if (!archive) return discard("the update could not be opened");
    // One entry of another kind rejects the whole pack; nothing is mounted in part.
    for (const auto& entry : archive->entry_names())
        if (!is_data_entry(entry)) return discard("the update holds files that are not game data");

    // Written before the mount and removed by the title screen: a start that never gets
    // there leaves it behind for the next start to find.
    if (!user_dir_.write_atomic(in_dir(MARKER), version))
        spdlog::warn("PatchLoader: the start-up marker could not be written");
    // If mounting fails, discard also deletes the marker just written. applied_version_ is set
    // only after success, so until then effective_version gives the base version.
    if (!content.mount_pack(*pack)) return discard("the update could not be opened");
    applied_version_ = version;
    spdlog::info("PatchLoader: mounted update {} over {}", version, base_version_);
}

// Only logs and empties the folder. The game goes on with its installed content.
void PatchLoader::discard(std::string_view reason) {
    spdlog::warn("PatchLoader: discarded the downloaded update — {}", reason);
    if (!clear_patch_folder(user_dir_)) spdlog::warn("PatchLoader: the patch folder could not be emptied");
}

void PatchLoader::boot_succeeded() {
    const std::string marker = in_dir(MARKER);
    // With no update mounted there is usually no marker, and the exists test keeps that from being
    // logged as a failure.
    if (user_dir_.exists(marker) && !user_dir_.remove(marker))
        spdlog::warn("PatchLoader: the start-up marker could not be removed");
}

bool PatchLoader::is_data_entry(std::string_view entry_name) {
    if (!entry_name.empty() && entry_name.back() == '/') return true;  // a folder holds nothing by itself
    // Scenes, art, sound and video, fonts, text. Shaders are programs, so they stay out too.
    static constexpr std::array<std::string_view, 14> DATA = {".json", ".tscn", ".tres", ".svg", ".png",
                                                              ".ogg",  ".mp3",  ".wav",  ".ogv", ".ttf",
                                                              ".otf",  ".txt",  ".md",   ".csv"};
    // The extension is looked for in the last path part only, so a dot in a folder name does not
    // count.
    const auto slash = entry_name.rfind('/');
    const auto base = slash == std::string_view::npos ? entry_name : entry_name.substr(slash + 1);
    const auto dot = base.rfind('.');
    // Names without an extension are refused, and so are those whose only dot comes first:
    // "art/.json" fails, while "art/Tree.PNG" passes as ".png".
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string ext(base.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(DATA.begin(), DATA.end(), ext) != DATA.end();
}

}  // namespace game
