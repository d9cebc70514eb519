/*
 * Converts between arc-seconds, ddd.mmss numbers and the texts shown for angles, distances and
 * grades. The readers and writers build on each other: RevAngle picks the number out of a text and
 * passes it to DmsToArcsec, and ArcsecToDms reads back what AngleText prints. DistText and
 * PercentText differ only in the decimals and the overflow text they give number_text.
 */
#include "libs/tslinkT/core/ts_texts.h"

#include "libs/tslinkT/core/ts_arith.h"

#include "platform/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// Wider texts than this are cut by the copy to the caller anyway.
constexpr int k_max_width = 64;

void pad_front(std::u16string& text, int width) {
    width = std::min(width, k_max_width);
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), u' ');
}

// The length is compared as a signed number, so a negative width is not taken for a huge one. With
// width 8 and 3 decimals, 12345.678 needs 9 characters and gives the over text. That text is not
// shortened to a smaller width.
std::u16string number_text(double value, int width, int decimals, const char16_t* over) {
    width = std::min(width, k_max_width);
    std::u16string text;
    if (value != kNoDistance) {
        text = olza::format(u"%*.*f", width, decimals, value);
        if (static_cast<int64_t>(text.size()) > width)
            text = over;
    }
    pad_front(text, width);
    return text;
}

} // namespace

// Splits from the seconds upwards: 45296 leaves s = 56, m = 2040 / 60 = 34 and d = 43200 / 3600 =
// 12, so 12-34-56, or 12.3456 for a negative width, which also gets no padding.
std::u16string AngleText(int a, int width) {
    std::u16string text;
    if (a != kNoAngle) {
        const long s = a % 60;
        const long m = ((a - s) % 3600) / 60;
        const long d = (a - s - m * 60) / 3600;
        text = olza::format(width >= 0 ? u"%ld-%02ld-%02ld" : u"%ld.%02ld%02ld", d, m, s);
    }
    pad_front(text, width);
    return text;
}

std::u16string DistText(double value, int width) {
    return number_text(value, width, 3, u"  OVER  ");
}

std::u16string PercentText(double value, int width) {
    return number_text(value, width, 2, u"  OVER ");
}

void CopyToCaller(const std::u16string& text, WCHAR* out) {
    if (!out)
        return;
    const size_t n = std::min(text.size(), kTextBufferChars - 1);
    text.copy(out, n);
    out[n] = 0;
}

// Works on the printed decimals, because 12.3456 has no exact binary form and cutting digits off
// by arithmetic could lose a second. 12.3456 gives degrees 12 and mmss 3456, so 56 + 34 * 60 + 12
// * 3600 = 45296. Minutes or seconds above 59 are not refused but carry into the sum.
int DmsToArcsec(double x) {
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.4f", x);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer)
        return 0;
    const std::string_view text(buffer, static_cast<size_t>(n));
    const size_t point = text.find('.');
    if (point == std::string_view::npos)
        return 0; // "inf", "nan"
    // The degrees are taken modulo 360 digit by digit, so a huge number cannot overflow.
    bool negative = false;
    // For 725 the steps are 7, 72 and 725 % 360 = 5.
    int64_t degrees = 0;
    for (size_t i = 0; i < point; ++i) {
        if (text[i] == '-')
            negative = true;
        else
            degrees = (degrees * 10 + (text[i] - '0')) % 360;
    }
    int mmss = 0;
    for (size_t i = point + 1; i < point + 5 && i < text.size(); ++i)
        mmss = mmss * 10 + (text[i] - '0');
    if (negative)
        degrees = -degrees;
    return NormalizeAngle((mmss % 100) + (mmss / 100) * 60 + degrees * 3600);
}

int RevAngle(const WCHAR* text) {
    if (!text)
        return 0;
    // The leading part that forms a number, as the C library reads it.
    std::string narrow;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped here.
    size_t i = 0;
    while (text[i] == u' ' || text[i] == u'\t')
        ++i;
    if (text[i] == u'+')
        ++i;
    for (; text[i] != 0 && narrow.size() < 64; ++i) {
        const char16_t c = text[i];
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E' || c == u'+')
            narrow.push_back(static_cast<char>(c));
        else
            break;
    }
    // Stays 0 when no number can be read. Only the leading number counts: 12-34-56 reads as 12
    // degrees.
    double x = 0.0;
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), x);
    return DmsToArcsec(x);
}

// The value for no angle gives an empty text, which reads back as 0.0.
double ArcsecToDms(int arcsec) {
    const std::u16string text = AngleText(arcsec, -1);
    double x = 0.0;
    std::string narrow(text.begin(), text.end());
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), x);
    return x;
}
