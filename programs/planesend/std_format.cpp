/*
 * Turns numbers, points and stored settings into the text pieces from which the writers build
 * their lines. Wide texts are converted to Shift-JIS first, cut where a length limit applies, and
 * then cleared of commas, because both the cutting and the cleaning walk the bytes as Shift-JIS.
 * Numbers go through fixed printf formats that keep the columns in place. Nothing is kept between
 * calls, so the functions can be used in any order.
 */
#include "programs/planesend/std_format.h"

#include "programs/planesend/send_services.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/charmap/charmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace olza::planesend {

namespace {

// "多角", "境界", "突出" in Shift-JIS.
constexpr const char* kClassWords[3] = {"\x91\xBD\x8A\x70", "\x8B\xAB\x8A\x45", "\x93\xCB\x8F\x6F"};
// Blank, 晴れ, 曇り, 雨, 雪, 霧: four bytes each.
constexpr const char* kWeatherTexts[6] = {"\x81\x40\x81\x40", "\x90\xB0\x82\xEA", "\x93\xDC\x82\xE8",
                                          "\x89\x4A  ",       "\x90\xE1  ",       "\x96\xB6  "};

// The gap from 0xA0 to 0xDF is left out because the half-width katakana there are single bytes.
bool lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The result is terminated in each case, and a failed conversion gives an empty text. `bytes` must
// be at least 1.
void shift_jis(const WCHAR* wide, char* out, int bytes) {
    if (CharmapTCharToChar(wide, out, bytes) < 0)
        out[0] = 0;
    out[bytes - 1] = 0;
}

} // namespace

void CleanFieldText(char* text) {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p != 0; ++p) {
        // The test of the next byte keeps a lone lead byte at the end from carrying the loop past
        // the terminator.
        if (lead_byte(*p) && p[1] != 0)
            ++p; // a trail byte is never a comma of the text
        else if (*p == ',')
            *p = '.';
    }
}

void CutShiftJis(char* text, size_t bytes) {
    size_t at = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (p[at] != 0) {
        // A lone lead byte at the end counts as one byte. With a limit of 16, a double-byte
        // character starting at offset 15 would need 17 bytes, so the text ends at 15.
        const size_t width = lead_byte(p[at]) && p[at + 1] != 0 ? 2 : 1;
        if (at + width > bytes)
            break;
        at += width;
    }
    text[at] = 0;
}

std::string FormatPointLine(bool full, int pointNo) {
    char name[17] = {};
    GetPointName(pointNo, name);
    CleanFieldText(name);
    char line[128];
    // The width counts bytes, so a double-byte character takes two of the 16 columns.
    std::snprintf(line, sizeof line, "%5ld,%-*s", static_cast<long>(pointNo), 16, name);
    std::string out = line;
    if (!full)
        return out;
    double x = 0, y = 0, z = 0;
    if (pointNo != 0 && PointHasXY(pointNo) == 0 && GetPointXYZ(pointNo, &x, &y, &z) == 0) {
        std::snprintf(line, sizeof line, ",%12.3f,%12.3f,", x, y);
        out += line;
    } else {
        // As many commas as the branch with coordinates writes, so the Z field keeps its place.
        out += ",,,";
    }
    if (pointNo != 0 && PointHasZ(pointNo) == 0) {
        GetPointXYZ(pointNo, &x, &y, &z);
        std::snprintf(line, sizeof line, "%12.3f", z);
        out += line;
    }
    return out;
}

double SetCount(int stored) {
    return stored == 0 ? 0.5 : stored;
}

// The class indexes the word table unchecked, so it must be 0, 1 or 2. Note that the distance
// count comes before the vertical one.
std::string ToleranceLine(int pointClass, double horizontal, double distance, double vertical) {
    char line[64];
    std::snprintf(line, sizeof line, "%s ,%3.1f,%3.1f,%3.1f", kClassWords[pointClass], horizontal, distance,
                  vertical);
    return line;
}

std::string WeatherFields(int weather, int wind, double temperature, double hPa) {
    // A weather index outside the table shows the blank text rather than reading past it.
    const int text = weather >= 0 && weather <= 4 ? weather + 1 : 0;
    char line[96];
    // The code packs both indexes: weather 2 with wind 1 gives 2 + 10 + 11 = 23. The pressure is
    // converted to mmHg, 1013 hPa giving 760.
    std::snprintf(line, sizeof line, "%d,%s,%5.1f,%4.0f", weather + 10 * wind + 11, kWeatherTexts[text],
                  temperature, hPa * 760 / 1013);
    return line;
}

std::string SixDigits(int a, int b, int c) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d", a, b, c);
    return text;
}

void LoadSendTexts(SendTexts* texts, size_t siteBytes) {
    GetSendModel(texts->model);
    GetSendSerial(texts->serial);
    CleanFieldText(texts->serial);
    WCHAR wide[260] = {};
    GetStrJkn(u"KanName", wide);
    shift_jis(wide, texts->observer, sizeof texts->observer);
    CleanFieldText(texts->observer);
    // Cleared so that nothing of the observer's name can remain in the site name.
    std::fill(std::begin(wide), std::end(wide), WCHAR{0});
    GetGenbaName(wide);
    shift_jis(wide, texts->site, sizeof texts->site);
    CutShiftJis(texts->site, siteBytes);
    CleanFieldText(texts->site);
}

std::string WorkRecordName(int workRecord) {
    WCHAR wide[260] = {}, title[260] = {};
    int program = 0, value = 0;
    // Room for 12 bytes and the terminator; the name stays empty when the record's data cannot be
    // read.
    char name[13] = {};
    if (JDbPart0inf(workRecord, wide, &program, title, &value) == 0)
        shift_jis(wide, name, sizeof name);
    CleanFieldText(name);
    return name;
}

} // namespace olza::planesend
