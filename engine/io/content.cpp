/*
 * Looks up relative names through layers: packs from newest to oldest, then the two root folders.
 * Mounting filters a pack's entry names once, and later lookups consult only that accepted set.
 * Resolving yields a Location that names its pack by path instead of pointing at it, so reading
 * finds the pack again. One mutex guards the pack list and archive reads; it is not recursive, so
 * a method holding it must not call another that locks.
 */
#include "engine/io/content.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/io/zip_archive.h"

namespace engine {

struct Content::Pack {
    std::filesystem::path path;
    ZipArchive archive;
    std::set<std::string, std::less<>> files;  // accepted entry names
};

namespace {

std::optional<std::string> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // Streaming an empty file sets the fail bit on ss, not on in, so the result is an empty string
    // and not nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

// The error_code overload turns a missing or unreachable path into false, where the plain one
// could throw.
bool is_regular(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

const std::vector<std::string>& Content::known_extensions() {
    static const std::vector<std::string> EXTENSIONS = {".json", ".tscn", ".tres", ".svg",  ".png",  ".ogg",
                                                        ".mp3",  ".wav",  ".ogv",  ".glsl", ".frag", ".shader",
                                                        ".ttf",  ".otf",  ".txt",  ".md",   ".csv",  ".zip"};
    return EXTENSIONS;
}

Content::Content()
    : Content(std::filesystem::path(GLOAMRIDE_SOURCE_DIR) / "content", std::filesystem::path(GLOAMRIDE_GENERATED_DIR)) {
}

Content::Content(std::filesystem::path content_dir, std::filesystem::path generated_dir)
    : content_dir_(std::move(content_dir)), generated_dir_(std::move(generated_dir)) {}

// Defined here because destroying a unique_ptr<Pack> needs the complete Pack, which the header
// only declares.
Content::~Content() = default;

void Content::set_roots(std::filesystem::path content_dir, std::filesystem::path generated_dir) {
    std::lock_guard lock(mutex_);
    content_dir_ = std::move(content_dir);
    generated_dir_ = std::move(generated_dir);
}

bool Content::is_safe_relative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string_view::npos) return false;
    if (rel.find(':') != std::string_view::npos) return false;  // "C:x", "zip:..." name no packaged file
    std::size_t start = 0;
    // The bound is inclusive so that the empty part after a final slash is visited too: "a/" gives
    // "a" and then "", which passes because it ends the string. In "a/../b" the second part is
    // "..", so the path is refused.
    while (start <= rel.size()) {
        const auto end = std::min(rel.find('/', start), rel.size());
        const auto part = rel.substr(start, end - start);
        if (part == "." || part == "..") return false;
        if (part.empty() && end != rel.size()) return false;  // "a//b"
        start = end + 1;
    }
    return true;
}

bool Content::mount_pack(const std::filesystem::path& zip_path) {
    auto archive = ZipArchive::open(zip_path);
    if (!archive) {
        spdlog::warn("Content: pack '{}' could not be mounted", zip_path.string());
        return false;
    }
    auto pack = std::make_unique<Pack>(Pack{zip_path, std::move(*archive), {}});
    for (const auto& name : pack->archive.entry_names()) {
        if (!name.empty() && name.back() == '/') {
            // The final slash is cut before the check, so an entry named just "/" becomes empty
            // and is warned about. Folder entries are skipped either way.
            if (!is_safe_relative(std::string_view(name).substr(0, name.size() - 1)))
                spdlog::warn("Content: pack '{}' entry '{}' refused — outside the content", zip_path.string(), name);
            continue;  // folders hold nothing to load
        }
        if (!is_safe_relative(name)) {
            spdlog::warn("Content: pack '{}' entry '{}' refused — outside the content", zip_path.string(), name);
            continue;
        }
        pack->files.insert(name);
    }
    // The archive is opened and its names are filtered before locking, so other threads' lookups
    // wait only for the push. A pack whose entries were all refused still mounts.
    std::lock_guard lock(mutex_);
    packs_.push_back(std::move(pack));
    return true;
}

bool Content::unmount_pack(const std::filesystem::path& zip_path) {
    std::lock_guard lock(mutex_);
    // The most recent mount of that file goes first.
    for (auto it = packs_.rbegin(); it != packs_.rend(); ++it) {
        if ((*it)->path == zip_path) {
            // A reverse iterator's base() points one element past the one it denotes, so it is
            // advanced first; erasing it.base() would hit the next newer pack, or end().
            packs_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

std::vector<std::filesystem::path> Content::mounted_packs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::filesystem::path> out;
    for (const auto& p : packs_) out.push_back(p->path);
    return out;
}

std::optional<Content::Location> Content::resolve(std::string_view rel, std::span<const std::string> extensions) const {
    if (!is_safe_relative(rel)) return std::nullopt;
    const std::string base(rel);
    std::vector<std::string> candidates{base};
    // The name as given first, so "stage_3.json" and "notes.v2" both work.
    for (const auto& ext : extensions) candidates.push_back(base + ext);

    std::lock_guard lock(mutex_);
    // Packs are the outer loop, so layer order beats extension order: "coin.png" in the newest
    // pack wins over "coin.svg" in an older one, although ".svg" is tried earlier within a pack.
    for (auto it = packs_.rbegin(); it != packs_.rend(); ++it)
        for (const auto& c : candidates)
            if ((*it)->files.count(c)) return Location{Location::Source::Pack, c, (*it)->path};
    const std::pair<Location::Source, const std::filesystem::path*> dirs[] = {
        {Location::Source::ContentDir, &content_dir_}, {Location::Source::Generated, &generated_dir_}};
    for (const auto& [source, dir] : dirs) {
        // An empty root is skipped, since joining a name to it would look in the process's working
        // directory.
        if (dir->empty()) continue;
        for (const auto& c : candidates) {
            auto file = *dir / c;
            if (is_regular(file)) return Location{source, c, std::move(file)};
        }
    }
    return std::nullopt;
}

std::vector<std::string> Content::list_scenes(std::string_view folder) const {
    while (folder.ends_with('/')) folder.remove_suffix(1);
    if (!is_safe_relative(folder)) {
        spdlog::warn("Content: refused to list '{}' — not a folder inside the content", folder);
        return {};
    }
    // The slash in the prefix keeps sibling folders out: "scenes/levels/" does not match
    // "scenes/levels2/a.json".
    const std::string prefix = std::string(folder) + "/";
    const auto is_scene_name = [](std::string_view name) {
        // More than five characters means that a bare ".json" is no scene, and the slash test
        // drops pack entries from subfolders.
        return name.size() > 5 && name.ends_with(".json") && name.find('/') == std::string_view::npos &&
               is_safe_relative(name);
    };
    std::set<std::string> names;
    std::lock_guard lock(mutex_);
    // The set is sorted, so names sharing the prefix stand together: start at the first and stop
    // at the first that differs.
    for (const auto& pack : packs_)
        for (auto it = pack->files.lower_bound(prefix); it != pack->files.end() && it->starts_with(prefix); ++it)
            if (is_scene_name(std::string_view(*it).substr(prefix.size()))) names.insert(*it);
    for (const std::filesystem::path* dir : {&content_dir_, &generated_dir_}) {
        if (dir->empty()) continue;
        std::error_code ec;
        // A missing folder sets ec and ends the loop at once, without a warning. An error midway
        // also ends it, keeping the names found so far.
        for (std::filesystem::directory_iterator it(*dir / folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (is_scene_name(name) && is_regular(it->path())) names.insert(prefix + name);
        }
    }
    return {names.begin(), names.end()};
}

std::optional<std::string> Content::read(std::string_view rel) const {
    // The lock must not be held here: resolve() takes and releases it, and reading the location
    // may take it again.
    const auto loc = resolve(rel);
    if (!loc) {
        spdlog::warn("Content: '{}' not found", rel);
        return std::nullopt;
    }
    return read(*loc);
}

std::optional<std::string> Content::read(const Location& location) const {
    std::optional<std::string> data;
    if (location.source == Location::Source::Pack) {
        std::lock_guard lock(mutex_);
        // The pack may have been unmounted since the location was resolved; then nothing matches,
        // data stays empty and the warning below is logged.
        for (auto it = packs_.rbegin(); it != packs_.rend(); ++it) {
            if ((*it)->path == location.file && (*it)->files.count(location.name)) {
                data = (*it)->archive.read(location.name);
                break;
            }
        }
    } else {
        data = read_file(location.file);
    }
    if (!data) spdlog::warn("Content: '{}' could not be read", location.name);
    return data;
}

std::optional<std::vector<std::uint8_t>> Content::read_bytes(const Location& location) const {
    std::optional<std::vector<std::uint8_t>> data;
    // Pack entries are unpacked directly as bytes, while loose files are read as a string and
    // copied.
    if (location.source == Location::Source::Pack) {
        std::lock_guard lock(mutex_);
        for (auto it = packs_.rbegin(); it != packs_.rend(); ++it) {
            if ((*it)->path == location.file && (*it)->files.count(location.name)) {
                data = (*it)->archive.read_bytes(location.name);
                break;
            }
        }
    } else if (auto text = read_file(location.file)) {
        data.emplace(text->begin(), text->end());
    }
    if (!data) spdlog::warn("Content: '{}' could not be read", location.name);
    return data;
}

}  // namespace engine
