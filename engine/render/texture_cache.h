// Loads pictures from the packaged content it is given (mounted packs first) once
// and shares them. Strong entries stay until released; weak entries live while someone
// holds the texture.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class Content;

class TextureCache {
public:
    enum class Hold { Weak, Strong };

    // The content must outlive the cache.
    explicit TextureCache(const Content& content) : content_(content) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A picture by packaged path ("assets/ui/coin" finds coin.png or coin.svg). SVGs
    // rasterise at the size asked (0 = the document's own). Null, with one warning per
    // path, when it is missing or broken.
    TexturePtr load(std::string_view path, Hold hold = Hold::Weak, int width = 0, int height = 0);
    // Whether the path names a loadable picture; quiet, loads nothing.
    bool exists(std::string_view path) const;
    // Drops the strong hold on every entry of the path.
    void release(std::string_view path);
    void clear();
    std::size_t strong_count() const;

private:
    struct Entry {
        TexturePtr strong;
        std::weak_ptr<Texture> weak;
    };
    const Content& content_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, bool> warned_;
};

}  // namespace engine
