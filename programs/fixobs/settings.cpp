/*
 * Reads and writes the observation conditions and run flags of the program as texts in the
 * application settings, and keeps the next point number that is shared under a program number of
 * its own. Int, Double and Flag turn a text into a value or give the fallback when the key cannot
 * be read; Put stores the formatted text. FixAdvanceNextPoint writes the number and name that
 * FixNextPoint later proposes.
 */
#include "programs/fixobs/settings.h"

#include "common/records/fix_records.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace olza::fixobs {

namespace {

constexpr int kProgram = records::kFixProgram;
constexpr int kShared = 99999;

// Widens byte by byte, which is right for ASCII such as the formatted numbers here.
std::u16string Widen(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Widen(buffer);
}

std::u16string FormatInt(int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return Widen(buffer);
}

// Returns false and leaves the output alone when the key cannot be read. A character outside ASCII
// becomes '?', at which the number conversion stops: a full-width digit one therefore reads as 0.
bool Text(int program, const char16_t* key, std::string* out) {
    WCHAR buffer[260] = {};
    if (GetAppJkn(program, key, buffer) != 0)
        return false;
    out->clear();
    for (const WCHAR* p = buffer; *p; ++p)
        out->push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return true;
}

// The fallback stands for an unreadable key, not for a bad text: "abc" gives 0.
int Int(const char16_t* key, int fallback) {
    std::string t;
    return Text(kProgram, key, &t) ? std::atoi(t.c_str()) : fallback;
}

double Double(const char16_t* key, double fallback) {
    std::string t;
    return Text(kProgram, key, &t) ? std::strtod(t.c_str(), nullptr) : fallback;
}

// A flag counts as set only when its text converts to 1.
int Flag(const char16_t* key, int fallback) {
    std::string t;
    if (!Text(kProgram, key, &t))
        return fallback;
    return std::atoi(t.c_str()) == 1 ? 1 : 0;
}

void Put(const char16_t* key, const std::u16string& text) {
    SetAppJkn(kProgram, key, text.c_str());
}

} // namespace

int FixFaceCountIndex() {
    return Int(u"AngCnt", 1);
}
int FixDistanceCountIndex() {
    return Int(u"MsrCnt", 1);
}
int FixBacksightSetting() {
    return Int(u"BackSet", 1);
}
int FixAutoTejun() {
    return Int(u"AutoTejun", 0);
}
int FixAutoJunban() {
    return Int(u"AutoJunban", 0);
}
int FixHangawaAutoMode() {
    return Int(u"HangawaAutoMode", 0);
}
int FixHangawaMsgFlg() {
    return Int(u"HangawaMsgFlg", 1);
}

// Until the program has its own values, factor and flag come from the instrument's configuration.
// The factor is filled in even when the flag is 0.
int FixGetScale(double* factor) {
    *factor = Double(u"Scl", TSLINKGetCnfFactor(4));
    return Int(u"SclFlg", TSLINKGetCnfMode(1) == 1 ? 1 : 0);
}

int FixGetProjection(double* elevation) {
    *elevation = Double(u"Hyoko", TSLINKGetCnfFactor(5));
    return Int(u"ToueiFlg", TSLINKGetCnfMode(2) == 1 ? 1 : 0);
}

void FixWriteConditions(int faceIndex, int distanceIndex, int backsight, int scaleFlag, double scale,
                        int projectionFlag, double elevation) {
    Put(u"AngCnt", FormatInt(faceIndex));
    Put(u"MsrCnt", FormatInt(distanceIndex));
    Put(u"BackSet", FormatInt(backsight));
    Put(u"SclFlg", FormatInt(scaleFlag));
    // Six decimals are kept, so 0.99991234 is stored as 0.999912.
    Put(u"Scl", Format("%.6f", scale));
    Put(u"ToueiFlg", FormatInt(projectionFlag));
    Put(u"Hyoko", Format("%.3f", elevation));
}

void FixWriteAuto(int tejun, int junban) {
    Put(u"AutoTejun", FormatInt(tejun));
    Put(u"AutoJunban", FormatInt(junban));
}

void FixWriteHangawa(int autoMode, int msgFlag) {
    Put(u"HangawaAutoMode", FormatInt(autoMode));
    Put(u"HangawaMsgFlg", FormatInt(msgFlag));
}

FixFlags FixLoadFlags() {
    FixFlags f;
    f.fs = Double(u"Fs", 0.0);
    f.lockOff = Flag(u"LockOff", 0);
    f.kousiCheck = Flag(u"KousiCheck", 1);
    f.kousiSD = Flag(u"KousiSD", 1);
    return f;
}

// Any value but 1 is written as 0, matching how Flag reads it.
void FixSaveFlags(const FixFlags& f) {
    Put(u"Fs", Format("%.4f", f.fs));
    Put(u"LockOff", f.lockOff == 1 ? u"1" : u"0");
    Put(u"KousiCheck", f.kousiCheck == 1 ? u"1" : u"0");
    Put(u"KousiSD", f.kousiSD == 1 ? u"1" : u"0");
}

void FixNextPoint(int* number, std::u16string* name) {
    std::string t;
    *number = Text(kShared, u"NextNo", &t) ? std::atoi(t.c_str()) : 0;
    WCHAR stored[260] = {};
    // If the number belongs to a stored point, that point's name wins over the saved next name.
    int i = *number > 0 ? JZaSearchNo(*number) : -1;
    if (i >= 0 && JZaGetName(i, stored) == 0) {
        *name = stored;
        return;
    }
    WCHAR text[260] = {};
    *name = GetAppJkn(kShared, u"NextNm", text) == 0 ? std::u16string(text) : std::u16string();
}

void FixAdvanceNextPoint(int number, const std::u16string& name) {
    const int step = GetIntJkn(u"NoMov");
    const int next = GetIntJkn(u"NoCount") != 0 ? number - step : number + step;
    // Outside 1 to 99999 the old proposal stays. Step 5 from number 10 gives 15, or 5 when
    // counting down; from 3 downwards it would give -2, and nothing is written.
    if (next < 1 || next > 99999)
        return;
    WCHAR advanced[260] = {};
    // At most 259 characters are copied, so the zeroed buffer keeps its terminator for
    // JZaMakeName, which works in place.
    std::char_traits<char16_t>::copy(advanced, name.c_str(), std::min<size_t>(name.size(), 259));
    JZaMakeName(advanced);
    SetAppJkn(kShared, u"NextNo", FormatInt(next).c_str());
    SetAppJkn(kShared, u"NextNm", advanced);
}

} // namespace olza::fixobs
