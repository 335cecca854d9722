/*
 * Turns a relative content name into a regular file under the content root, trying the name as
 * given before the name with each extension, in the caller's order.
 */
#include "engine/render/content_path.h"

#include <cstdlib>
#include <string>

namespace engine {

std::filesystem::path content_root() {
    // A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("GLOAMRIDE_CONTENT_DIR"); dir && *dir) return dir;
    return std::filesystem::path(GLOAMRIDE_SOURCE_DIR) / "content";
}

std::optional<std::filesystem::path> resolve_content_file(std::string_view relative,
                                                          std::initializer_list<std::string_view> extensions) {
    const std::filesystem::path rel{std::string(relative)};
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    const std::filesystem::path base = content_root() / rel;
    std::error_code ec;
    if (std::filesystem::is_regular_file(base, ec)) return base;
    for (std::string_view ext : extensions) {
        std::filesystem::path p = base;
        // The extension is appended, not substituted: "title.v2" with ".ttf" becomes
        // "title.v2.ttf".
        p += std::string(ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

}  // namespace engine
