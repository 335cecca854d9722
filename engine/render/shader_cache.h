// Loads shader programs from the packaged content it is given ("resources/mob_death" ->
// resources/mob_death.glsl, mounted packs first) and shares each while someone holds it,
// so materials on one program share its compiled form.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/material.h"

namespace engine {

class Content;
class Node;

class ShaderCache {
public:
    // The content must outlive the cache.
    explicit ShaderCache(const Content& content) : content_(content) {}
    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

    // The program at a packaged path; nullptr, with one warning per path, when it is missing.
    ShaderPtr load(std::string_view path);
    // A material of its own on that program; without one it draws the plain texture.
    MaterialPtr material(std::string_view path) { return std::make_shared<Material>(load(path)); }

private:
    const Content& content_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::weak_ptr<const Shader>> entries_;
    std::unordered_map<std::string, bool> warned_;
};

// A material on the program at `path`, through the shader cache of the tree `node` is in; it
// draws the plain texture when the node is outside a tree or its tree has no cache.
MaterialPtr material_for(const Node& node, std::string_view path);

}  // namespace engine
