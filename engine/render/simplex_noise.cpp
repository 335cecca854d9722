#include "engine/render/simplex_noise.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/random.h"

namespace engine {

namespace {

// Skewing into the simplex lattice and back, for four dimensions.
const double F4 = (std::sqrt(5.0) - 1.0) / 4.0;
const double G4 = (5.0 - std::sqrt(5.0)) / 20.0;

// The 32 gradients: every edge midpoint of a four-dimensional cube.
constexpr std::int8_t GRAD[32][4] = {
    {0, 1, 1, 1},    {0, 1, 1, -1},   {0, 1, -1, 1},   {0, 1, -1, -1}, {0, -1, 1, 1},  {0, -1, 1, -1}, {0, -1, -1, 1},
    {0, -1, -1, -1}, {1, 0, 1, 1},    {1, 0, 1, -1},   {1, 0, -1, 1},  {1, 0, -1, -1}, {-1, 0, 1, 1},  {-1, 0, 1, -1},
    {-1, 0, -1, 1},  {-1, 0, -1, -1}, {1, 1, 0, 1},    {1, 1, 0, -1},  {1, -1, 0, 1},  {1, -1, 0, -1}, {-1, 1, 0, 1},
    {-1, 1, 0, -1},  {-1, -1, 0, 1},  {-1, -1, 0, -1}, {1, 1, 1, 0},   {1, 1, -1, 0},  {1, -1, 1, 0},  {1, -1, -1, 0},
    {-1, 1, 1, 0},   {-1, 1, -1, 0},  {-1, -1, 1, 0},  {-1, -1, -1, 0}};

int floor_int(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

SimplexNoise::SimplexNoise(std::uint64_t seed) {
    std::vector<std::uint8_t> p(256);
    std::iota(p.begin(), p.end(), std::uint8_t{0});
    Random random(seed);
    random.shuffle(p);
    for (std::size_t i = 0; i < perm_.size(); ++i) perm_[i] = p[i & 255];
}

int SimplexNoise::hash(int i, int j, int k, int l) const {
    return perm_[(i & 255) + perm_[(j & 255) + perm_[(k & 255) + perm_[l & 255]]]] & 31;
}

double SimplexNoise::sample(double x, double y, double z, double w) const {
    // The lattice cell the point is in, and the point's place in it.
    const double s = (x + y + z + w) * F4;
    const int i = floor_int(x + s), j = floor_int(y + s), k = floor_int(z + s), l = floor_int(w + s);
    const double t = (i + j + k + l) * G4;
    const double d0[4] = {x - (i - t), y - (j - t), z - (k - t), w - (l - t)};

    // Which of the cell's 24 simplices: rank the four coordinates by size.
    int rank[4] = {0, 0, 0, 0};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) ++rank[d0[a] > d0[b] ? a : b];

    double total = 0.0;
    const int base[4] = {i, j, k, l};
    for (int corner = 0; corner < 5; ++corner) {
        // Corner c steps by one along the c largest coordinates.
        int step[4];
        double d[4];
        for (int a = 0; a < 4; ++a) {
            step[a] = rank[a] >= 4 - corner ? 1 : 0;
            d[a] = d0[a] - step[a] + corner * G4;
        }
        double falloff = 0.6 - (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
        if (falloff <= 0.0) continue;
        falloff *= falloff;
        const std::int8_t* g = GRAD[hash(base[0] + step[0], base[1] + step[1], base[2] + step[2], base[3] + step[3])];
        total += falloff * falloff * (g[0] * d[0] + g[1] * d[1] + g[2] * d[2] + g[3] * d[3]);
    }
    return 27.0 * total;
}

}  // namespace engine
