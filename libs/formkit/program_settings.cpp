/*
 * Reads a setting as text and turns it into a number. The fallback stands in only when the lookup
 * fails, so text that is present but holds no number gives 0.
 */
#include "libs/formkit/program_settings.h"

#include "libs/prefstore/prefstore.h"

#include <cstdlib>
#include <string>

namespace olza::formkit {

namespace {

// The digits are plain ASCII; anything else cannot be part of a number.
bool Text(int programNo, const char16_t* key, std::string* out) {
    WCHAR text[260] = {};
    if (GetAppJkn(programNo, key, text) != 0)
        return false;
    // A non-ASCII character becomes '?', which ends the number: "12" followed by one reads as 12.
    for (const WCHAR* p = text; *p; ++p)
        out->push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return true;
}

} // namespace

double SettingDouble(int programNo, const char16_t* key, double fallback) {
    std::string text;
    return Text(programNo, key, &text) ? std::strtod(text.c_str(), nullptr) : fallback;
}

int SettingInt(int programNo, const char16_t* key, int fallback) {
    std::string text;
    return Text(programNo, key, &text) ? std::atoi(text.c_str()) : fallback;
}

} // namespace olza::formkit
