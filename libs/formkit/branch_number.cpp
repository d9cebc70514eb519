/*
 * Works out the next point name from a text and the registry. next_branch_name parts the trailing
 * number from the text, looks up the branch stored for the prefix and passes the two joined to
 * increment_name. A number in the text itself only marks where the prefix ends; the stored one is
 * counted up. Nothing is written back here.
 */
#include "libs/formkit/branch_number.h"

#include "libs/formkit/field_text.h"

#include "platform/core/constants.h"
#include "platform/files/registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace olza::formkit {
namespace {

constexpr const WCHAR* k_branch_key = u"Software\\Morvane\\olza\\Data\\Joken\\EdaNo";
constexpr size_t k_name_length = 16;

bool is_tail_char(char16_t ch) {
    return (ch >= u'0' && ch <= u'9') || ch == u' ';
}

} // namespace

NameSplit split_name(std::u16string_view name) {
    size_t start = name.size();
    while (start > 0 && is_tail_char(name[start - 1]))
        --start;
    NameSplit split;
    split.prefix = std::u16string(name.substr(0, start));
    split.tail = std::u16string(name.substr(start));
    split.has_number = !is_blank(split.tail);
    return split;
}

std::u16string increment_name(std::u16string_view name) {
    // Blanks at the end go first, or they would count towards the width of the number.
    std::u16string trimmed = trim_right(name);
    NameSplit split = split_name(trimmed);
    if (!split.has_number)
        return trimmed;
    std::string ascii;
    for (char16_t ch : split.tail)
        ascii.push_back(static_cast<char>(ch));
    double next = std::strtod(ascii.c_str(), nullptr) + 1.0;
    char buffer[64];
    // The tail's length is the minimum width: "007" is three wide and gives "008".
    std::snprintf(buffer, sizeof buffer, "%0*.0f", static_cast<int>(split.tail.size()), next);
    std::u16string result = split.prefix;
    for (const char* p = buffer; *p != 0; ++p)
        result.push_back(static_cast<char16_t>(*p));
    if (result.size() > k_name_length)
        result.resize(k_name_length);
    return result;
}

std::optional<std::u16string> stored_branch(std::u16string_view prefix) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, k_branch_key, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    // A view need not end in a zero, which the registry call needs, so the prefix is copied.
    std::u16string name(prefix);
    WCHAR data[130] = {};
    DWORD size = sizeof data - sizeof(WCHAR); // room for a terminator we add ourselves
    DWORD type = 0;
    LONG rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    // The size comes back in bytes. A full read of 258 bytes is 129 characters, so the terminator
    // lands at most on the last element.
    data[std::min<size_t>(size / sizeof(WCHAR), 129)] = 0;
    return std::u16string(data);
}

std::optional<std::u16string> next_branch_name(std::u16string_view text) {
    std::u16string_view head = text.substr(0, std::min(text.size(), k_name_length));
    if (head.empty())
        return std::nullopt;
    NameSplit split = split_name(head);
    // "A-12" with "15" stored for "A-" becomes "A-15" and then "A-16".
    std::u16string prefix = split.has_number ? split.prefix : std::u16string(head);
    std::optional<std::u16string> branch = stored_branch(prefix);
    if (!branch)
        return std::nullopt;
    return increment_name(prefix + *branch);
}

} // namespace olza::formkit
