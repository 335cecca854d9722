/*
 * Finds the smallest rectangle around a frame's visible pixels and remembers it per texture and
 * region. PaintedRects::of answers from the cache and falls back to scan, which does the pixel
 * work without storing anything.
 */
#include "game/services/painted_rects.h"

#include <algorithm>

namespace game {

namespace {

engine::Rect2 scan_image(const engine::Image& image, const engine::Rect2& r) {
    // The region is clipped to the image, so a frame reaching past the edge reads no pixel outside
    // it.
    const int x0 = std::max(0, static_cast<int>(r.position.x));
    const int y0 = std::max(0, static_cast<int>(r.position.y));
    const int x1 = std::min(image.width, static_cast<int>(r.position.x + r.size.x));
    const int y1 = std::min(image.height, static_cast<int>(r.position.y + r.size.y));
    int lx = x1, ly = y1, hx = -1, hy = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (image.pixel(x, y)[3] == 0) continue;
            lx = std::min(lx, x);
            hx = std::max(hx, x);
            ly = std::min(ly, y);
            hy = std::max(hy, y);
        }
    // hx stays -1 when no pixel had any alpha.
    if (hx < 0) return engine::Rect2({}, r.size);
    // For a region at (10, 20) with paint in x 12 to 14 and y 21 to 25, this gives position (2, 1)
    // and size 3 by 5.
    return engine::Rect2(lx - r.position.x, ly - r.position.y, hx - lx + 1, hy - ly + 1);
}

}  // namespace

engine::Rect2 PaintedRects::scan(const engine::TextureRegion& frame) {
    const engine::Rect2 r = frame.rect();
    if (!frame.texture) return engine::Rect2({}, r.size);
    const engine::Image& image = frame.texture->image();
    return image.empty() ? engine::Rect2({}, r.size) : scan_image(image, r);
}

engine::Rect2 PaintedRects::of(const engine::TextureRegion& frame) {
    const engine::Rect2 r = frame.rect();
    if (!frame.texture) return engine::Rect2({}, r.size);
    const Key key{frame.texture->name(), frame.texture.get(), r.position.x, r.position.y, r.size.x, r.size.y};
    if (auto it = cache_.find(key); it != cache_.end() && it->second.picture.lock() == frame.texture)
        return it->second.painted;
    const engine::Rect2 painted = scan(frame);
    // Overwrites an entry whose picture has been freed. The weak pointer does not keep the texture
    // alive.
    cache_[key] = Entry{frame.texture, painted};
    return painted;
}

}  // namespace game
