// 16-bit floats for the GL backend's vertex colours: half the size of a float and still
// able to carry a modulate above 1.0, which 8-bit colours would clip.
#pragma once

#include <bit>
#include <cstdint>

namespace engine {

// The IEEE half nearest to f (ties to even). Beyond the largest half (65504) it stays at
// the largest rather than turning infinite; below the smallest normal half (2^-14, far
// under what an 8-bit frame shows) it is zero. NaN stays NaN.
inline std::uint16_t to_half(float f) {
    std::uint32_t x = std::bit_cast<std::uint32_t>(f);
    const auto sign = static_cast<std::uint16_t>((x >> 16) & 0x8000u);
    x &= 0x7fffffffu;
    if (x > 0x7f800000u) return static_cast<std::uint16_t>(sign | 0x7e00u);
    // 65520 and up would round to infinity.
    if (x >= 0x477fe000u) return static_cast<std::uint16_t>(sign | 0x7bffu);
    if (x < 0x38800000u) return sign;
    // Rebias the exponent (127 -> 15) and round the mantissa from 23 bits to 10; a carry
    // out of the mantissa moves into the exponent, as it should.
    x += 0xc8000fffu + ((x >> 13) & 1u);
    return static_cast<std::uint16_t>(sign | (x >> 13));
}

}  // namespace engine
