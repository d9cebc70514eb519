// Packed degrees-minutes-seconds angles.
#include "outside/gnsscalc/gnsscalc.h"

#include <cmath>
#include <cstdint>

namespace {

// Whole units of 10^-7 seconds in one degree, minute.
constexpr int64_t kPerMinute = 60LL * 10'000'000LL;
constexpr int64_t kPerDegree = 60LL * kPerMinute;

} // namespace

extern "C" {

__attribute__((visibility("default"))) double gc_PackedToDeg(const double* packed) {
    if (packed == nullptr || !std::isfinite(*packed))
        return 0.0;
    double magnitude = std::fabs(*packed);
    // degrees × 10^11 + minutes × 10^9 + seconds × 10^7, read back as whole digits.
    auto digits = static_cast<int64_t>(std::llround(magnitude * 1e11));
    int64_t degrees = digits / 100'000'000'000LL;
    int64_t minutes = digits / 1'000'000'000LL % 100;
    int64_t seconds_e7 = digits % 1'000'000'000LL;
    double value = static_cast<double>(degrees) + static_cast<double>(minutes) / 60.0 +
                   static_cast<double>(seconds_e7) / 1e7 / 3600.0;
    return *packed < 0 ? -value : value;
}

__attribute__((visibility("default"))) double gc_DegToPacked(const double* deg) {
    if (deg == nullptr || !std::isfinite(*deg))
        return 0.0;
    // Rounded in whole units of 10^-7 seconds, so a carry never leaves 60 seconds or minutes.
    auto units = static_cast<int64_t>(std::llround(std::fabs(*deg) * static_cast<double>(kPerDegree)));
    int64_t degrees = units / kPerDegree;
    int64_t minutes = units % kPerDegree / kPerMinute;
    int64_t seconds_e7 = units % kPerMinute;
    double value = static_cast<double>(degrees) + static_cast<double>(minutes) / 100.0 +
                   static_cast<double>(seconds_e7) / 1e11;
    return *deg < 0 ? -value : value;
}

} // extern "C"
