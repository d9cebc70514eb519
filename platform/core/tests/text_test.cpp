// UTF-16 string functions, number parsing, swscanf and comparison.

#include "platform/core/errors.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Checks UTF-16 copying, searching, case mapping, number parsing, scanning and comparison against
// literal results, mostly from tables whose row index is added to the failure message. Where a
// function reports errors through errno or the last-error value, the test resets that value before
// the call, so that an older error cannot be taken for a new one. sign reduces a comparison result
// to -1, 0 or 1 for the wcscmp family, where just the sign matters; the lstrcmp tests compare the
// returned number itself.
int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(Text, CopyAndConcatenate) {
    char16_t buf[16];
    EXPECT_EQ(wcslen(u""), 0u);
    EXPECT_EQ(wcslen(u"測点A"), 3u);
    EXPECT_EQ(wcscpy(buf, u"PT"), buf);
    EXPECT_EQ(std::u16string(wcscat(buf, u"-12")), u"PT-12");
    // The limit of 2 counts the units taken from the source; the terminator is written after them.
    EXPECT_EQ(std::u16string(wcsncat(buf, u"abcdef", 2)), u"PT-12ab");

    // wcsncpy pads with zeros and does not terminate a source that fills n.
    std::fill(std::begin(buf), std::end(buf), u'#');
    wcsncpy(buf, u"ab", 5);
    // The explicit length is needed because the text contains zeros. The sixth unit, still '#',
    // shows that the padding ends at n.
    EXPECT_EQ(std::u16string(buf, 6), std::u16string(u"ab\0\0\0#", 6));
    wcsncpy(buf, u"abcdef", 3);
    // The zero at index 3 comes from the padding of the first call, not from the second one, which
    // writes three units.
    EXPECT_EQ(std::u16string(buf, 4), std::u16string(u"abc\0", 4));
}

TEST(Text, Compare) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        size_t n;
        int cmp, ncmp, icmp, nicmp;
    };
    // The n column applies to ncmp and nicmp: "abc" and "abd" differ in full but are equal over
    // two units. In the "A_" row '_' (0x5F) lies between 'A' (0x41) and 'a' (0x61), so folding to
    // upper case would reverse the result.
    static const Case cases[] = {
        {u"abc", u"abc", 3, 0, 0, 0, 0},
        {u"abc", u"abd", 2, -1, 0, -1, 0},
        {u"ABC", u"abc", 3, -1, -1, 0, 0},
        {u"abc", u"ab", 3, 1, 1, 1, 1},
        {u"", u"a", 1, -1, -1, -1, -1},
        {u"ＡＢＣ", u"ａｂｃ", 3, -1, -1, 0, 0}, // full-width letters fold too
        {u"ΑΒΓ", u"αβγ", 3, -1, -1, 0, 0},
        {u"A_", u"Aa", 2, -1, -1, -1, -1},           // folding goes to lower case: '_' < 'a'
        {u"\xFF21", u"\xD800\xDC00", 1, 1, 1, 1, 1}, // code units, not code points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(sign(wcscmp(c.a, c.b)), c.cmp);
        EXPECT_EQ(sign(wcsncmp(c.a, c.b, c.n)), c.ncmp);
        EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.icmp);
        EXPECT_EQ(sign(_wcsnicmp(c.a, c.b, c.n)), c.nicmp);
    }
}

TEST(Text, Search) {
    // Offsets used below: the backslashes are at 0, 5 and 14, "olzadata" starts at 6, its "data"
    // at 10, and the terminator is at 18.
    const char16_t* s = u"\\Disk\\olzadata\\INP";
    EXPECT_EQ(wcschr(s, u'\\'), s);
    EXPECT_EQ(wcsrchr(s, u'\\'), s + 14);
    EXPECT_EQ(wcschr(s, u'Z'), nullptr);
    EXPECT_EQ(wcschr(s, u'\0'), s + 18); // the terminator is part of the string
    EXPECT_EQ(wcsstr(s, u"data"), s + 10);
    EXPECT_EQ(wcsstr(s, u""), s);
    EXPECT_EQ(wcsstr(s, u"dat\\"), nullptr);
    // The position in the text decides, not the order of the set: 'o' at 6 comes before 'I' at 15.
    EXPECT_EQ(wcspbrk(s, u"oI"), s + 6);
    EXPECT_EQ(wcspbrk(s, u"qQ"), nullptr);
    EXPECT_EQ(wcsspn(u"123.45m", u"0123456789."), 6u);
    EXPECT_EQ(wcscspn(u"PT-12,3", u",-"), 2u);
    // With no unit from the set present, the result is the length of the whole string.
    EXPECT_EQ(wcscspn(u"abc", u","), 3u);

    char16_t buf[] = u"a,b,c";
    char16_t* p = wcsrchr(buf, u',');
    *p = 0; // the non-const overloads return writable pointers
    EXPECT_EQ(std::u16string(buf), u"a,b");
}

