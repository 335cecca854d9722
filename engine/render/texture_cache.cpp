#include "engine/render/texture_cache.h"

#include <spdlog/spdlog.h>

#include "engine/io/content.h"
#include "engine/render/compact_pixels.h"

namespace engine {

namespace {

const std::vector<std::string>& picture_extensions() {
    static const std::vector<std::string> EXTENSIONS = {".png", ".svg"};
    return EXTENSIONS;
}

std::string key_for(std::string_view path, int w, int h) {
    return std::string(path) + "@" + std::to_string(w) + "x" + std::to_string(h);
}

bool is_svg(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".svg") == 0; }

// Where a picture is: a PNG the build baked from an SVG of the content wins over that SVG, so
// nothing the build rasterised is rasterised again at run time. A mounted pack's SVG still
// replaces both, and a path that names its ".svg" gets the SVG.
std::optional<Content::Location> find_picture(const Content& content, std::string_view path) {
    auto found = content.resolve(path, picture_extensions());
    if (!found || !is_svg(found->name) || found->source == Content::Location::Source::Pack) return found;
    static const std::vector<std::string> BAKED = {".png"};
    if (auto baked = content.resolve(path, BAKED); baked && !is_svg(baked->name)) return baked;
    return found;
}

}  // namespace

TexturePtr TextureCache::load(std::string_view path, Hold hold, int width, int height) {
    const auto found = find_picture(content_, path);
    const bool svg = found && is_svg(found->name);
    // Only SVGs rasterise per size; a PNG is one picture whatever size is asked.
    const std::string key = svg ? key_for(path, width, height) : key_for(path, 0, 0);
    if (auto it = entries_.find(key); it != entries_.end()) {
        if (TexturePtr t = it->second.weak.lock()) {
            if (hold == Hold::Strong) it->second.strong = t;
            return t;
        }
    }
    std::optional<Image> image;
    TexturePtr tex;
    if (auto early = decoding_.find(key); early != decoding_.end()) {
        std::shared_ptr<std::future<std::optional<Image>>> decoded = std::move(early->second.pixels);
        const int w = early->second.width, h = early->second.height;
        decoding_.erase(early);
        if (found) {
            // The picture is made now at its size, and its first pixels are the decoding's,
            // waited for only when someone needs them; after that they are read again from the
            // file as any picture's.
            tex = std::make_shared<Texture>(
                w, h,
                [decoded, again = reader(*found, 0, 0)]() mutable -> std::optional<Image> {
                    if (decoded) {
                        std::optional<Image> first = decoded->get();
                        decoded.reset();
                        if (first) return first;
                    }
                    return again();
                },
                std::string(path));
        } else {
            // The file went after its bytes were read: the decoded pixels are all there is.
            image = decoded->get();
        }
    } else if (auto bytes = found ? content_.read(*found) : std::nullopt) {
        // A big picture is decoded when first drawn, so that a screen's pictures are not all
        // held twice (decoded and on the GPU) while it opens, and one never shown is never decoded.
        std::pair<int, int> deferred{0, 0};
        if (svg) {
            image = load_svg_unless_big(*bytes, width, height, LET_GO_FROM_BYTES, &deferred);
        } else if (const auto size = png_size_from_memory(bytes->data(), bytes->size())) {
            if (static_cast<std::size_t>(size->first) * static_cast<std::size_t>(size->second) * 4 >= LET_GO_FROM_BYTES)
                deferred = *size;
            else
                image = load_png_from_memory(bytes->data(), bytes->size());
        }
        if (deferred.first > 0)
            tex = std::make_shared<Texture>(deferred.first, deferred.second,
                                            reader(*found, svg ? deferred.first : 0, svg ? deferred.second : 0),
                                            std::string(path));
    }
    if (!image && !tex) {
        bool& warned = warned_[std::string(path)];
        if (!warned) spdlog::warn("TextureCache: could not load picture '{}'", path);
        warned = true;
        return nullptr;
    }
    if (!tex) {
        const int w = image->width, h = image->height;
        tex = std::make_shared<Texture>(std::move(*image), std::string(path));
        // Held by the GPU alone once drawn; the pixels are read again if asked for.
        if (found) tex->set_reload(reader(*found, svg ? w : 0, svg ? h : 0));
    }
    Entry& e = entries_[key];
    e.weak = tex;
    e.strong = hold == Hold::Strong ? tex : nullptr;
    return tex;
}

std::function<std::optional<Image>()> TextureCache::reader(const Content::Location& where, int svg_width,
                                                           int svg_height) const {
    return [&content = content_, where, svg_width, svg_height]() -> std::optional<Image> {
        auto bytes = content.read(where);
        if (!bytes) return std::nullopt;
        if (svg_width > 0) return load_svg_from_memory(*bytes, svg_width, svg_height);
        return load_png_from_memory(bytes->data(), bytes->size());
    };
}

void TextureCache::prefetch(std::span<const std::string_view> paths) {
    for (const std::string_view path : paths) {
        const auto found = find_picture(content_, path);
        const std::string key = key_for(path, 0, 0);
        if (!found || is_svg(found->name) || decoding_.count(key)) continue;
        if (auto it = entries_.find(key); it != entries_.end() && !it->second.weak.expired()) continue;
        auto bytes = content_.read(*found);
        if (!bytes) continue;
        // A file whose header gives no size is load()'s to report.
        const auto size = png_size_from_memory(bytes->data(), bytes->size());
        if (!size) continue;
        decoding_.emplace(key, Decoding{size->first, size->second,
                                        std::make_shared<std::future<std::optional<Image>>>(
                                            std::async(std::launch::async, [bytes = std::move(*bytes)] {
                                                std::optional<Image> image =
                                                    load_png_from_memory(bytes.data(), bytes.size());
                                                // A backdrop is packed for the GPU here too, off the
                                                // thread that draws the first frame.
                                                if (image && worth_packing(*image))
                                                    image->rgb565 = pack_opaque_rgb565(*image);
                                                return image;
                                            }))});
    }
}

TextureCache::~TextureCache() = default;  // waits for the decoding still going on

bool TextureCache::exists(std::string_view path) const { return find_picture(content_, path).has_value(); }

void TextureCache::release(std::string_view path) {
    const std::string prefix = std::string(path) + "@";
    for (auto& [key, e] : entries_)
        if (key.rfind(prefix, 0) == 0) e.strong.reset();
}

void TextureCache::clear() {
    entries_.clear();
    decoding_.clear();
}

std::size_t TextureCache::strong_count() const {
    std::size_t n = 0;
    for (const auto& [key, e] : entries_) n += e.strong ? 1 : 0;
    return n;
}

}  // namespace engine
