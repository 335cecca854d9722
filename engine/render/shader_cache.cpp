/*
 * Hands out shaders through weak references, so one is freed with its last user and read again
 * when next asked for. The lock covers lookup and read, so concurrent calls for a path share one
 * shader.
 */
#include "engine/render/shader_cache.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"

namespace engine {

ShaderPtr ShaderCache::load(std::string_view path) {
    const std::lock_guard lock(mutex_);
    const std::string key(path);
    if (auto it = entries_.find(key); it != entries_.end())
        if (auto s = it->second.lock()) return s;
    static const std::vector<std::string> EXTENSIONS = {".glsl"};
    const auto found = content_.resolve(path, EXTENSIONS);
    std::string text;
    if (found)
        if (auto bytes = content_.read(*found)) text = std::move(*bytes);
    if (text.empty()) {
        // An empty file counts as missing. Misses are not cached, so each call looks again.
        bool& warned = warned_[key];
        if (!warned) spdlog::warn("Material: shader '{}' is missing; drawing the plain texture", key);
        warned = true;
        return nullptr;
    }
    auto s = std::make_shared<const Shader>(key, std::move(text));
    // Replaces an expired entry too, which emplace would leave in place.
    entries_[key] = s;
    return s;
}

MaterialPtr material_for(const Node& node, std::string_view path) {
    if (ShaderCache* shaders = context_of(node).shaders) return shaders->material(path);
    return std::make_shared<Material>();
}

}  // namespace engine
