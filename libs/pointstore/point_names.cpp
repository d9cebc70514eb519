/*
 * Pads point names, splits them into prefix and trailing number, and uses that split both to store
 * the number in the registry under its prefix and to step a name to the next one. Both users go
 * through split_name, so they agree on where the number begins.
 */
#include "libs/pointstore/point_names.h"

#include "libs/pointstore/records.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/files/registry.h"

#include <algorithm>

namespace olza::pointstore {
namespace {

std::u16string_view trim_right(std::u16string_view s) {
    while (!s.empty() && s.back() == u' ')
        s.remove_suffix(1);
    return s;
}

bool number_char(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u' ';
}

} // namespace

// A null name gives 16 blanks.
std::u16string padded_name(const WCHAR* name) {
    std::u16string text;
    if (name)
        for (size_t i = 0; i < static_cast<size_t>(kNameChars) && name[i]; ++i)
            text += name[i];
    text.resize(kNameChars, u' ');
    return text;
}

NameSplit split_name(std::u16string_view name) {
    size_t start = name.size();
    // Scans back to the last character that is neither digit nor blank, so "B2-15" splits into
    // "B2-" and "15".
    while (start > 0 && number_char(name[start - 1]))
        --start;
    NameSplit split;
    split.prefix = std::u16string(name.substr(0, start));
    split.number = std::u16string(name.substr(start));
    split.has_number = split.number.find_first_not_of(u' ') != std::u16string::npos;
    return split;
}

void record_branch_number(std::u16string_view padded) {
    NameSplit split = split_name(padded);
    // An empty prefix would address the key's default value instead of a named one.
    if (!split.has_number || split.prefix.empty())
        return;
    WCHAR joken[MAX_PATH] = {};
    GetJknKey(2, joken);
    std::u16string path = std::u16string(joken) + u"\\EdaNo";
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        DWORD disposition = 0;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
            return;
    }
    std::u16string data(trim_right(split.number));
    // The byte count includes the terminating NUL, so "12" is written as 6 bytes.
    RegSetValueEx(key, split.prefix.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                  static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

int make_next_name(WCHAR* name) {
    if (!name)
        return -1;
    // Without the trim, the padding would count towards the width: "A7" padded to 16 would give a
    // 15-digit number.
    std::u16string text(trim_right(std::u16string_view(name)));
    NameSplit split = split_name(text);
    if (!split.has_number)
        return -1;
    double value = _wtof(split.number.c_str());
    int width = static_cast<int>(split.number.size());
    int step = GetIntJkn(u"NoMov");
    if (step == 0)
        step = 1;
    value = GetIntJkn(u"NoCount") != 0 ? value - step : value + step;
    // The old width is kept with leading zeros, so "A007" becomes "A008", while "A99" grows to
    // "A100". Counting down below zero drops the number and leaves the prefix alone.
    std::u16string number = value < 0 ? std::u16string() : olza::format(u"%0*.0f", width, value);
    std::u16string made = olza::format(u"%s%s", split.prefix.c_str(), number.c_str());
    if (made.size() > static_cast<size_t>(kNameChars))
        made.resize(kNameChars);
    // Written over the input, so the buffer needs room for 16 characters and the NUL; the -1
    // returns leave it untouched.
    std::copy(made.begin(), made.end(), name);
    name[made.size()] = u'\0';
    return 0;
}

} // namespace olza::pointstore