TEST(Text, CaseMapping) {
    struct Case {
        char16_t lower, upper;
    };
    // These pairs must map both ways. ÿ (U+00FF) and Ÿ (U+0178) are not a fixed distance apart as
    // the ASCII letters are.
    static const Case cases[] = {
        {u'a', u'A'}, {u'z', u'Z'}, {u'ａ', u'Ａ'}, {u'ｚ', u'Ｚ'}, {u'é', u'É'},
        {u'ÿ', u'Ÿ'}, {u'α', u'Α'}, {u'ω', u'Ω'},   {u'д', u'Д'},   {u'ё', u'Ё'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lower));
        EXPECT_EQ(towupper(c.lower), c.upper);
        EXPECT_EQ(towlower(c.upper), c.lower);
    }
    // '@' and '[' are the neighbours of A to Z. '×' (U+00D7) and '÷' (U+00F7) lie 0x20 apart among
    // letters that do form pairs at that distance, so a plain range rule would wrongly map them.
    for (char16_t same : {u'1', u'@', u'[', u'_', u'測', u'ｱ', u'÷', u'×', u'ß'}) {
        EXPECT_EQ(towupper(same), same);
        EXPECT_EQ(towlower(same), same);
    }
    // Final sigma maps one way only, as the lower case of Σ is σ; it would fail the round trip in
    // the table above.
    EXPECT_EQ(towupper(u'ς'), u'Σ');
    // Both functions change the buffer in place and return it, so the second call works on the
    // upper-case text.
    char16_t buf[] = u"Abc-ｘＹ測";
    EXPECT_EQ(std::u16string(_wcsupr(buf)), u"ABC-ＸＹ測");
    EXPECT_EQ(std::u16string(_wcslwr(buf)), u"abc-ｘｙ測");
}

