/*
 * Keeps the program's settings as text under a program number and a key, read through typed
 * helpers that fall back to a default when a key cannot be read. LoadSettings also takes
 * instrument factors and common integers, which SaveSettings does not write back. The set-end
 * condition and the prism constants have their own load and save pairs on the same helpers.
 * DefaultPoint proposes the next number and name of a point type, and AdvanceDefaultPoint moves
 * that proposal on from a given point.
 */
#include "programs/planeobs/settings.h"

#include "programs/planeobs/display_frame.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace olza::planeobs {

namespace {

constexpr int kShared = 99999;

std::u16string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

std::u16string FormatInt(int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// Each code unit from 0x80 up becomes '?', where strtod and atoi stop, so a full-width digit ends
// the number.
std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text; ++text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

// The text of a key, or nullopt-like empty result with false.
bool Text(int program, const char16_t* key, std::string* out) {
    // On failure *out keeps what it held, so callers test the result before using the text.
    WCHAR buffer[260] = {};
    if (GetAppJkn(program, key, buffer) != 0)
        return false;
    *out = Narrow(buffer);
    return true;
}

// The fallback covers only a key that cannot be read; a text that is present but not numeric gives
// 0.
double Double(int program, const char16_t* key, double fallback) {
    std::string t;
    return Text(program, key, &t) ? std::strtod(t.c_str(), nullptr) : fallback;
}

int Int(int program, const char16_t* key, int fallback) {
    std::string t;
    return Text(program, key, &t) ? std::atoi(t.c_str()) : fallback;
}

void Put(int program, const char16_t* key, const std::u16string& text) {
    SetAppJkn(program, key, text.c_str());
}

// Works for one digit only, 0 to 9: "SttNo" with 2 gives "SttNo2".
std::u16string Indexed(const char16_t* stem, int i) {
    return std::u16string(stem) + static_cast<char16_t>(u'0' + i);
}

} // namespace

int CommonInt(const char16_t* name) {
    return GetIntJkn(name);
}

Settings LoadSettings() {
    Settings s;
    s.elevation = TSLINKGetCnfFactor(5);
    s.temperature = TSLINKGetCnfFactor(0);
    s.pressure = TSLINKGetCnfFactor(1);
    s.ppm = TSLINKGetCnfFactor(3);
    // A stored scale wins over the instrument's factor 4, which counts only while the key cannot
    // be read.
    s.scale = Double(kSettingsProgram, u"Scl", TSLINKGetCnfFactor(4));
    s.targetHeight = Double(kShared, u"Fs", 0);
    s.type = Int(kSettingsProgram, u"Type", 0);
    s.nextKikai = Int(kSettingsProgram, u"NextKikai", 0);
    s.nextKousi = Int(kSettingsProgram, u"NextKousi", 0);
    std::string t;
    s.sflgKousi = Text(kSettingsProgram, u"SflgKousi", &t) && t == "1";
    s.lockOff = Text(kSettingsProgram, u"LockOff", &t) && t == "1";
    s.verticalZeroMode = TSLINKGetCnfMode(10);
    s.tenko = GetIntJkn(u"Tenko");
    s.kaze = GetIntJkn(u"Kaze");
    s.sijunKyoriChk = Int(kSettingsProgram, u"SijunKyoriChk", 0) != 0;
    return s;
}

void SaveSettings(const Settings& s) {
    Put(kSettingsProgram, u"Scl", Format("%.6f", s.scale));
    Put(kShared, u"Fs", Format("%.3f", s.targetHeight));
    Put(kSettingsProgram, u"Type", FormatInt(s.type));
    Put(kSettingsProgram, u"NextKikai", FormatInt(s.nextKikai));
    Put(kSettingsProgram, u"NextKousi", FormatInt(s.nextKousi));
    Put(kSettingsProgram, u"SflgKousi", s.sflgKousi ? u"1" : u"0");
    Put(kSettingsProgram, u"LockOff", s.lockOff ? u"1" : u"0");
    Put(kSettingsProgram, u"SijunKyoriChk", FormatInt(s.sijunKyoriChk ? 1 : 0));
}

SetEndCondition LoadSetEndCondition() {
    SetEndCondition c;
    c.joken = Int(kSettingsProgram, u"TuiEndJoken", 1);
    std::string t;
    // The key holds the integer made by EncodeStartAngle, not ddd.mmss; if it cannot be read, the
    // struct's default stays.
    if (Text(kSettingsProgram, u"TuiEndHa2l", &t))
        c.ha2l = DecodeStartAngle(std::atoi(t.c_str()));
    if (Text(kSettingsProgram, u"TuiEndHa3r", &t))
        c.ha3r = DecodeStartAngle(std::atoi(t.c_str()));
    return c;
}

void SaveSetEndCondition(const SetEndCondition& c) {
    Put(kSettingsProgram, u"TuiEndJoken", FormatInt(c.joken));
    Put(kSettingsProgram, u"TuiEndHa2l", FormatInt(EncodeStartAngle(c.ha2l)));
    Put(kSettingsProgram, u"TuiEndHa3r", FormatInt(EncodeStartAngle(c.ha3r)));
}

bool PrismPerType() {
    return Int(kSettingsProgram, u"PjosuFlg", 0) != 0;
}

void SavePrismPerType(bool on) {
    Put(kSettingsProgram, u"PjosuFlg", FormatInt(on ? 1 : 0));
}

int PrismConstantOf(int slot) {
    if (slot < 0 || slot > 4)
        return 0;
    return Int(kSettingsProgram, (u"Type" + FormatInt(slot) + u"Pjosu").c_str(), 0);
}

void SavePrismConstant(int slot, int mm) {
    if (slot >= 0 && slot <= 4)
        Put(kSettingsProgram, (u"Type" + FormatInt(slot) + u"Pjosu").c_str(), FormatInt(mm));
}

void DefaultPoint(int type, int* number, std::u16string* name) {
    WCHAR text[260] = {};
    GetStrJkn(Indexed(u"SttNm", type).c_str(), text);
    // With InpHoho set the name leads: the remembered name is looked up in the coordinate list for
    // its number, and JZaNewNo supplies one if the name or its number is not found.
    if (GetIntJkn(u"InpHoho") != 0) {
        *name = text;
        int index = JZaSearchName(text);
        *number = 0;
        if (index < 0 || JZaGetNo(index, number) != 0)
            *number = JZaNewNo();
        return;
    }
    *number = GetIntJkn(Indexed(u"SttNo", type).c_str());
    name->clear();
    // Here the number leads, and a name in the coordinate list goes before the remembered one. A
    // number of 0 or less leaves the name empty.
    if (*number > 0) {
        int index = JZaSearchNo(*number);
        WCHAR stored[260] = {};
        if (index >= 0 && JZaGetName(index, stored) == 0)
            *name = stored;
        else
            *name = text;
    }
}

void AdvanceDefaultPoint(int type, int number, const std::u16string& name) {
    int step = GetIntJkn(u"NoMov");
    if (step == 0)
        step = 1;
    int next = GetIntJkn(u"NoCount") != 0 ? number - step : number + step;
    // A step out of 1..99999 is not taken: 99995 with a step of 10 would give 100005, so the
    // number stays 99995.
    if (next < 1 || next > 99999)
        next = number;
    WCHAR advanced[260] = {};
    // Copying at most 259 characters leaves the last element of the zeroed buffer as terminator.
    std::char_traits<char16_t>::copy(advanced, name.c_str(), std::min<size_t>(name.size(), 259));
    JZaMakeName(advanced);
    SetIntJkn(Indexed(u"SttNo", type).c_str(), next);
    SetStrJkn(Indexed(u"SttNm", type).c_str(), advanced);
}

} // namespace olza::planeobs
