/*
 * Converts between decimal degrees and degrees, minutes and seconds, and checks six typed fields.
 * ReadLatLon reads latitude before longitude and stops at the first refusal, so the result carries
 * that field and message.
 */
#include "programs/gnss-common/dms_entry.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace olza::gnsscommon {

DmsParts SplitDms(double degrees) {
    double s = std::fabs(degrees) * 3600.0;
    // Rounding before the split lets a carry reach the degrees: 35.99999999999 gives 129600.00000
    // seconds, hence 36, 0, 0 and not 60 seconds.
    Calc_marrtn(5, 1, &s);
    const long long totalMinutes = static_cast<long long>(std::floor(s / 60.0));
    s -= 60.0 * static_cast<double>(totalMinutes);
    if (s < 0)
        s = 0; // -0.00000 would print with a sign
    return {static_cast<int>(totalMinutes / 60), static_cast<int>(totalMinutes % 60), s};
}

double DmsToDegrees(int degrees, int minutes, double seconds) {
    char text[64];
    // Seconds fill nine zero-padded digits, two whole and seven decimal: 35, 41, 5.5 becomes
    // "35.41055000000". Without the padding the digits would shift place.
    std::snprintf(text, sizeof text, "%2d.%02d%09.0f", degrees, minutes, seconds * 10000000.0);
    const double packed = std::strtod(text, nullptr);
    return gc_PackedToDeg(&packed);
}

namespace {

bool SecondsBelow60(double seconds) {
    // Compared as rounded to 5 decimals: 59.99999 passes, 59.999996 rounds to 6000000 and is
    // refused.
    return seconds >= 0 && std::round(seconds * 100000.0) < 6000000.0;
}

// One angle from its three fields starting at first; false with the focus and message set.
bool ReadAngle(const LatLonFields& f, int first, const char16_t* message, double* out, LatLonRead* r) {
    for (int i = first; i < first + 3; ++i) {
        if (!f[i]) {
            *r = {false, first, message, 0, 0};
            return false;
        }
    }
    if (!SecondsBelow60(*f[first + 2])) {
        *r = {false, first + 2, message, 0, 0};
        return false;
    }
    *out = DmsToDegrees(static_cast<int>(*f[first]), static_cast<int>(*f[first + 1]), *f[first + 2]);
    return true;
}

} // namespace

LatLonRead ReadLatLon(const LatLonFields& fields) {
    LatLonRead r;
    double lat = 0, lon = 0;
    if (!ReadAngle(fields, kLatDeg, u"緯度を入力してください。", &lat, &r) ||
        !ReadAngle(fields, kLonDeg, u"経度を入力してください。", &lon, &r))
        return r;
    return {true, kLatDeg, nullptr, lat, lon};
}

} // namespace olza::gnsscommon
