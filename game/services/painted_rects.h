// The painted rectangle of a frame picture (the smallest rectangle holding all of its
// non-transparent pixels), scanned once per picture and kept as long as its owner.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/texture.h"

namespace game {

class PaintedRects {
public:
    // In the frame's own pixels (0, 0 at the region's corner). A picture whose pixels cannot
    // be read, or that is wholly transparent, counts as wholly painted.
    engine::Rect2 of(const engine::TextureRegion& frame);

    // The same, scanned afresh without keeping it.
    static engine::Rect2 scan(const engine::TextureRegion& frame);

    // How many pictures have been scanned so far (the cache's size).
    std::size_t cached_count() const { return cache_.size(); }

private:
    using Key = std::tuple<std::string, const engine::Texture*, double, double, double, double>;
    struct Entry {
        // A picture freed and another made at its address must not take its rectangle.
        std::weak_ptr<engine::Texture> picture;
        engine::Rect2 painted;
    };
    std::map<Key, Entry> cache_;
};

}  // namespace game
