#include "outside/mathkit/round_core.h"

#include <cmath>

namespace mathkit {

namespace {

constexpr double kTwoPow52 = 4503599627370496.0;
constexpr int kMaxDigits = 22;
// The scaled value is snapped to this many parts of a unit before the method decides.
constexpr int64_t kSnapParts = 1000000;

} // namespace

double exact_pow10(int n) {
    static constexpr double table[kMaxDigits + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return table[n];
}

std::optional<Units> round_units(double value, int digits, int32_t method) {
    if (!std::isfinite(value) || digits > kMaxDigits || digits < -kMaxDigits)
        return std::nullopt;
    const double magnitude = std::fabs(value);
    const double scaled = digits >= 0 ? magnitude * exact_pow10(digits) : magnitude / exact_pow10(-digits);
    if (scaled >= kTwoPow52)
        return std::nullopt;

    // x - floor(x) is exact, so the fraction carries only the noise of the scaling itself.
    const double whole = std::floor(scaled);
    int64_t count = static_cast<int64_t>(whole);
    int64_t parts = std::llround((scaled - whole) * static_cast<double>(kSnapParts));
    if (parts >= kSnapParts) {
        ++count;
        parts = 0;
    }
    switch (method) {
    case kCutOff:
        break;
    case kTwoDownThreeUp:
        if (parts >= kSnapParts * 3 / 10)
            ++count;
        break;
    case kRoundUp:
        if (parts > 0)
            ++count;
        break;
    case kHalfUp:
    default:
        if (parts >= kSnapParts / 2)
            ++count;
        break;
    }
    return Units{count, value < 0 && count != 0};
}

double units_value(const Units& units, int digits) {
    // One correctly rounded operation on exact operands gives the double nearest the decimal.
    const double count = static_cast<double>(units.count);
    const double magnitude = digits >= 0 ? count / exact_pow10(digits) : count * exact_pow10(-digits);
    return units.negative ? -magnitude : magnitude;
}

double round_value(double value, int digits, int32_t method) {
    const auto units = round_units(value, digits, method);
    return units ? units_value(*units, digits) : value;
}

} // namespace mathkit
