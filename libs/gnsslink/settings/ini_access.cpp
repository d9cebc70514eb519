/*
 * Reads and writes INI entries through jkn, adding integer conversion and turning its results into
 * int codes.
 */
#include "libs/gnsslink/settings/ini_access.h"

#include "libs/prefstore/ini_file.h"

#include <charconv>

namespace olza::gnss {

int IniGetString(std::u16string_view section, std::u16string_view key, std::u16string_view default_text,
                 std::u16string& out, std::u16string_view path) {
    return jkn::IniGetText(section, key, default_text, out, path);
}

int IniGetInt(std::u16string_view section, std::u16string_view key, int default_value, int& out,
              std::u16string_view path) {
    std::u16string text;
    if (jkn::IniGetText(section, key, u"", text, path) == 0) {
        out = default_value;
        return 0;
    }
    std::string ascii;
    for (char16_t c : text)
        ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    size_t start = ascii.find_first_not_of(' ');
    int value = 0;
    // from_chars takes no leading '+', so it is stepped over; " +42x" gives 42. Text without a
    // number, or one too large for int, leaves 0 rather than default_value.
    if (start != std::string::npos)
        std::from_chars(ascii.data() + start + (ascii[start] == '+'), ascii.data() + ascii.size(), value);
    out = value;
    return 1;
}

// Both 1 and 0 mean the entry was written: 1 when it replaced a value or went before a blank line,
// 0 when it went before the next section or was appended. Failure is -1, so the result cannot be
// tested as a bool.
int IniSetString(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                 std::u16string_view path) {
    switch (jkn::IniPutEntry(section, key, value, path)) {
    case jkn::IniPut::replaced:
    case jkn::IniPut::before_blank:
        return 1;
    case jkn::IniPut::before_next_section:
    case jkn::IniPut::appended:
        return 0;
    case jkn::IniPut::failed:
        break;
    }
    return -1;
}

int IniSetInt(std::u16string_view section, std::u16string_view key, int value, std::u16string_view path) {
    std::string text = std::to_string(value);
    return IniSetString(section, key, std::u16string(text.begin(), text.end()), path);
}

} // namespace olza::gnss
