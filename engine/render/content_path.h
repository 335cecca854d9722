// Where packaged content files live on disk. A stand-in until the content and pack
// lookup takes over: it only looks in the source tree's content/ folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The file for a packaged path ("resources/mob_death") with one of the given
// extensions (".glsl"), or the path itself when it already names a file. Paths
// that climb out of content/ ("..") or are absolute are refused.
std::optional<std::filesystem::path> resolve_content_file(std::string_view relative,
                                                          std::initializer_list<std::string_view> extensions = {});

// The content root: $GLOAMRIDE_CONTENT_DIR when set, else <source>/content.
std::filesystem::path content_root();

}  // namespace engine
