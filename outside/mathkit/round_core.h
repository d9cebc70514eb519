#pragma once
// The rounding rule shared by the number, angle and text functions.

#include <cstdint>
#include <optional>

namespace mathkit {

enum RoundMethod : int32_t {
    kCutOff = 0,
    kHalfUp = 1,
    kTwoDownThreeUp = 2, // 二捨三入
    kRoundUp = 3,
};

// |value| rounded to a whole count of 10^-digits units; the sign kept apart.
struct Units {
    int64_t count{0};
    bool negative{false}; // never set for a zero count, so no "-0" is shown
};

// Empty when the value is not finite, |digits| > 22, or |value| x 10^digits is 2^52 or more
// (no fraction left to round).
std::optional<Units> round_units(double value, int digits, int32_t method);

// 10^n for 0 <= n <= 22, exact as a double.
double exact_pow10(int n);

// The nearest double to the decimal the units stand for.
double units_value(const Units& units, int digits);

// The value rounded, or the value itself when round_units has nothing to do.
double round_value(double value, int digits, int32_t method);

} // namespace mathkit
