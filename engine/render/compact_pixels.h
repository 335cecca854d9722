// Pictures packed smaller for the GPU: a big opaque picture, such as a backdrop, needs no
// alpha and loses little at 16 bits of colour once dithered, for half the memory of RGBA8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// Pictures of at least this many pixels are worth packing (a backdrop is 1920 x 1080).
inline constexpr std::size_t COMPACT_FROM_PIXELS = 1024 * 1024;
inline bool worth_packing(const Image& image) {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) >= COMPACT_FROM_PIXELS;
}

// The pixels as 5-6-5 RGB words (red in the high bits, as GL_UNSIGNED_SHORT_5_6_5 reads them),
// with an ordered dither, so that each channel keeps its level on average and gradients show
// no bands. Empty when any pixel is not fully opaque: that picture must keep its alpha.
std::vector<std::uint16_t> pack_opaque_rgb565(const Image& image);

}  // namespace engine
