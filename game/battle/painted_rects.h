// The painted rectangle of a frame picture (the smallest rectangle holding all of its
// non-transparent pixels), scanned once per picture and kept for the whole run.
#pragma once

#include "engine/render/texture.h"

namespace game::painted_rects {

// In the frame's own pixels (0, 0 at the region's corner). A picture whose pixels cannot
// be read, or that is wholly transparent, counts as wholly painted.
engine::Rect2 of(const engine::TextureRegion& frame);

// How many pictures have been scanned so far (the cache's size).
std::size_t cached_count();

}  // namespace game::painted_rects
