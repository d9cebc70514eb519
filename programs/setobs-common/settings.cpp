/*
 * Moves the settings between the context and the preference store as decimal text. LoadSettings
 * fills the context from the store, the instrument's configuration and fixed defaults, then resets
 * the values that belong to one run; SaveSettings writes back the part that is kept. Both choose
 * the keys by programNo and control(), so the two functions have to change together.
 */
#include "programs/setobs-common/settings.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace olza::setobs {

namespace {

// The value of a key when the store has it.
bool Text(int program, const char16_t* key, std::string* out) {
    // The buffer starts zeroed, so the loop below finds an end. A nonzero return counts as a
    // missing key and leaves out untouched.
    WCHAR text[261] = {};
    if (GetAppJkn(program, key, text) != 0)
        return false;
    out->clear();
    // Characters outside ASCII become '?', where the number parsers stop: a stored 12 followed by
    // a full-width digit reads as 12.
    for (const WCHAR* p = text; *p != 0; ++p)
        out->push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return true;
}

// The default serves only a missing key; a stored text without leading digits gives 0.
int Integer(int program, const char16_t* key, int missing) {
    std::string s;
    return Text(program, key, &s) ? static_cast<int>(std::strtol(s.c_str(), nullptr, 10)) : missing;
}

// Only the number 1 means true, so a stored 2 gives false even where the default is true.
bool Flag(int program, const char16_t* key, bool missing) {
    std::string s;
    return Text(program, key, &s) ? std::strtol(s.c_str(), nullptr, 10) == 1 : missing;
}

// The format must suit the type of value, since it passes through variable arguments unchecked;
// hence the cast to long beside %ld in SaveSettings.
void Put(int program, const char16_t* key, const char* format, auto value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::u16string text(buffer, buffer + std::char_traits<char>::length(buffer));
    SetAppJkn(program, key, text.c_str());
}

} // namespace

void LoadSettings(Context& c) {
    const int p = c.programNo;
    Settings& s = c.settings;
    StationMemos& m = c.memos;
    std::string text;
    m.scale = Text(p, u"Scl", &text) ? std::strtod(text.c_str(), nullptr) : TSLINKGetCnfFactor(4);
    s.targetHeight = Text(kSharedKeys, u"Fs", &text) ? std::strtod(text.c_str(), nullptr) : 0;
    s.lockOff = Flag(p, u"LockOff", false);
    s.autoName = Flag(kSharedKeys, u"AutoName", true);
    s.nextSijun = c.control() ? Integer(p, u"NextSijun", 0) : 0;
    s.nextKikai = c.control() ? 0 : Integer(p, u"NextKikai", 0);
    s.nextKousi = c.control() ? 0 : Integer(p, u"NextKousi", 0);
    s.sflgKousi = c.control() ? false : Flag(p, u"SflgKousi", false);
    m.weather = static_cast<uint8_t>(GetIntJkn(u"Tenko"));
    m.wind = static_cast<uint8_t>(GetIntJkn(u"Kaze"));
    s.verticalZeroMode = TSLINKGetCnfMode(10);
    m.elevation = TSLINKGetCnfFactor(5);
    m.temperature = TSLINKGetCnfFactor(0);
    m.pressure = TSLINKGetCnfFactor(1);
    m.ppm = TSLINKGetCnfFactor(3);

    c.signClass = c.materialClass = 0;
    c.remark.clear();
    c.currentSetPair = 0;
    c.sequence = 0;
    c.currentStation = 0;
    m.carried = 0;
    c.reobservation = false;
    m.instrumentHeight = 0;
    m.accuracyIndex = 0;
    c.pointDistance = true;
}

void SaveSettings(const Context& c) {
    const int p = c.programNo;
    const Settings& s = c.settings;
    Put(p, u"Scl", "%.6f", c.memos.scale);
    Put(kSharedKeys, u"Fs", "%.3f", s.targetHeight);
    Put(p, u"LockOff", "%d", s.lockOff ? 1 : 0);
    Put(kSharedKeys, u"AutoName", "%d", s.autoName ? 1 : 0);
    // Same split as in LoadSettings, which sets the other kind's values to zero or false. Writing
    // them here would put those zeros over stored memos.
    if (c.control()) {
        Put(p, u"NextSijun", "%ld", static_cast<long>(s.nextSijun));
    } else {
        Put(p, u"NextKikai", "%d", s.nextKikai);
        Put(p, u"NextKousi", "%d", s.nextKousi);
        Put(p, u"SflgKousi", "%d", s.sflgKousi ? 1 : 0);
    }
}

} // namespace olza::setobs
