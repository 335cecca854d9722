// Loads pictures from the packaged content it is given (mounted packs first) once
// and shares them. Strong entries stay until released; weak entries live while someone
// holds the texture.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/io/content.h"
#include "engine/render/texture.h"

namespace engine {

class TextureCache {
public:
    enum class Hold { Weak, Strong };

    // The content must outlive the cache and its big pictures (which may read their pixels
    // again from it).
    explicit TextureCache(const Content& content) : content_(content) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A picture by packaged path ("assets/ui/coin" finds coin.png or coin.svg; a PNG the
    // build baked into the generated content wins over the content's SVG of the same name,
    // a mounted pack's SVG over both). SVGs rasterise at the size asked (0 = the document's
    // own). Null, with one warning per path, when it is missing or broken.
    TexturePtr load(std::string_view path, Hold hold = Hold::Weak, int width = 0, int height = 0);
    // Starts decoding PNG pictures at their own size on worker threads, one each, so that a
    // screen about to be shown finds them decoded (a start-up opens its window meanwhile).
    // The bytes are read here; load() then hands out the picture at once, at the size its file
    // gives, and its pixels are the decoding's, waited for when first needed (drawn or asked
    // for). SVGs, missing paths and pictures already held are left to load().
    void prefetch(std::span<const std::string_view> paths);
    // Whether the path names a loadable picture; quiet, loads nothing.
    bool exists(std::string_view path) const;
    // Drops the strong hold on every entry of the path.
    void release(std::string_view path);
    void clear();
    ~TextureCache();
    std::size_t strong_count() const;

    // Every picture lets its pixels go once on the GPU (read again if asked for); one of this
    // many bytes of pixels and more (128 x 128 and up) is decoded only when first drawn (or
    // prefetched).
    static constexpr std::size_t LET_GO_FROM_BYTES = 64 * 1024;

private:
    // Reads the picture at where again: a PNG decoded, an SVG rasterised at the size given.
    std::function<std::optional<Image>()> reader(const Content::Location& where, int svg_width, int svg_height) const;

    struct Entry {
        TexturePtr strong;
        std::weak_ptr<Texture> weak;
    };
    const Content& content_;
    std::unordered_map<std::string, Entry> entries_;
    // A picture prefetch decodes: its size, from its file's header, and the decoding.
    struct Decoding {
        int width = 0;
        int height = 0;
        std::shared_ptr<std::future<std::optional<Image>>> pixels;
    };
    std::unordered_map<std::string, Decoding> decoding_;
    std::unordered_map<std::string, bool> warned_;
};

}  // namespace engine
