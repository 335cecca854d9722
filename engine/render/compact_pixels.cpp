#include "engine/render/compact_pixels.h"

#include <array>

namespace engine {

namespace {

// A 4 x 4 Bayer matrix: sixteen thresholds spread evenly over a pixel's neighbours.
constexpr std::array<int, 16> BAYER = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// For each threshold and 8-bit level, the level at `levels` steps: floor(v * (levels - 1) / 255 + t),
// t = (b + 0.5) / 16, so the mean over the sixteen thresholds is the exact level.
struct Quantise {
    std::array<std::array<std::uint8_t, 256>, 16> five{};
    std::array<std::array<std::uint8_t, 256>, 16> six{};
    Quantise() {
        for (int b = 0; b < 16; ++b)
            for (int v = 0; v < 256; ++v) {
                // In 32nds of a step, to stay in integers: v * (levels - 1) * 32 / 255 + 2b + 1.
                five[b][v] = static_cast<std::uint8_t>(std::min(31, (v * 31 * 32 / 255 + 2 * b + 1) / 32));
                six[b][v] = static_cast<std::uint8_t>(std::min(63, (v * 63 * 32 / 255 + 2 * b + 1) / 32));
            }
    }
};

const Quantise& quantise() {
    static const Quantise q;
    return q;
}

}  // namespace

std::vector<std::uint16_t> pack_opaque_rgb565(const Image& image) {
    if (image.empty()) return {};
    const Quantise& q = quantise();
    std::vector<std::uint16_t> out(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    std::uint16_t* to = out.data();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* p = image.pixel(0, y);
        const int row = (y & 3) * 4;
        for (int x = 0; x < image.width; ++x, p += 4) {
            if (p[3] != 255) return {};
            const int b = BAYER[static_cast<std::size_t>(row + (x & 3))];
            *to++ = static_cast<std::uint16_t>(q.five[b][p[0]] << 11 | q.six[b][p[1]] << 5 | q.five[b][p[2]]);
        }
    }
    return out;
}

}  // namespace engine