TEST(Text, WcstolStopsAtTheFirstNonDigit) {
    struct Case {
        const char16_t* text;
        int base;
        LONG value;
        int end;
        bool range;
    };
    // An end of 0 means that no number was found, and skipped blanks do not count either. Base 0
    // reads the prefix: "010" is octal 8, and "019" stops at the 9 with value 1. On overflow the
    // value is clamped, but end still moves past all the digits, 23 in the last row.
    static const Case cases[] = {
        {u"2000f", 10, 2000, 4, false},
        {u"  -12 m", 10, -12, 5, false},
        {u"+7", 10, 7, 2, false},
        {u"0x1A", 16, 26, 4, false},
        {u"1A", 16, 26, 2, false},
        {u"0x1A", 0, 26, 4, false},
        {u"0xg", 16, 0, 1, false}, // "0x" without a hex digit: the number is the 0
        {u"010", 0, 8, 3, false},
        {u"019", 0, 1, 2, false},
        {u"010", 10, 10, 3, false},
        {u"abc", 10, 0, 0, false},
        {u"-", 10, 0, 0, false},
        {u" ", 10, 0, 0, false},
        {u"1 2", 10, 1, 1, false},
        {u"\x3000"
         u"12",
         10, 0, 0, false},          // only ASCII white space is skipped
        {u"１２", 10, 0, 0, false}, // full-width digits are not digits
        {u"z", 36, 35, 1, false},
        {u"2147483647", 10, 2147483647, 10, false},
        {u"2147483648", 10, 2147483647, 10, true},
        {u"-2147483648", 10, -2147483647 - 1, 11, false},
        {u"-2147483649", 10, -2147483647 - 1, 11, true},
        {u"99999999999999999999999x", 10, 2147483647, 23, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        char16_t* end = nullptr;
        // A successful call leaves errno alone, so without this reset the ERANGE of one row would
        // carry over to the next.
        errno = 0;
        EXPECT_EQ(wcstol(c.text, &end, c.base), c.value);
        EXPECT_EQ(end - c.text, c.end);
        EXPECT_EQ(errno == ERANGE, c.range);
    }
    // A caller that does not need the end position may pass null.
    EXPECT_EQ(wcstol(u"12", nullptr, 10), 12);
}

TEST(Text, Wcstoul) {
    struct Case {
        const char16_t* text;
        ULONG value;
        bool range;
    };
    // A minus sign is accepted and wraps without a range error, so "-1" gives 4294967295. The
    // value 4294967296 is too large and is clamped with ERANGE.
    static const Case cases[] = {
        {u"4294967295", 4294967295u, false},
        {u"4294967296", 4294967295u, true},
        {u"-1", 4294967295u, false},
        {u"42abc", 42u, false},
        {u"x", 0u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        errno = 0;
        EXPECT_EQ(wcstoul(c.text, nullptr, 10), c.value);
        EXPECT_EQ(errno == ERANGE, c.range);
    }
}

TEST(Text, WcstodStopsAtTheFirstUnitThatCannotContinue) {
    struct Case {
        const char16_t* text;
        double value;
        int end;
        bool range;
    };
    // An exponent counts only if digits follow: "1e+" ends after the 1. Hexadecimal is not read,
    // so "0x10" is 0 and ends at the x. "infin" falls back to the shorter "inf". Both overflow and
    // underflow set ERANGE, giving an infinity or 0.
    static const Case cases[] = {
        {u"2000f", 2000, 4, false},
        {u"1.5e3x", 1500, 5, false},
        {u"1e", 1, 1, false},
        {u"1e+", 1, 1, false},
        {u"1E-2", 0.01, 4, false},
        {u".5", 0.5, 2, false},
        {u"5.", 5, 2, false},
        {u".", 0, 0, false},
        {u" -0.25 ", -0.25, 6, false},
        {u"1,5", 1, 1, false},
        {u"+3", 3, 2, false},
        {u"0x10", 0, 1, false},
        {u"abc", 0, 0, false},
        {u"1e400", HUGE_VAL, 5, true},
        {u"-1e400", -HUGE_VAL, 6, true},
        {u"1e-400", 0, 6, true},
        {u"inf", INFINITY, 3, false},
        {u"-Infinity!", -INFINITY, 9, false},
        {u"infin", INFINITY, 3, false},
        {u"2.675", 2.675, 5, false},
        {u"0.1", 0.1, 3, false},
        {u"123456789012345678901234567890", 1.2345678901234568e29, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        char16_t* end = nullptr;
        errno = 0;
        EXPECT_EQ(wcstod(c.text, &end), c.value); // exact: correctly rounded
        EXPECT_EQ(end - c.text, c.end);
        EXPECT_EQ(errno == ERANGE, c.range);
    }
    char16_t* end = nullptr;
    // NaN does not compare equal even to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(wcstod(u"nan", &end)));
    EXPECT_EQ(*end, 0);
}

TEST(Text, LeadingNumberConversions) {
    EXPECT_EQ(_wtoi(u"  42abc"), 42);
    EXPECT_EQ(_wtoi(u"-7"), -7);
    // These functions have no error result: text without a number gives 0, just like a real zero,
    // and too large a number is clamped.
    EXPECT_EQ(_wtoi(u"abc"), 0);
    EXPECT_EQ(_wtoi(u""), 0);
    EXPECT_EQ(_wtoi(u"99999999999"), 2147483647);
    EXPECT_EQ(_wtol(u"1460 ms"), 1460);
    EXPECT_EQ(_wtof(u"3.5m"), 3.5);
    EXPECT_EQ(_wtof(u"x"), 0.0);

    struct Case {
        int value;
        int radix;
        const char16_t* text;
    };
    // Only radix 10 writes a sign; in radix 16, -1 appears as its 32-bit pattern ffffffff. Radix 1
    // is not valid and leaves an empty string.
    static const Case cases[] = {
        {0, 10, u"0"},    {-123, 10, u"-123"},   {-2147483647 - 1, 10, u"-2147483648"},
        {255, 16, u"ff"}, {-1, 16, u"ffffffff"}, {5, 2, u"101"},
        {35, 36, u"z"},   {7, 1, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        // The longest 32-bit result is 32 binary digits and a terminator, which fits in 34 units.
        char16_t buf[34];
        EXPECT_EQ(std::u16string(_itow(c.value, buf, c.radix)), c.text);
        EXPECT_EQ(std::u16string(_ltow(c.value, buf, c.radix)), c.text);
    }
}

TEST(Text, SwscanfVersionNumbers) {
    struct Case {
        const char16_t* input;
        int result;
        int v[4];
    };
    // The result counts stored values: 0 if the first conversion does not match, -1 if the input
    // ends before it. "1.x.2.0" stops at the x with one value stored. "%d" skips blanks and
    // accepts a sign, but the points must match exactly.
    static const Case cases[] = {
        {u"1.3.11.0", 4, {1, 3, 11, 0}},  {u" 2.0.5.12 beta", 4, {2, 0, 5, 12}}, {u"1.3", 2, {1, 3, -1, -1}},
        {u"1.x.2.0", 1, {1, -1, -1, -1}}, {u"v1.3", 0, {-1, -1, -1, -1}},        {u"", -1, {-1, -1, -1, -1}},
        {u"   ", -1, {-1, -1, -1, -1}},   {u"-1.+2. 3.4", 4, {-1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        // The -1 marks show which variables a failed scan left untouched.
        int v[4] = {-1, -1, -1, -1};
        EXPECT_EQ(swscanf(c.input, u"%d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]), c.result);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.v[i]) << i;
    }
}

TEST(Text, SwscanfConversions) {
    double d = 0;
    EXPECT_EQ(swscanf(u" 12.5e-1xyz", u"%lf", &d), 1);
    EXPECT_EQ(d, 1.25);
    EXPECT_EQ(swscanf(u"-0.1", u"%lf", &d), 1);
    EXPECT_EQ(d, -0.1);
    EXPECT_EQ(swscanf(u"abc", u"%lf", &d), 0);
    float f = 0;
    EXPECT_EQ(swscanf(u"2.5", u"%f", &f), 1);
    EXPECT_EQ(f, 2.5f);

    LONG l = 0;
    ULONG ul = 0;
    unsigned u = 0;
    int i = 0;
    // The pointer types must match the conversions: "%ld" and "%lu" store a 32-bit LONG and ULONG
    // here.
    EXPECT_EQ(swscanf(u"-70000 4000000000 1f", u"%ld %lu %x", &l, &ul, &u), 3);
    EXPECT_EQ(l, -70000);
    EXPECT_EQ(ul, 4000000000u);
    EXPECT_EQ(u, 31u);
    EXPECT_EQ(swscanf(u"12345", u"%3d", &i), 1);
    EXPECT_EQ(i, 123);
    // The star reads the 7 but neither stores nor counts it, so the result is 1.
    EXPECT_EQ(swscanf(u"7 8", u"%*d %d", &i), 1);
    EXPECT_EQ(i, 8);
    EXPECT_EQ(swscanf(u"50%", u"%d%%", &i), 1);

    char16_t name[16];
    // One unit more than "%2c" stores, so that a terminator written after them would show.
    char16_t code[3] = {u'#', u'#', u'#'};
    EXPECT_EQ(swscanf(u"  PT-12 測点", u"%s %2c", name, code), 2);
    EXPECT_EQ(std::u16string(name), u"PT-12");
    EXPECT_EQ(std::u16string(code, 3), u"測点#"); // %c does not terminate
    EXPECT_EQ(swscanf(u"abcdef", u"%3s", name), 1);
    EXPECT_EQ(std::u16string(name), u"abc");

    // Literal text must match; white space in the format matches any amount, also none.
    EXPECT_EQ(swscanf(u"X=10,Y=20", u"X=%d,Y=%d", &i, &l), 2);
    EXPECT_EQ(l, 20);
    // The ';' does not match the ',' of the format, so the scan stops with one value stored.
    EXPECT_EQ(swscanf(u"X=10;Y=20", u"X=%d,Y=%d", &i, &l), 1);
    EXPECT_EQ(swscanf(u"10", u" %d ", &i), 1);
}

TEST(Text, LstrcmpIsPlainCharacterOrder) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int cmp, icmp;
    };
    static const Case cases[] = {
        {u"Version 1.3.2.0", u"Version 1.3.11.0", 1, 1},
        {u"Version 1.3.11.0", u"Version 1.3.2.0", -1, -1},
        {u"Version 1.3.2.0", u"Version 1.3.2.0", 0, 0},
        {u"GPS", u"gps", -1, 0},
        {u"ａ", u"Ａ", 1, 0},
        {u"PT-1", u"PT1", -1, -1},
        {u"abc", u"abcd", -1, -1},
        {u"", u"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(lstrcmpW(c.a, c.b), c.cmp);
        EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp);
        EXPECT_EQ(lstrcmpiW(c.a, c.b), c.icmp);
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.icmp);
    }
    // Null compares as an empty string and has length 0.
    EXPECT_EQ(lstrcmpW(nullptr, u""), 0);
    EXPECT_EQ(lstrcmpW(nullptr, u"a"), -1);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrlen(u"測点"), 2);
    char16_t buf[16];
    // Nesting works because each function returns its destination.
    EXPECT_EQ(std::u16string(lstrcatW(lstrcpyW(buf, u"ab"), u"cd")), u"abcd");
}

TEST(Text, NarrowCompareKeepsDoubleByteCharactersApart) {
    struct Case {
        const char* a;
        const char* b;
        int cmp, icmp;
    };
    // The split literals are needed because a hex escape takes in all following hex digits: "\x41"
    // followed directly by A would be read as one number. Bytes must compare as unsigned, or 0xB1
    // would be negative and sort before 'a'.
    static const Case cases[] = {
        {"Version 1.3.2.0", "Version 1.3.11.0", 1, 1},
        {"ABC", "abc", -1, 0},
        {"abc", "abd", -1, -1},
        {"\x83\x41", "\x83\x61", -1, -1}, // ア and ヂ differ only by the case of their second byte
        {"\x83\x41"
         "A",
         "\x83\x41"
         "a",
         -1, 0},             // a letter after a double-byte character still folds
        {"\xb1", "a", 1, 1}, // half-width katakana sorts after ASCII
        {"", "a", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp);
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.icmp);
        // Swapping the arguments must reverse the sign, which a sort relies on.
        EXPECT_EQ(lstrcmpA(c.b, c.a), -c.cmp);
        EXPECT_EQ(lstrcmpiA(c.b, c.a), -c.icmp);
    }
}

TEST(Text, CompareString) {
    struct Case {
        DWORD flags;
        const char16_t* a;
        int a_len;
        const char16_t* b;
        int b_len;
        int result;
    };
    // A length of -1 means that the text runs to its terminator; otherwise just that many units
    // count, so the first 3 of "abcdef" equal "abc".
    static const Case cases[] = {
        {0, u"abc", -1, u"abc", -1, CSTR_EQUAL},
        {0, u"abc", -1, u"abd", -1, CSTR_LESS_THAN},
        {0, u"abd", -1, u"abc", -1, CSTR_GREATER_THAN},
        {0, u"ABC", -1, u"abc", -1, CSTR_LESS_THAN},
        {NORM_IGNORECASE, u"ABC", -1, u"abc", -1, CSTR_EQUAL},
        {NORM_IGNORECASE, u"Ｐｔ", -1, u"ｐＴ", -1, CSTR_EQUAL},
        {0, u"abcdef", 3, u"abc", -1, CSTR_EQUAL},
        {0, u"ab", 2, u"abc", 3, CSTR_LESS_THAN},
        {0, u"", 0, u"", -1, CSTR_EQUAL},
        {0, u"\xFF21", -1, u"\xD800\xDC00", -1, CSTR_LESS_THAN}, // U+FF21 before U+10000
        {0, u"ア", -1, u"亜", -1, CSTR_LESS_THAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, c.flags, c.a, c.a_len, c.b, c.b_len), c.result);
    }
    // The marker value shows that the call itself set the error. A result of 0 means failure and
    // differs from CSTR_EQUAL.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0xdeadbeef);
    // Unlike -1, a length of -2 is refused.
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, u"a", -2, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
