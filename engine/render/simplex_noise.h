// Four-dimensional simplex noise with a seeded permutation: smooth values in about
// [-1, 1] that vary over a distance of about 1. Four dimensions let a picture tile: its
// two axes are walked round two circles, so each edge meets the opposite one.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class SimplexNoise {
public:
    explicit SimplexNoise(std::uint64_t seed);

    double sample(double x, double y, double z, double w) const;

private:
    int hash(int i, int j, int k, int l) const;

    std::array<std::uint8_t, 512> perm_{};
};

}  // namespace engine
