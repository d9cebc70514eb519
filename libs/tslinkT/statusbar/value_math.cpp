/*
 * Converts between radians and whole arc-seconds, rounds to steps and makes the blank-padded
 * texts, with no shared state. Integer angles made here pass through Normalise, which folds them
 * into zero up to but not including a full circle, the range AngleText prints.
 */
#include "libs/tslinkT/statusbar/value_math.h"

#include <cmath>
#include <cstdio>
#include <numbers>

int Normalise(long long arcsec) {
    long long v = arcsec % kFullCircle;
    // The remainder of a negative angle is negative in C++, hence the added circle.
    return static_cast<int>(v < 0 ? v + kFullCircle : v);
}

int ToArcsec(double radians) {
    return Normalise(std::llround(radians * 648000.0 / std::numbers::pi));
}

double ToRadians(int arcsec) {
    return arcsec * std::numbers::pi / 648000.0;
}

int RoundToStep(int arcsec, int step_index) {
    const int step = step_index == 1 ? 5 : step_index == 2 ? 10 : 1;
    // With step 5, 7 gives 5 and 8 gives 10; a full circle becomes 0.
    return Normalise((static_cast<long long>(arcsec) + step / 2) / step * step);
}

double Round3(double metres) {
    return std::round(metres * 1000.0) / 1000.0;
}

namespace {

std::u16string widen(const char* s) {
    std::u16string out;
    for (; *s; ++s)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
    return out;
}

} // namespace

std::u16string AngleText(int arcsec) {
    if (arcsec < 0 || arcsec >= kFullCircle)
        return std::u16string(9, u' ');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3d-%02d-%02d", arcsec / 3600, arcsec / 60 % 60, arcsec % 60);
    return widen(buf);
}

std::u16string DistanceText(double metres, int width) {
    if (metres == 1e-37 || !std::isfinite(metres) || std::fabs(metres) > 99999.0)
        return std::u16string(static_cast<size_t>(width), u' ');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.3f", width, metres);
    return widen(buf);
}
