/*
 * Builds snapshot file names from the site and a second part, which is the program's point, a time
 * stamp or the user's text. AutomaticFileName picks that part and hands it to UserFileName, where
 * both are cleaned and joined. The naming state is shared by the whole process and guarded by
 * g_lock; the other functions work on their arguments alone.
 */
#include "libs/tslinkT/screens/snapshot_names.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_lock;
AppNaming g_naming;

std::u16string ascii(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

bool forbidden(char16_t c) {
    return c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

} // namespace

// Returns a copy made under the lock, so the caller's number and name belong together even if
// another thread sets new ones.
AppNaming CurrentAppNaming() {
    std::lock_guard lock(g_lock);
    return g_naming;
}

void SetAppNaming(int number, std::u16string_view name) {
    std::lock_guard lock(g_lock);
    g_naming = AppNaming{true, number, std::u16string(name)};
}

void ClearAppNaming() {
    std::lock_guard lock(g_lock);
    // Number and name keep their old values, so readers must check on first.
    g_naming.on = false;
}

std::u16string SafeNamePart(std::u16string_view text) {
    std::u16string out(text);
    std::replace_if(out.begin(), out.end(), forbidden, u'_');
    // Dots inside a name stay, so "a.b" is unchanged while ".." becomes "__". Empty text stays
    // empty.
    if (!out.empty() && out.find_first_not_of(u'.') == std::u16string::npos)
        std::fill(out.begin(), out.end(), u'_');
    return out;
}

std::u16string AutomaticFileName(std::u16string_view site, const AppNaming& naming, const SYSTEMTIME& now) {
    std::u16string tail;
    if (naming.on) {
        tail = naming.number > 0 ? ascii(std::to_string(naming.number).c_str()) : naming.name;
    } else {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04u%02u%02u%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                      now.wHour, now.wMinute, now.wSecond);
        tail = ascii(stamp);
    }
    return UserFileName(site, tail);
}

std::u16string UserFileName(std::u16string_view site, std::u16string_view part) {
    return SafeNamePart(site) + u"_" + SafeNamePart(part) + u".jpg";
}

std::u16string ImageFilePath(std::u16string_view folder, std::u16string_view file) {
    std::u16string path = std::u16string(folder) + u"\\" + std::u16string(file);
    // Searching again after each erase also reduces runs of three or more backslashes to one.
    for (size_t at; (at = path.find(u"\\\\")) != std::u16string::npos;)
        path.erase(at, 1);
    return path;
}

std::u16string MemoFilePath(std::u16string_view saved) {
    const size_t slash = saved.rfind(u'\\');
    const size_t name_at = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string out(saved.substr(0, name_at));
    for (char16_t c : saved.substr(name_at)) {
        if (c == u'_')
            out += u"(memo)";
        out += c;
    }
    return out;
}

std::u16string StepNameTail(std::u16string_view text, int step) {
    std::u16string_view t = text;
    while (!t.empty() && (t.back() == u' ' || t.back() == u'\t'))
        t.remove_suffix(1);
    size_t start = t.size();
    // Blanks count towards the width: "P 09" has the three-character tail " 09", and a step of 1
    // gives "P010".
    while (start > 0 && ((t[start - 1] >= u'0' && t[start - 1] <= u'9') || t[start - 1] == u' '))
        --start;
    const std::u16string_view tail = t.substr(start);
    if (tail.find_first_not_of(u' ') == std::u16string_view::npos)
        return std::u16string(text);
    // A double takes a long row of digits without integer overflow, though it is exact only up to
    // 2^53.
    double n = 0;
    for (char16_t c : tail) {
        if (c >= u'0' && c <= u'9')
            n = n * 10 + (c - u'0');
    }
    n += step;
    std::u16string out(t.substr(0, start));
    if (n >= 0) {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%0*.0f", static_cast<int>(tail.size()), n);
        out += ascii(digits);
    }
    return out.substr(0, 16);
}
