// A greyscale noise picture made at load from a few numbers: fractal simplex noise
// (octaves of finer and fainter noise summed), optionally tiling without a seam, and
// stretched so its darkest pixel is black and its brightest white.
#pragma once

#include <cstdint>

#include "engine/render/texture.h"

namespace engine {

struct NoiseTextureParams {
    int width_px = 256;
    int height_px = 256;
    std::uint64_t seed = 0;
    // Of the first octave, per pixel.
    double frequency = 0.012;
    int octaves = 4;
    // Each octave's frequency over the one before, and its weight over the one before.
    double lacunarity = 2.0;
    double gain = 0.5;
    // Each edge continues at the opposite one, so the picture repeats without a seam.
    bool seamless = true;
    // Stretched to the full range from black to white.
    bool normalize = true;
};

// Opaque grey pixels; no mip levels. Sizes below 1 become 1, octaves are kept within 1 to 16.
TexturePtr make_noise_texture(const NoiseTextureParams& params);

}  // namespace engine
