/*
 * Keeps settings as text in the application's key store, under the program's own number or the
 * shared one. Numbers are formatted on writing and parsed again on reading, with a fallback where
 * a key is missing. Nothing is cached here, so a read goes to the store and a write takes effect
 * at once for the next reader.
 */
#include "programs/profobs/settings.h"

#include "common/records/prof_records.h"

#include "libs/prefstore/prefstore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace olza::profobs {

namespace {

constexpr int kOwn = records::kProfProgram;
constexpr int kShared = 99999;

std::u16string Widen(const std::string& t) {
    return std::u16string(t.begin(), t.end());
}

std::u16string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Widen(buffer);
}

// False leaves *out untouched. A key stored with an empty text still counts as read, which
// ProfReadDefTp relies on to tell "no value" from "missing".
bool Read(int program, const char16_t* key, std::u16string* out) {
    WCHAR text[260] = {};
    if (GetAppJkn(program, key, text) != 0)
        return false;
    *out = text;
    return true;
}

// Characters outside ASCII become '?', where atoi and strtod stop: a number typed in full-width
// digits reads as 0.
std::string Narrow(const std::u16string& t) {
    std::string out;
    for (char16_t c : t)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// The fallback stands in only for a missing key; a stored text that is no number gives 0.
int ReadInt(const char16_t* key, int missing) {
    std::u16string t;
    return Read(kOwn, key, &t) ? std::atoi(Narrow(t).c_str()) : missing;
}

void WriteInt(const char16_t* key, int v) {
    SetAppJkn(kOwn, key, Widen(std::to_string(v)).c_str());
}

constexpr const char16_t* kHistory[5] = {u"Fs0", u"Fs1", u"Fs2", u"Fs3", u"Fs4"};

} // namespace

double ProfReadTargetHeight() {
    std::u16string t;
    return Read(kShared, u"Fs", &t) ? std::strtod(Narrow(t).c_str(), nullptr) : 0.0;
}

void ProfWriteTargetHeight(double value) {
    SetAppJkn(kShared, u"Fs", Format("%.3f", value).c_str());
}

std::vector<std::u16string> ProfReadHeightHistory() {
    std::vector<std::u16string> items;
    for (const char16_t* key : kHistory) {
        std::u16string t;
        // Missing and empty slots are skipped, so an item's position need not match its key
        // number.
        if (Read(kShared, key, &t) && !t.empty())
            items.push_back(t);
    }
    return items;
}

void ProfWriteHeightHistory(const std::vector<std::u16string>& items) {
    // One item a key, at most five; further items are dropped.
    for (size_t i = 0; i < items.size() && i < 5; ++i)
        SetAppJkn(kShared, kHistory[i], items[i].c_str());
}

void ProfWriteDefTp(const std::u16string& name, double added) {
    SetAppJkn(kOwn, u"DefTpNam", name.c_str());
    // The formatted temporary lives until the call returns, so its c_str() stays valid here.
    SetAppJkn(kOwn, u"DefTpTui", records::ProfHasValue(added) ? Format("%.4lf", added).c_str() : u"");
}

int ProfReadDefTp(std::u16string* name, double* added) {
    std::u16string n, d;
    // Both keys are read before either output is set, so on -1 the caller's values are unchanged.
    if (!Read(kOwn, u"DefTpNam", &n) || !Read(kOwn, u"DefTpTui", &d))
        return -1;
    *name = n;
    *added = d.empty() ? records::kProfNoValue : std::strtod(Narrow(d).c_str(), nullptr);
    return 0;
}

void ProfReadFigScale(int* vertical, int* horizontal) {
    *vertical = ReadInt(u"KakTate", 0);
    *horizontal = ReadInt(u"KakYoko", 0);
    // One zero discards the other value too: 5 and 0 read as 1 and 1, never as a mixed pair.
    if (*vertical == 0 || *horizontal == 0)
        *vertical = *horizontal = 1;
}

void ProfWriteFigScale(int vertical, int horizontal) {
    WriteInt(u"KakTate", vertical);
    WriteInt(u"KakYoko", horizontal);
}

int ProfReadLimit(bool loop) {
    return loop ? ReadInt(u"LimitKan", 40) : ReadInt(u"LimitHei", 50);
}

void ProfWriteLimits(int limitLoop, int limitKnown) {
    WriteInt(u"LimitKan", limitLoop);
    WriteInt(u"LimitHei", limitKnown);
}

int ProfReadKakuDsp() {
    return ReadInt(u"KakuDsp", 0);
}

void ProfWriteKakuDsp(int on) {
    WriteInt(u"KakuDsp", on);
}

} // namespace olza::profobs
