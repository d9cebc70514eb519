// String functions, case mapping and comparison on UTF-16 units.

#include "platform/core/text.h"

#include "platform/core/codepage.h"
#include "platform/core/errors.h"

#include <algorithm>

// Walks zero-terminated UTF-16 text one unit at a time to measure, copy, search, compare and
// change case; the copying calls trust the caller for the room in dst. The wcscmp family shares
// one comparison loop and orders by code unit, while lstrcmpW and lstrcmpiW go through
// CompareString, which orders by code point. Case-blind wide comparison folds both sides with
// towlower, so a change to that mapping also changes which texts count as equal. The narrow
// comparisons work on bytes and follow double-byte characters as they go. The searches on writable
// text call the const versions and cast the result back.
size_t wcslen(const char16_t* s) {
    const char16_t* p = s;
    while (*p)
        ++p;
    return static_cast<size_t>(p - s);
}

char16_t* wcscpy(char16_t* dst, const char16_t* src) {
    char16_t* d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

char16_t* wcsncpy(char16_t* dst, const char16_t* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}

char16_t* wcscat(char16_t* dst, const char16_t* src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

char16_t* wcsncat(char16_t* dst, const char16_t* src, size_t n) {
    char16_t* d = dst + wcslen(dst);
    for (size_t i = 0; i < n && src[i]; ++i)
        *d++ = src[i];
    *d = 0;
    return dst;
}

namespace {

// The terminator takes part in the comparison like any other unit, so a shorter text sorts first:
// "ab" against "abc" meets 0 against 'c' and gives -1. Stopping at a shared 0 keeps the loop
// inside both texts when n is SIZE_MAX.
template <typename Fold>
int compare_n(const char16_t* a, const char16_t* b, size_t n, Fold fold) {
    for (size_t i = 0; i < n; ++i) {
        char16_t x = fold(a[i]);
        char16_t y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

char16_t same(char16_t c) {
    return c;
}
char16_t lower(char16_t c) {
    return towlower(c);
}

} // namespace

int wcscmp(const char16_t* a, const char16_t* b) {
    return compare_n(a, b, SIZE_MAX, same);
}
int wcsncmp(const char16_t* a, const char16_t* b, size_t n) {
    return compare_n(a, b, n, same);
}
int _wcsicmp(const char16_t* a, const char16_t* b) {
    return compare_n(a, b, SIZE_MAX, lower);
}
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n) {
    return compare_n(a, b, n, lower);
}

// The match is tested before the end, so searching for 0 returns the terminator's position, not
// null.
const char16_t* wcschr(const char16_t* s, char16_t c) {
    for (;; ++s) {
        if (*s == c)
            return s;
        if (*s == 0)
            return nullptr;
    }
}
char16_t* wcschr(char16_t* s, char16_t c) {
    return const_cast<char16_t*>(wcschr(const_cast<const char16_t*>(s), c));
}

const char16_t* wcsrchr(const char16_t* s, char16_t c) {
    const char16_t* found = nullptr;
    // As in wcschr, the match is tested before the end, so c == 0 finds the terminator.
    for (;; ++s) {
        if (*s == c)
            found = s;
        if (*s == 0)
            return found;
    }
}
char16_t* wcsrchr(char16_t* s, char16_t c) {
    return const_cast<char16_t*>(wcsrchr(const_cast<const char16_t*>(s), c));
}

const char16_t* wcsstr(const char16_t* s, const char16_t* find) {
    size_t n = wcslen(find);
    if (n == 0)
        return s;
    // wcsncmp stops at the first difference, so a match attempted near the end of s does not read
    // beyond its terminator.
    for (; *s; ++s)
        if (*s == *find && wcsncmp(s, find, n) == 0)
            return s;
    return nullptr;
}
char16_t* wcsstr(char16_t* s, const char16_t* find) {
    return const_cast<char16_t*>(wcsstr(const_cast<const char16_t*>(s), find));
}

const char16_t* wcspbrk(const char16_t* s, const char16_t* set) {
    for (; *s; ++s)
        if (wcschr(set, *s))
            return s;
    return nullptr;
}
char16_t* wcspbrk(char16_t* s, const char16_t* set) {
    return const_cast<char16_t*>(wcspbrk(const_cast<const char16_t*>(s), set));
}

size_t wcsspn(const char16_t* s, const char16_t* set) {
    size_t n = 0;
    // The test for the end must come first: wcschr finds 0 in any set, so the terminator would
    // count as a member and the scan would run past the text.
    while (s[n] && wcschr(set, s[n]))
        ++n;
    return n;
}

size_t wcscspn(const char16_t* s, const char16_t* set) {
    size_t n = 0;
    while (s[n] && !wcschr(set, s[n]))
        ++n;
    return n;
}

char16_t towupper(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    // In these ranges small letters lie 0x20 above their capitals: 0xE9 becomes 0xC9. The gaps
    // matter: 0xF7 is the division sign, and final sigma 0x3C2 would land on 0x3A2, which is no
    // letter.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return static_cast<char16_t>(c - 0x20);
    // The capital of this letter lies outside Latin-1, so the fixed distance does not apply.
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    // This Cyrillic row is 0x50 away from its capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) // full-width a..z
        return static_cast<char16_t>(c - 0x20);
    return c;
}

char16_t towlower(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    // Mirrors towupper, leaving out the multiplication sign 0xD7 and the empty place 0x3A2. Final
    // sigma does not survive a round trip: 0x3C2 goes up to 0x3A3 and comes down as 0x3C3.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    if (c >= 0xFF21 && c <= 0xFF3A) // full-width A..Z
        return static_cast<char16_t>(c + 0x20);
    return c;
}

char16_t* _wcsupr(char16_t* s) {
    for (char16_t* p = s; *p; ++p)
        *p = towupper(*p);
    return s;
}

char16_t* _wcslwr(char16_t* s) {
    for (char16_t* p = s; *p; ++p)
        *p = towlower(*p);
    return s;
}

int lstrlenW(const char16_t* s) {
    return s ? static_cast<int>(wcslen(s)) : 0;
}

char16_t* lstrcpyW(char16_t* dst, const char16_t* src) {
    if (!dst)
        return nullptr;
    return wcscpy(dst, src ? src : u"");
}

char16_t* lstrcatW(char16_t* dst, const char16_t* src) {
    if (!dst)
        return nullptr;
    return wcscat(dst, src ? src : u"");
}

// Subtracting CSTR_EQUAL turns 1, 2, 3 into -1, 0, 1. Null has to be replaced beforehand, because
// CompareString answers it with 0, which would come out as -2.
int lstrcmpW(const char16_t* a, const char16_t* b) {
    return CompareString(LOCALE_USER_DEFAULT, 0, a ? a : u"", -1, b ? b : u"", -1) - CSTR_EQUAL;
}

int lstrcmpiW(const char16_t* a, const char16_t* b) {
    return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a ? a : u"", -1, b ? b : u"", -1) - CSTR_EQUAL;
}

namespace {

// Byte order; with fold, ASCII letters compare case-blind except as the second byte of a
// double-byte character, where 'A' and 'a' are different kanji or kana.
int compare_cp932(const char* a, const char* b, bool fold) {
    a = a ? a : "";
    b = b ? b : "";
    bool trail = false;
    for (;; ++a, ++b) {
        auto x = static_cast<unsigned char>(*a);
        auto y = static_cast<unsigned char>(*b);
        if (fold && !trail) {
            if (x >= 'A' && x <= 'Z')
                x = static_cast<unsigned char>(x + 0x20);
            if (y >= 'A' && y <= 'Z')
                y = static_cast<unsigned char>(y + 0x20);
        }
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
        // Both bytes are equal here, so testing x alone keeps the two sides in step. A byte just
        // read as a trail is not tested as a lead, since the two ranges overlap.
        trail = !trail && IsDBCSLeadByte(x);
    }
}

} // namespace

int lstrcmpA(const char* a, const char* b) {
    return compare_cp932(a, b, false);
}
int lstrcmpiA(const char* a, const char* b) {
    return compare_cp932(a, b, true);
}

namespace {

// Surrogates stand for code points above U+FFFF, so they sort after U+E000..U+FFFF.
unsigned code_point_order(char16_t c) {
    if (c < 0xD800)
        return c;
    return c >= 0xE000 ? c - 0x800u : c + 0x2000u;
}

} // namespace

int CompareString(LCID, DWORD flags, const char16_t* a, int aLen, const char16_t* b, int bLen) {
    if (!a || !b || aLen < -1 || bLen < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With an explicit length, zeros inside the text are compared as ordinary units and do not end
    // it.
    size_t na = aLen < 0 ? wcslen(a) : static_cast<size_t>(aLen);
    size_t nb = bLen < 0 ? wcslen(b) : static_cast<size_t>(bLen);
    bool fold = (flags & NORM_IGNORECASE) != 0;
    size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i) {
        char16_t x = fold ? towlower(a[i]) : a[i];
        char16_t y = fold ? towlower(b[i]) : b[i];
        if (x != y)
            return code_point_order(x) < code_point_order(y) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    // The common part is equal here, so the shorter text sorts first.
    return na < nb ? CSTR_LESS_THAN : na > nb ? CSTR_GREATER_THAN : CSTR_EQUAL;
}
