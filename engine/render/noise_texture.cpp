#include "engine/render/noise_texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/simplex_noise.h"

namespace engine {

namespace {

constexpr int MAX_OCTAVES = 16;

// One octave at pixel (x, y). Seamless: each axis runs round a circle whose length in
// noise units is the picture's size times the frequency, so the feature size is the
// same as on the flat plane and x = width lands back on x = 0.
double octave(const SimplexNoise& noise, const NoiseTextureParams& params, double frequency, double x, double y) {
    if (!params.seamless) return noise.sample(x * frequency, y * frequency, 0.0, 0.0);
    const double rx = params.width_px * frequency / TAU;
    const double ry = params.height_px * frequency / TAU;
    const double ax = TAU * x / params.width_px;
    const double ay = TAU * y / params.height_px;
    return noise.sample(rx * std::cos(ax), rx * std::sin(ax), ry * std::cos(ay), ry * std::sin(ay));
}

}  // namespace

TexturePtr make_noise_texture(const NoiseTextureParams& given) {
    NoiseTextureParams params = given;
    params.width_px = std::max(1, params.width_px);
    params.height_px = std::max(1, params.height_px);
    params.octaves = std::clamp(params.octaves, 1, MAX_OCTAVES);
    const SimplexNoise noise(params.seed);

    std::vector<double> values(static_cast<std::size_t>(params.width_px) * params.height_px);
    double weight_sum = 0.0;
    for (int o = 0; o < params.octaves; ++o) weight_sum += std::pow(params.gain, o);
    for (int y = 0; y < params.height_px; ++y)
        for (int x = 0; x < params.width_px; ++x) {
            double sum = 0.0, frequency = params.frequency, weight = 1.0;
            for (int o = 0; o < params.octaves; ++o) {
                sum += weight * octave(noise, params, frequency, x, y);
                frequency *= params.lacunarity;
                weight *= params.gain;
            }
            values[static_cast<std::size_t>(y) * params.width_px + x] = weight_sum > 0.0 ? sum / weight_sum : 0.0;
        }

    // From [-1, 1] (or the picture's own range) to grey levels.
    double lo = -1.0, hi = 1.0;
    if (params.normalize) {
        const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
        lo = *mn;
        hi = *mx;
    }
    Image img(params.width_px, params.height_px);
    for (int y = 0; y < params.height_px; ++y)
        for (int x = 0; x < params.width_px; ++x) {
            const double v = values[static_cast<std::size_t>(y) * params.width_px + x];
            const double u = hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0, 1.0) : 0.5;
            const auto grey = static_cast<std::uint8_t>(std::lround(u * 255.0));
            std::uint8_t* px = img.pixel(x, y);
            px[0] = px[1] = px[2] = grey;
            px[3] = 255;
        }
    return std::make_shared<Texture>(std::move(img), "noise");
}

}  // namespace engine
