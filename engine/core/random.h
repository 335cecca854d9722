// A seeded random generator (PCG32) whose seed and state can be saved and restored
// exactly. Our own distributions: the standard library's differ between versions,
// and saved runs replay their draws.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { set_seed(seed); }

    void set_seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }
    // The whole state: restoring it replays the same draws.
    std::uint64_t state() const { return state_; }
    void set_state(std::uint64_t state) { state_ = state; }

    std::uint32_t next_u32();
    // Uniform in [lo, hi], both ends included; lo when hi < lo.
    std::int64_t range_int(std::int64_t lo, std::int64_t hi);
    // Uniform in [0, 1).
    double real();
    // Uniform in [lo, hi).
    double range_real(double lo, double hi) { return lo + (hi - lo) * real(); }
    bool chance(double p) { return real() < p; }

    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(range_int(0, static_cast<std::int64_t>(i) - 1));
            std::swap(v[i - 1], v[j]);
        }
    }
    // Index picked with probability proportional to its weight; -1 when no weight is positive.
    int weighted_pick(std::span<const double> weights);

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
};

}  // namespace engine
