// Text pieces every SVG art generator writes: numbers at fixed precision (so the same
// drawing always gives the same bytes), colours moved toward white or black, transforms.
#pragma once

#include <string>

namespace art {

// Fixed-precision number text ("12.50"); anything within half a hundredth of zero is "0.00".
std::string num(double v);
// "#rrggbb" of a colour moved toward white (amount > 0) or black (amount < 0).
std::string tone(const std::string& hex, double amount);
std::string translate(double x, double y);
// "rotate(a x y)".
std::string rotate(double deg, double x = 0, double y = 0);

}  // namespace art
