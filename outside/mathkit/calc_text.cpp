// Calc_fmpr and Calc_angpr: display texts built from the rounded units, so every digit shown is
// the decimal the rounding produced.

#include "outside/mathkit/angle_units.h"
#include "outside/mathkit/mathkit.h"
#include "outside/mathkit/round_core.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

using namespace mathkit;

namespace {

// Callers' buffers hold 128 units; the clamps below keep every text well inside.
constexpr int kTextUnits = 128;
constexpr int kMaxIntDigits = 64;
constexpr int kMaxDecimals = 15;
constexpr int kMaxSecDecimals = 6;
constexpr int kMaxWidth = 100;

// Copies at most 127 characters and then terminates, so out is never written past 128 units.
void widen(const char* text, WCHAR* out) {
    int i = 0;
    for (; text[i] != '\0' && i < kTextUnits - 1; ++i)
        out[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
    out[i] = u'\0';
}

int64_t pow10_int(int n) {
    // The cast is exact because the decimals reaching it are clamped to 15 or fewer.
    return static_cast<int64_t>(exact_pow10(n));
}

// Exactly `count` decimal digits of value (< 10^count), zero-padded, then a terminator.
void put_digits(char* out, int64_t value, int count) {
    out[count] = '\0';
    for (int i = count - 1; i >= 0; --i) {
        // Filling from the right leaves leading zeros in place: 7 with a count of 3 gives "007",
        // and a count of 0 leaves an empty string.
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Rounds once to a whole count of the last decimal and splits that integer, so a carry reaches the
// integer part: 9.996 at 2 decimals, half up, is 1000 units and prints as 10.00.
void format_number(double value, int intDigits, int decimals, int32_t method, char* text, size_t size) {
    const auto units = round_units(value, decimals, method);
    if (!units) {
        // Not finite, or too large to hold a fraction at these decimals.
        if (std::isfinite(value) && std::fabs(value) < 1e18)
            std::snprintf(text, size, "%*.*f", intDigits + (decimals > 0 ? decimals + 1 : 0), decimals,
                          value);
        else
            std::snprintf(text, size, "%.*e", decimals, value);
        return;
    }
    const int64_t scale = pow10_int(decimals);
    char whole[32];
    // The sign is written separately because the quotient can be zero: -0.5 at 2 decimals is 50
    // units, and 50 / 100 alone would lose the minus.
    std::snprintf(whole, sizeof whole, "%s%" PRId64, units->negative ? "-" : "", units->count / scale);
    char fraction[kMaxDecimals + 1];
    put_digits(fraction, units->count % scale, decimals);
    std::snprintf(text, size, "%*s%s%s", intDigits, whole, decimals > 0 ? "." : "", fraction);
}

// Turns the angle into one rounded count of the smallest seconds digit and splits that. Nothing is
// wrapped, so 359-59-59.6 rounded half up to whole seconds shows 360-00-00.
void format_angle(double rad, int width, int secDecimals, int32_t method, char* text, size_t size) {
    const auto units = round_units(rad * kSecPerRad, secDecimals, method);
    if (!units) {
        // With no count to split, the angle is shown as plain degrees without minutes or seconds.
        std::snprintf(text, size, "%*.0f", width, rad * (180.0 / kPi));
        return;
    }
    const int64_t perSecond = pow10_int(secDecimals);
    const int64_t perMinute = 60 * perSecond;
    const int64_t perDegree = 3600 * perSecond;
    const int64_t count = units->count;
    // Taking minutes and seconds from the same count carries by itself: 59.96 seconds at 1
    // decimal, half up, is 600 units, which gives 0-01-00.0.
    const int64_t rest = count % perMinute;
    char fraction[kMaxSecDecimals + 1];
    put_digits(fraction, rest % perSecond, secDecimals);
    char body[64];
    std::snprintf(body, sizeof body, "%s%" PRId64 "-%02" PRId64 "-%02" PRId64 "%s%s",
                  units->negative ? "-" : "", count / perDegree, count % perDegree / perMinute,
                  rest / perSecond, secDecimals > 0 ? "." : "", fraction);
    std::snprintf(text, size, "%*s", width, body);
}

} // namespace

extern "C" {

void Calc_fmpr(double value, int32_t intDigits, int32_t decimals, int32_t method, WCHAR* out) {
    if (!out)
        return;
    char text[kTextUnits];
    // The lower clamp matters too, since printf reads a negative * width as left alignment. The
    // upper one on decimals keeps the digits within the fraction array.
    format_number(value, std::clamp(intDigits, 0, kMaxIntDigits), std::clamp(decimals, 0, kMaxDecimals),
                  method, text, sizeof text);
    widen(text, out);
}

void Calc_angpr(double rad, int32_t width, int32_t secDecimals, int32_t method, WCHAR* out) {
    if (!out)
        return;
    char text[kTextUnits];
    format_angle(rad, std::clamp(width, 0, kMaxWidth), std::clamp(secDecimals, 0, kMaxSecDecimals), method,
                 text, sizeof text);
    widen(text, out);
}

} // extern "C"
