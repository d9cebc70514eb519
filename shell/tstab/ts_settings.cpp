#include "shell/tstab/ts_settings.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

#include "platform/files/registry.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace olza::tstab {
namespace {

constexpr int kSharedProgram = 99999;
constexpr int kMaxPointNumber = 99999;
constexpr int kMaxCount = 99;

std::u16string key_path(const char16_t* sub) {
    WCHAR path[MAX_PATH] = {};
    GetJknKey(3, path);
    return std::u16string(path) + sub;
}

// Opens the key, creating it when missing; null when neither works.
HKEY open_for_write(const char16_t* sub) {
    HKEY key = nullptr;
    const std::u16string path = key_path(sub);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) == ERROR_SUCCESS)
        return key;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

int clamp_count(DWORD raw) {
    const int value = static_cast<int>(raw);
    return value < 0 || value > kMaxCount ? kMaxCount : value;
}

double read_text_double(HKEY key, const char16_t* name) {
    WCHAR text[64] = {};
    DWORD size = sizeof text - sizeof(WCHAR);
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return 0.0;
    std::string narrow;
    for (const WCHAR* c = text; *c != 0 && *c < 128; ++c)
        narrow.push_back(static_cast<char>(*c));
    return std::strtod(narrow.c_str(), nullptr);
}

void write_text_double(HKEY key, const char16_t* name, double value) {
    char narrow[64];
    std::snprintf(narrow, sizeof narrow, "%12.3f", value);
    std::u16string text(narrow, narrow + std::char_traits<char>::length(narrow));
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

std::u16string shared_text(const char16_t* name, bool* found) {
    WCHAR text[MAX_PATH] = {};
    *found = GetAppJkn(kSharedProgram, name, text) == 0;
    return std::u16string(text);
}

std::u16string ascii(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

DWORD ReadTsDword(const char16_t* sub, const char16_t* name, DWORD fallback) {
    HKEY key = nullptr;
    const std::u16string path = key_path(sub);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        value = fallback;
    RegCloseKey(key);
    return value;
}

void WriteTsDword(const char16_t* sub, const char16_t* name, DWORD value) {
    HKEY key = open_for_write(sub);
    if (key == nullptr)
        return;
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    BackupJkn(3);
}

int GetAveCount() {
    return clamp_count(ReadTsDword(kTsKey, u"Ave", 0));
}
void SetAveCount(int count) {
    WriteTsDword(kTsKey, u"Ave", static_cast<DWORD>(count));
}
int GetFncAveCount() {
    return clamp_count(ReadTsDword(kFncKey, u"Ave", 0));
}
void SetFncAveCount(int count) {
    WriteTsDword(kFncKey, u"Ave", static_cast<DWORD>(count));
}
int GetDistKind() {
    return ReadTsDword(kTsKey, u"Typ", 0) != 0 ? 1 : 0;
}
void SetDistKind(int kind) {
    WriteTsDword(kTsKey, u"Typ", static_cast<DWORD>(kind));
}
int GetProtocol() {
    return std::min<DWORD>(ReadTsDword(kTsKey, u"Protcal", 0), 2);
}
void SetProtocol(int protocol) {
    WriteTsDword(kTsKey, u"Protcal", static_cast<DWORD>(protocol));
}
int GetComSpeed() {
    return static_cast<int>(ReadTsDword(kTsKey, u"Bps", 9600));
}
void SetComSpeed(int bps) {
    WriteTsDword(kTsKey, u"Bps", static_cast<DWORD>(bps));
}

void GetStation(StationRecord* station) {
    *station = StationRecord{};
    HKEY key = nullptr;
    const std::u16string path = key_path(kTsKey);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return;
    station->x = read_text_double(key, u"InstX");
    station->y = read_text_double(key, u"InstY");
    station->z = read_text_double(key, u"InstZ");
    station->height = read_text_double(key, u"InstH");
    RegCloseKey(key);
}

void SetStation(const StationRecord& station) {
    HKEY key = open_for_write(kTsKey);
    if (key == nullptr)
        return;
    write_text_double(key, u"InstX", station.x);
    write_text_double(key, u"InstY", station.y);
    write_text_double(key, u"InstZ", station.z);
    write_text_double(key, u"InstH", station.height);
    RegCloseKey(key);
    BackupJkn(3);
}

void GetNextPoint(int* number, std::u16string* name) {
    *number = 1;
    name->clear();
    bool found = false;
    const std::u16string no = shared_text(u"NextNo", &found);
    if (found) {
        std::string narrow;
        for (char16_t c : no)
            narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
        *number = std::atoi(narrow.c_str());
    }
    std::u16string stored = shared_text(u"NextNm", &found);
    if (found)
        *name = stored;
    if (GetIntJkn(u"InpHoho") != 0) {
        const int record = JZaSearchName(name->c_str());
        if (record < 0)
            *number = JZaNewNo();
        else
            JZaGetNo(record, number);
        return;
    }
    if (const int record = JZaSearchNo(*number); record >= 0) {
        WCHAR listed[17] = {};
        if (JZaGetName(record, listed) == 0) {
            std::u16string text(listed);
            text.erase(text.find_last_not_of(u' ') + 1);
            *name = text;
        }
    }
}

void SetNextPoint(int number, const std::u16string& name) {
    SetAppJkn(kSharedProgram, u"NextNo", ascii(std::to_string(number).c_str()).c_str());
    SetAppJkn(kSharedProgram, u"NextNm", name.c_str());
}

void AdvanceNextPoint(int* number, std::u16string* name) {
    const int step = GetIntJkn(u"NoMov");
    const long next =
        GetIntJkn(u"NoCount") != 0 ? static_cast<long>(*number) - step : static_cast<long>(*number) + step;
    *number = static_cast<int>(std::clamp<long>(next, 1, kMaxPointNumber));
    WCHAR text[17] = {};
    const size_t n = std::min<size_t>(name->size(), 16);
    std::copy_n(name->begin(), n, text);
    JZaMakeName(text);
    *name = std::u16string(text);
    SetNextPoint(*number, *name);
}

double GetTargetHeight() {
    bool found = false;
    const std::u16string text = shared_text(u"Fs", &found);
    if (!found)
        return 0.0;
    std::string narrow;
    for (char16_t c : text)
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    return std::strtod(narrow.c_str(), nullptr);
}

void SetTargetHeight(double metres) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", metres);
    SetAppJkn(kSharedProgram, u"Fs", ascii(text).c_str());
}

double Round3(double value, int decimals) {
    Calc_marrtn(static_cast<int16_t>(decimals), 1, &value);
    return value;
}

} // namespace olza::tstab
