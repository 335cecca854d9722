/*
 * Advances one 64-bit state per draw and builds integers, reals and weighted picks on next_u32(),
 * so the order and number of draws decide every later result.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
constexpr std::uint64_t MULT = 6364136223846793005ULL;
constexpr std::uint64_t INC = 1442695040888963407ULL;
}  // namespace

void Random::set_seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    next_u32();
    state_ += seed;
    next_u32();
}

std::uint32_t Random::next_u32() {
    const std::uint64_t old = state_;
    state_ = old * MULT + INC;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32 into 0 when rot is 0; shifting 32 bits by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int64_t Random::range_int(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1u;
    if (span <= 0xffffffffULL) {
        // Rejection keeps it unbiased.
        const auto s = static_cast<std::uint32_t>(span);
        // This is 2^32 mod s. For s = 6 it is 4: draws 0 to 3 are retried, and the 4294967292
        // values left divide evenly by 6.
        const std::uint32_t threshold = (0u - s) % s;
        for (;;) {
            const std::uint32_t r = next_u32();
            if (r >= threshold) return lo + static_cast<std::int64_t>(r % s);
        }
    }
    const std::uint64_t r = (static_cast<std::uint64_t>(next_u32()) << 32) | next_u32();
    return lo + static_cast<std::int64_t>(r % span);
}

double Random::real() {
    // 53 random bits.
    const std::uint64_t hi = next_u32() >> 5;  // 27 bits
    const std::uint64_t lo = next_u32() >> 6;  // 26 bits
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

int Random::weighted_pick(std::span<const double> weights) {
    double total = 0.0;
    for (double w : weights)
        if (w > 0.0) total += w;
    if (total <= 0.0) return -1;
    // Weights {1, 0, 3} with real() at 0.5 give r = 2; index 0 takes 1 off, index 1 is skipped,
    // and 1 < 3 picks index 2.
    double r = real() * total;
    int last_positive = -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0.0) continue;
        last_positive = static_cast<int>(i);
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    // Reached when rounding leaves r at or past the last weight.
    return last_positive;
}

}  // namespace engine
