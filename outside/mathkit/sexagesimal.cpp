/*
 * Converts between packed ddd.mmss doubles and arc-seconds, mostly through a signed integer count
 * of microseconds of arc. The two functions that produce this count return empty for NaN and from
 * 900000 degrees up. The plain pair does the same split in floating point without a size limit,
 * for values the integer route refuses. Each conversion works on the magnitude and puts the sign
 * back last, so negative angles mirror positive ones.
 */
#include "outside/mathkit/sexagesimal.h"

#include <cmath>

namespace mathkit {

namespace {

constexpr int64_t kMicroPerSec = 1000000;
constexpr int64_t kMicroPerMin = 60 * kMicroPerSec;
constexpr int64_t kMicroPerDeg = 3600 * kMicroPerSec;
// ddd.mmss x 10^10 = ddd mm ss ssssss: one unit is a microsecond of the seconds digits.
constexpr double kDmsScale = 1e10;
constexpr int64_t kDmsPerDeg = 10000000000;
constexpr int64_t kDmsPerMin = 100000000;
// Keeps every intermediate below 2^53.
constexpr double kMaxDegrees = 900000.0;

} // namespace

std::optional<int64_t> dms_to_micro(double dms) {
    const double magnitude = std::fabs(dms);
    // The negated comparison also rejects NaN, which must not reach llround.
    if (!(magnitude < kMaxDegrees))
        return std::nullopt;
    const int64_t digits = std::llround(magnitude * kDmsScale);
    const int64_t degrees = digits / kDmsPerDeg;
    const int64_t minutes = digits % kDmsPerDeg / kDmsPerMin;
    // These last eight digits already count microseconds, so they are added unscaled and may
    // exceed a minute: 0.0070 gives 70000000, or 70 seconds.
    const int64_t micro = digits % kDmsPerMin;
    const int64_t total = degrees * kMicroPerDeg + minutes * kMicroPerMin + micro;
    return dms < 0 ? -total : total;
}

std::optional<int64_t> seconds_to_micro(double seconds) {
    const double magnitude = std::fabs(seconds);
    if (!(magnitude < kMaxDegrees * 3600.0))
        return std::nullopt;
    const int64_t micro = std::llround(magnitude * static_cast<double>(kMicroPerSec));
    return seconds < 0 ? -micro : micro;
}

double micro_to_dms(int64_t micro) {
    const int64_t magnitude = micro < 0 ? -micro : micro;
    const int64_t degrees = magnitude / kMicroPerDeg;
    const int64_t minutes = magnitude % kMicroPerDeg / kMicroPerMin;
    const int64_t rest = magnitude % kMicroPerMin;
    const int64_t digits = degrees * kDmsPerDeg + minutes * kDmsPerMin + rest;
    // The packed digits are still an exact double here, so this single division is the only
    // rounding.
    const double dms = static_cast<double>(digits) / kDmsScale;
    return micro < 0 ? -dms : dms;
}

double dms_to_seconds_plain(double dms) {
    const double magnitude = std::fabs(dms);
    const double degrees = std::trunc(magnitude);
    const double minutesPart = (magnitude - degrees) * 100.0;
    const double minutes = std::trunc(minutesPart);
    const double seconds = degrees * 3600.0 + minutes * 60.0 + (minutesPart - minutes) * 100.0;
    return dms < 0 ? -seconds : seconds;
}

double seconds_to_dms_plain(double seconds) {
    const double magnitude = std::fabs(seconds);
    const double degrees = std::trunc(magnitude / 3600.0);
    const double minutes = std::trunc((magnitude - degrees * 3600.0) / 60.0);
    const double rest = magnitude - degrees * 3600.0 - minutes * 60.0;
    // Minutes fill the first two decimals and seconds the next two: 90 seconds gives 0.01 + 0.003
    // = 0.013.
    const double dms = degrees + minutes / 100.0 + rest / 10000.0;
    return seconds < 0 ? -dms : dms;
}

} // namespace mathkit
