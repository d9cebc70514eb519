/*
 * Builds the display texts for angles, numbers, directions, base names and zones, plus a numeric
 * date. The numeric texts are formatted as plain chars and then widened one by one, which works
 * because they hold ASCII only.
 */
#include "programs/gnss-common/formats.h"

#include "programs/gnss-common/dms_entry.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include "platform/kernel/time.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace olza::gnsscommon {

namespace {

std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

} // namespace

std::u16string FormatDms(double degrees) {
    const DmsParts p = SplitDms(degrees);
    char text[64];
    std::snprintf(text, sizeof text, "%3d-%02d-%08.5f", p.degrees, p.minutes, p.seconds);
    return Widen(text);
}

std::u16string FormatLatLon(double packed) {
    return FormatDms(gc_PackedToDeg(&packed));
}

int RoundedMillimetres(double metres) {
    return static_cast<int>(std::lround(metres * 1000.0));
}

std::u16string FormatFixed(double value, int decimals) {
    // The largest double has 309 digits before the point, so it fits with its sign and a few
    // decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return Widen(text);
}

std::u16string FormatExponent(double value) {
    double x = value;
    int e = 0;
    // Infinity and NaN are shown as zero; infinity would otherwise never leave the scaling loop
    // below.
    if (!std::isfinite(x))
        x = 0;
    if (std::fabs(x) >= 10) {
        while (std::fabs(x) >= 10) {
            x *= 0.1;
            ++e;
        }
    } else if (x != 0 && std::fabs(x) < 1) {
        while (std::fabs(x) < 1) {
            x *= 10;
            --e;
        }
    }
    double mantissa = Calc_marrtnS(7, 1, std::fabs(x));
    // 9.99999999 rounds to 10.0000000: one more step into the exponent keeps 1 <= m < 10.
    if (mantissa >= 10) {
        mantissa = Calc_marrtnS(7, 1, mantissa * 0.1);
        ++e;
    }
    char text[64];
    // The sign is printed apart from the mantissa, which is rounded from the absolute value:
    // 1234.5 gives "+1.2345000E+003", -0.05 gives "-5.0000000E-002".
    std::snprintf(text, sizeof text, "%s%9.7fE%+04d", x < 0 ? "-" : "+", mantissa, e);
    return Widen(text);
}

std::u16string DirectionWord(double north, double east) {
    if (std::fabs(north) < 1e-7 && std::fabs(east) < 1e-7)
        return u"ＯＫ";
    constexpr double pi = std::numbers::pi;
    const double theta = std::atan2(-east, north);
    // Turning by half a circle changes the bearing from the target into the way back to it, kept
    // within -pi to pi. Standing due east (north 0, east 1), theta is -pi/2 and w is pi/2, which
    // reads west.
    const double w = theta >= 0 ? theta - pi : theta + pi;
    if (w >= -pi / 8 && w <= pi / 8)
        return u"北";
    if (w > pi / 8 && w < 3 * pi / 8)
        return u"北西";
    if (w >= 3 * pi / 8 && w <= 5 * pi / 8)
        return u"西";
    if (w > 5 * pi / 8 && w < 7 * pi / 8)
        return u"南西";
    // South straddles the jump between pi and -pi, so it needs two ranges. The four main
    // directions include their sector borders, the diagonals leave them out.
    if ((w >= 7 * pi / 8 && w <= pi) || (w >= -pi && w <= -7 * pi / 8))
        return u"南";
    if (w > -7 * pi / 8 && w < -5 * pi / 8)
        return u"南東";
    if (w >= -5 * pi / 8 && w <= -3 * pi / 8)
        return u"東";
    if (w > -3 * pi / 8 && w < -pi / 8)
        return u"北東";
    // Reached only when an offset is NaN, since the sectors above cover the whole circle.
    return {};
}

std::u16string BasePartName(int32_t number, const std::u16string& pointName) {
    std::u16string out = FormatFixed(number, 0) + u":" + pointName;
    // Resizing a shorter text would pad it with null characters. The number and colon count
    // towards the 12, so "12345:" leaves six for the name.
    if (out.size() > 12)
        out.resize(12);
    return out;
}

int32_t TodayYmd() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return t.wYear * 10000 + t.wMonth * 100 + t.wDay;
}

std::u16string ZoneText(int zone) {
    // Full-width digits have consecutive codes, so adding d works for 0 to 9; the zone must
    // therefore lie in 0 to 99.
    const auto digit = [](int d) { return static_cast<char16_t>(u'０' + d); };
    std::u16string text = zone < 10 ? std::u16string(1, u'　') : std::u16string(1, digit(zone / 10));
    text += digit(zone % 10);
    return text + u"系";
}

} // namespace olza::gnsscommon
