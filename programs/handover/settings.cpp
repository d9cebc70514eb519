/*
 * Keeps the tool's settings as texts under a program number and turns them back into values that
 * can be used at once. Whole numbers that are damaged or out of range fall back to a default,
 * while heights are held to their range. Device and interval are stored as indexes, and the lookup
 * functions turn an index into its label, its milliseconds or the outputs it writes to.
 */
#include "programs/handover/settings.h"

#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace olza::handover {
namespace {

constexpr std::array<const char16_t*, kDeviceCount> kDevices = {u"RS-232C (9600,8,n,1)", u"ファイル",
                                                                u"RS-232C + ファイル"};
// Stored settings hold the index into this table, so a changed order would change the meaning of
// saved values.
constexpr std::array<const char16_t*, kIntervalCount> kIntervals = {
    u"測距完了毎", u"３Ｈｚ", u"２Ｈｚ", u"１秒　", u"５秒　", u"１０秒", u"３０秒", u"１分　"};
// Runs parallel to kIntervals: index 1, shown as ３Ｈｚ, is 330 ms. Both tables must change together.
constexpr std::array<int, kIntervalCount> kMilliseconds = {0, 330, 500, 1000, 5000, 10000, 30000, 60000};

// A stored whole number; missing, unreadable or out of range gives the default.
int ReadInt(int programNo, const char16_t* key, int lowest, int highest, int fallback) {
    WCHAR text[260] = {};
    if (GetAppJkn(programNo, key, text) != 0 || text[0] == 0)
        return fallback;
    std::u16string_view t(text);
    // Just a leading minus is accepted as a sign: "-5" gives -5, while "+5", " 5" and a lone "-"
    // give the fallback.
    bool negative = !t.empty() && t[0] == u'-';
    if (negative)
        t.remove_prefix(1);
    if (t.empty())
        return fallback;
    long n = 0;
    for (char16_t c : t) {
        // The size is tested before the next digit is added, so n stays at or below 10000009 and
        // cannot overflow a 32-bit long.
        if (c < u'0' || c > u'9' || n > 1000000)
            return fallback;
        n = n * 10 + (c - u'0');
    }
    n = negative ? -n : n;
    return n >= lowest && n <= highest ? static_cast<int>(n) : fallback;
}

void WriteInt(int programNo, const char16_t* key, int value) {
    const std::string digits = std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    SetAppJkn(programNo, key, text.c_str());
}

} // namespace

OutputSettings ReadOutputSettings(int programNo) {
    OutputSettings s;
    s.device = ReadInt(programNo, u"SendMachn", 0, kDeviceCount - 1, 0);
    s.interval = ReadInt(programNo, u"SendInterval", 0, kIntervalCount - 1, 0);
    WCHAR text[260] = {};
    // A failed read keeps the struct's default form; a stored empty text replaces it.
    if (GetAppJkn(programNo, u"SendForm", text) == 0)
        s.form = text;
    s.addSoh = ReadInt(programNo, u"AddSoh", 0, 1, 0) == 1;
    return s;
}

void StoreDeviceAndInterval(int programNo, const OutputSettings& s) {
    WriteInt(programNo, u"SendMachn", s.device);
    WriteInt(programNo, u"SendInterval", s.interval);
}

void StoreFormAndSoh(int programNo, const OutputSettings& s) {
    SetAppJkn(programNo, u"SendForm", s.form.c_str());
    WriteInt(programNo, u"AddSoh", s.addSoh ? 1 : 0);
}

const char16_t* DeviceText(int device) {
    return device >= 0 && device < kDeviceCount ? kDevices[static_cast<std::size_t>(device)] : u"";
}

const char16_t* IntervalText(int interval) {
    return interval >= 0 && interval < kIntervalCount ? kIntervals[static_cast<std::size_t>(interval)] : u"";
}

int IntervalMilliseconds(int interval) {
    // An index outside the table gives 0, the same as the entry that is not timed.
    return interval >= 0 && interval < kIntervalCount ? kMilliseconds[static_cast<std::size_t>(interval)] : 0;
}

// Device 2 is true here and in WritesPort; an unknown device is false in both.
bool WritesFile(int device) {
    return device == 1 || device == 2;
}

bool WritesPort(int device) {
    return device == 0 || device == 2;
}

} // namespace olza::handover

namespace olza::handover {
namespace {

// A stored decimal number; missing or unreadable gives 0, out of range is held to the range.
double ReadHeight(int programNo, const char16_t* key, double lowest, double highest) {
    WCHAR text[260] = {};
    if (GetAppJkn(programNo, key, text) != 0)
        return 0;
    std::string ascii;
    // A character outside ASCII becomes '?', where strtod stops: "1.5ｍ" is read as 1.5. Text after
    // 32 characters is ignored.
    for (const WCHAR* c = text; *c != 0 && ascii.size() < 32; ++c)
        ascii += *c < 0x80 ? static_cast<char>(*c) : '?';
    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    // strtod also accepts "inf" and "nan"; both must go before the clamp, which cannot order a
    // NaN.
    if (end == ascii.c_str() || !std::isfinite(v))
        return 0;
    return std::clamp(v, lowest, highest);
}

void WriteText(int programNo, const char16_t* key, const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    const std::string s(buf);
    const std::u16string text(s.begin(), s.end());
    SetAppJkn(programNo, key, text.c_str());
}

} // namespace

StationSettings ReadStationSettings(int programNo) {
    StationSettings s;
    // A number above 99999 is read as 0, which the station screen takes as no stored point. This
    // covers 999999999, the value that stands for a field without a number.
    s.stationNo = ReadInt(programNo, u"KikaiNo", 0, 99999, 0);
    s.backsightNo = ReadInt(programNo, u"KousiNo", 0, 99999, 0);
    s.instrumentHeight = ReadHeight(programNo, u"Ih", 0, 9.999);
    s.targetHeight = ReadHeight(programNo, u"Fs", -9.999, 9.999);
    return s;
}

void StoreStationSettings(int programNo, const StationSettings& s) {
    WriteInt(programNo, u"KikaiNo", static_cast<int>(s.stationNo));
    WriteInt(programNo, u"KousiNo", static_cast<int>(s.backsightNo));
    // Three decimals match the height fields: 1.5 is stored as "1.500".
    WriteText(programNo, u"Ih", "%.3f", s.instrumentHeight);
    WriteText(programNo, u"Fs", "%.3f", s.targetHeight);
}

} // namespace olza::handover
