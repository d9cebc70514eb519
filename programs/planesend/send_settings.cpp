/*
 * Keeps the send program's choices in one shared set and writes the lasting ones through to the
 * preference store. SetProgramContext has to run before LoadSendSettings, because the program
 * number decides which key is read and how the stored index becomes a kind. Kind, device, format
 * and memo are stored; file name, station mode, range and type filter live only in memory.
 */
#include "programs/planesend/send_settings.h"

#include "programs/planesend/send_kinds.h"

#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <string>

namespace olza::planesend {

namespace {

constexpr int kSharedKeys = 33; // device, format and remarks are kept under program 33

struct SendSettings {
    int programNo = 33;
    std::u16string title;
    int kind = 0;
    int device = 0;
    int format = 0;
    int memo = 0;
    std::u16string fileName;
    int stationMode = 0;
    int partial = 0, low = 0, high = 0;
    int typeFilter = 0, typeIndex = 0;
};

// Created on first use, so the defaults hold until a context is set and the settings are loaded.
SendSettings& settings() {
    static SendSettings s;
    return s;
}

// A missing or unreadable value reads as 0.
int read_number(int programNo, const char16_t* key) {
    WCHAR text[260] = {};
    if (GetAppJkn(programNo, key, text) != 0)
        return 0;
    // Reads leading digits only, so "12a" gives 12 and "-1" gives 0. The limit stops the loop at
    // six significant digits, well before an int could overflow.
    int v = 0;
    for (const WCHAR* p = text; *p >= u'0' && *p <= u'9' && v < 100000; ++p)
        v = v * 10 + (*p - u'0');
    return v;
}

void write_number(int programNo, const char16_t* key, int v) {
    const std::string digits = std::to_string(v);
    const std::u16string text(digits.begin(), digits.end());
    SetAppJkn(programNo, key, text.c_str());
}

// The capacity includes the terminator, so the caller's buffer must hold that many characters;
// longer text is cut.
void copy_out(WCHAR* out, const std::u16string& text, size_t capacity) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, out);
    out[n] = 0;
}

// A null pointer becomes an empty text.
std::u16string limited(const WCHAR* text, size_t capacity) {
    std::u16string s = text != nullptr ? text : u"";
    if (s.size() > capacity - 1)
        s.resize(capacity - 1);
    return s;
}

} // namespace

void SetProgramContext(int programNo, const WCHAR* title) {
    settings().programNo = programNo;
    settings().title = limited(title, 20);
}

void GetProgramTitle(WCHAR* out) {
    copy_out(out, settings().title, 20);
}

int GetProgramNo() {
    return settings().programNo;
}

int IsProgram353() {
    return settings().programNo == 353 ? 1 : 0;
}

int IsProgram361() {
    return settings().programNo == 361 ? 1 : 0;
}

void LoadSendSettings() {
    SendSettings& s = settings();
    // The stored index counts within the program. For program 353 a stored 2 becomes kind 10,
    // while 3 is out of range and falls back to kind 8.
    const int offset = SendKindOffset(s.programNo);
    int index = read_number(s.programNo, u"SendData");
    if (index >= SendKindCountOf(s.programNo))
        index = 0; // a stored index the program does not offer
    s.kind = index + offset;
    s.device = read_number(kSharedKeys, u"SendMachn") != 0 ? 1 : 0;
    s.format = read_number(kSharedKeys, u"SendFormat") != 0 ? 1 : 0;
    s.memo = read_number(kSharedKeys, u"SendMemo") != 0 ? 1 : 0;
    // These values are not stored, so each load resets what an earlier selection left behind.
    s.fileName.clear();
    s.stationMode = 0;
    s.partial = s.low = s.high = 0;
    s.typeFilter = s.typeIndex = 0;
}

int GetSendKind() {
    return settings().kind;
}

// Takes the index within the program, whereas GetSendKind returns the overall kind: index 1 under
// program 361 is stored as 1 and read back as 12.
void SetSendKind(int index) {
    write_number(settings().programNo, u"SendData", index);
    settings().kind = index + SendKindOffset(settings().programNo);
}

int GetSendDevice() {
    return settings().device;
}

void SetSendDevice(int v) {
    settings().device = v;
    write_number(kSharedKeys, u"SendMachn", v);
}

int GetSendFormat() {
    return settings().format;
}

void SetSendFormat(int v) {
    settings().format = v;
    write_number(kSharedKeys, u"SendFormat", v);
}

int GetSendMemo() {
    return settings().memo;
}

void SetSendMemo(int v) {
    settings().memo = v;
    write_number(kSharedKeys, u"SendMemo", v);
}

void GetSendFileName(WCHAR* out) {
    copy_out(out, settings().fileName, 260);
}

void SetSendFileName(const WCHAR* name) {
    settings().fileName = limited(name, 260);
}

int GetStationSendMode() {
    return settings().stationMode;
}

void SetStationSendMode(int v) {
    settings().stationMode = v;
}

void GetPartialRange(int* flag, int* low, int* high) {
    const SendSettings& s = settings();
    *flag = s.partial;
    *low = s.low;
    *high = s.high == 0 ? s.low : s.high;
}

// The ends may come in either order; 9 and 4 are kept as 4 to 9.
void SetPartialRange(int flag, int a, int b) {
    settings().partial = flag;
    settings().low = std::min(a, b);
    settings().high = std::max(a, b);
}

int GetTypeFilterOn() {
    return settings().typeFilter;
}

void SetTypeFilterOn(int v) {
    settings().typeFilter = v;
}

int GetTypeFilterIndex() {
    return settings().typeIndex;
}

void SetTypeFilterIndex(int v) {
    settings().typeIndex = v;
}

} // namespace olza::planesend
