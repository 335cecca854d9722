/*
 * Checks the conversion of floats to 16-bit halves, first against known bit patterns and then by
 * turning results back into numbers. Rounding goes to the nearest half and to the even one on a
 * tie; large values stop at 65504, and very small ones become zero.
 */
#include "engine/render/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::to_half;

// The value a half stands for (normal halves, zero and the largest; what to_half makes).
double value_of(std::uint16_t h) {
    // For 1.6 the half is 0x3e66: exponent 15 and mantissa 614, so 1 + 614/1024 = 1.5996. Exponent
    // 31, used by infinity and NaN, is not handled here.
    const int exponent = (h >> 10) & 0x1f;
    const double mantissa = h & 0x3ff;
    const double magnitude = exponent == 0 ? 0.0 : std::ldexp(1.0 + mantissa / 1024.0, exponent - 15);
    return (h & 0x8000) ? -magnitude : magnitude;
}

TEST(HalfFloatTest, KnownValuesRoundingAndLimits) {
    struct Case {
        float in;
        std::uint16_t want;
        const char* what;
    };
    const Case cases[] = {
        {0.0f, 0x0000, "zero"},
        {1.0f, 0x3c00, "one"},
        {0.5f, 0x3800, "a half"},
        {1.6f, 0x3e66, "an over-bright tint"},
        {2.0f, 0x4000, "two"},
        {-1.0f, 0xbc00, "minus one"},
        {1.0f + 1.0f / 2048.0f, 0x3c00, "halfway up from one: to the even half below"},
        {1.0f + 3.0f / 2048.0f, 0x3c02, "halfway between two halves: to the even one above"},
        {1.0f + 1.0f / 1024.0f - 1.0f / 8192.0f, 0x3c01, "nearest"},
        {2.0f - 1.0f / 4096.0f, 0x4000, "a carry out of the mantissa moves the exponent"},
        {65504.0f, 0x7bff, "the largest half"},
        {70000.0f, 0x7bff, "beyond the largest: stays at the largest"},
        {std::numeric_limits<float>::infinity(), 0x7bff, "infinity: the largest"},
        {1e-6f, 0x0000, "below the smallest normal half"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_half(c.in), c.want) << c.what;
    const std::uint16_t nan = to_half(std::numeric_limits<float>::quiet_NaN());
    // NaN has all exponent bits set and a mantissa that is not zero; a zero mantissa would mean
    // infinity.
    EXPECT_EQ(nan & 0x7c00, 0x7c00);
    EXPECT_NE(nan & 0x03ff, 0) << "NaN stays NaN";
}

// Every 8-bit colour level, and the same levels brightened, come back closer than an
// 8-bit frame can tell apart.
TEST(HalfFloatTest, ColourLevelsSurviveFinerThanAnEightBitFrame) {
    for (int level = 1; level <= 255; ++level)
        for (const double modulate : {1.0, 1.6, 3.0}) {
            const double v = level / 255.0 * modulate;
            // Neighbouring halves lie at most v/1024 apart, and rounding to the nearest errs by
            // half of that, so the bound leaves room.
            EXPECT_NEAR(value_of(to_half(static_cast<float>(v))), v, v / 1024.0) << level << " at " << modulate;
        }
}

}  // namespace
