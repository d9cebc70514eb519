// Code page 932 and UTF-8 conversions, against byte sequences written out by hand.

#include "platform/core/codepage.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// One text in both encodings. Both strings end at their terminator, so no entry can hold an
// embedded zero.
struct Known {
    const char16_t* text;
    const char* bytes;
};

// Both directions, byte for byte. These are where code page 932 differs from plain Shift-JIS.
const Known known[] = {
    {u"\\", "\x5C"},
    {u"~", "\x7E"},
    {u"C:\\data\\~1.csv", "C:\\data\\~1.csv"},
    {u"ﾒﾓﾘ ｶｰﾄﾞ", "\xD2\xD3\xD8\x20\xB6\xB0\xC4\xDE"},
    {u"測点", "\x91\xAA\x93\x5F"},
    {u"ア", "\x83\x41"},
    {u"ヂ", "\x83\x61"},
    {u"、。", "\x81\x41\x81\x42"},
    {u"～∥－", "\x81\x60\x81\x61\x81\x7C"},
    {u"器械高=1.5m", "\x8A\xED\x8A\x42\x8D\x82=1.5m"},
};

// Each entry is decoded and encoded separately, so two errors that cancel out in a round trip
// would still be caught.
TEST(Codepage, KnownBytesBothWays) {
    for (const auto& k : known) {
        SCOPED_TRACE(k.bytes);
        EXPECT_EQ(olza::cp932_to_utf16(k.bytes), k.text);
        EXPECT_EQ(olza::utf16_to_cp932(k.text), k.bytes);
    }
}

// Fixes how many bytes each replacement character stands for: one for a stray byte or a broken
// lead byte, two for a well-formed but unassigned pair. Text after the bad bytes must decode
// normally, which shows that the converter gets back in step.
TEST(Codepage, UndecodableBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // Literals are split after some hex escapes because an escape takes in each hex digit that
    // follows: "\xA0b" would be read as one escape.
    const Case cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xA0"
         "b",
         u"a\uFFFDb"},
        {"\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
        {"\x81", u"\uFFFD"}, // lead byte cut off at the end
        {"ab\x91", u"ab\uFFFD"},
        {"\x81\x20"
         "c",
         u"\uFFFD c"}, // a broken lead byte does not swallow the blank
        {"\x85\x40"
         "x",
         u"\uFFFDx"}, // an unassigned pair is one character
        {"\x91\xAA\x80\x93\x5F", u"測\uFFFD点"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(olza::cp932_to_utf16(c.bytes), c.text);
    }
}

// A character without a code page 932 form yields one default, however many UTF-16 units it took,
// and the used flag tells whether that happened at least once.
TEST(Codepage, UnmappableCharactersBecomeTheDefault) {
    struct Case {
        std::u16string text;
        std::string bytes;
        bool used;
    };
    const Case cases[] = {
        {u"é", "?", true},
        {u"a😀b", "a?b", true}, // a surrogate pair is one character
        {u"\xD800"
         u"x",
         "?x", true},
        {u"x\xDC00", "x?", true},
        {u"測é点", "\x91\xAA?\x93\x5F", true},
        {u"測点", "\x91\xAA\x93\x5F", false},
        {u"plain", "plain", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        // Starts as the opposite of the expected value, so the call must write the flag in both
        // outcomes to pass.
        bool used = !c.used;
        EXPECT_EQ(olza::utf16_to_cp932(c.text, "?", &used), c.bytes);
        EXPECT_EQ(used, c.used);
    }
    // The default may itself be a double-byte character; it is inserted whole.
    EXPECT_EQ(olza::utf16_to_cp932(u"aéb", "\x81\x45"), "a\x81\x45"
                                                        "b");
}

// Covers all 256 byte values. The gap from 0xA0 to 0xDF holds the half-width katakana, which are
// single bytes and must not be taken for lead bytes.
TEST(Codepage, IsDBCSLeadByte) {
    for (int b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b)) != 0, lead) << b;
    }
}

// Capacity counts the terminator and the result does not. With capacity 5, "a測" and the terminator
// take 4 bytes; the one left cannot hold half of "点", so 3 is returned, as with capacity 4.
TEST(Codepage, TruncationNeverSplitsADoubleByteCharacter) {
    // "a測点": 1 + 2 + 2 bytes.
    struct Case {
        size_t capacity;
        size_t written;
        const char* bytes;
    };
    static const Case cases[] = {
        {1, 0, ""},
        {2, 1, "a"},
        {3, 1, "a"},
        {4, 3, "a\x91\xAA"},
        {5, 3, "a\x91\xAA"},
        {6, 5, "a\x91\xAA\x93\x5F"},
        {20, 5, "a\x91\xAA\x93\x5F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        char out[24];
        std::fill(std::begin(out), std::end(out), '#');
        EXPECT_EQ(olza::utf16_to_cp932_truncate(u"a測点", out, c.capacity), c.written);
        EXPECT_EQ(std::string(out), c.bytes);
        // The buffer is longer than the largest capacity, so this index is valid and still holds
        // the filler unless the call overran.
        EXPECT_EQ(out[c.capacity], '#') << "wrote past the capacity";
    }
    // With capacity 0 there is no room even for a terminator, so nothing may be written.
    char untouched = '#';
    EXPECT_EQ(olza::utf16_to_cp932_truncate(u"a", &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
}

// Here capacity counts UTF-16 units, not bytes: four bytes of "測点" need 3 units with the
// terminator, and capacity 2 keeps just "測".
TEST(Codepage, TruncationToUtf16) {
    struct Case {
        const char* bytes;
        size_t capacity;
        size_t written;
        const char16_t* text;
    };
    static const Case cases[] = {
        {"\x91\xAA\x93\x5F", 1, 0, u""},
        {"\x91\xAA\x93\x5F", 2, 1, u"測"},
        {"\x91\xAA\x93\x5F", 3, 2, u"測点"},
        {"\xD2\xD3\xD8\x20\xB6\xB0\xC4\xDE", 5, 4, u"ﾒﾓﾘ "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        char16_t out[16];
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(olza::cp932_to_utf16_truncate(c.bytes, out, c.capacity), c.written);
        EXPECT_EQ(std::u16string(out), c.text);
        EXPECT_EQ(out[c.capacity], u'#');
    }
}

TEST(Codepage, MultiByteToWideChar) {
    const char* src = "\x91\xAA\x93\x5F"
                      "A";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, src, -1, nullptr, 0), 4); // terminator counted
    // An explicit length leaves the terminator out: 5 bytes are two pairs and one ASCII letter,
    // hence 3 units.
    EXPECT_EQ(MultiByteToWideChar(932, MB_PRECOMPOSED, src, 5, nullptr, 0), 3);
    char16_t out[8];
    std::fill(std::begin(out), std::end(out), u'#');
    // Exactly enough room: three characters and the terminator fill all 4 units, while 3 units
    // fail in the table below.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, src, -1, out, 4), 4);
    EXPECT_EQ(std::u16string(out), u"測点A");
    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(MultiByteToWideChar(CP_OEMCP, 0, src, 2, out, 8), 1); // explicit length: no terminator
    EXPECT_EQ(out[0], u'測');
    EXPECT_EQ(out[1], u'#');
    // Three UTF-8 bytes make one unit, and length -1 adds the terminator, hence 2.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE6\xB8\xAC", -1, out, 8), 2);
    EXPECT_EQ(std::u16string(out), u"測");

    struct Bad {
        UINT cp;
        const char* src;
        int src_len;
        char16_t* dst;
        int dst_units;
        DWORD error;
    };
    // Each row breaks one condition of a call that would otherwise succeed. Length -1 means
    // terminated text, but 0 and -2 are refused, and so is a null buffer with a nonzero size.
    const Bad bad[] = {
        {CP_ACP, src, -1, out, 3, ERROR_INSUFFICIENT_BUFFER},
        {CP_ACP, nullptr, -1, out, 8, ERROR_INVALID_PARAMETER},
        {CP_ACP, src, 0, out, 8, ERROR_INVALID_PARAMETER},
        {CP_ACP, src, -2, out, 8, ERROR_INVALID_PARAMETER},
        {CP_ACP, src, -1, nullptr, 8, ERROR_INVALID_PARAMETER},
        {CP_ACP, src, -1, out, -1, ERROR_INVALID_PARAMETER},
        {1252, src, -1, out, 8, ERROR_INVALID_PARAMETER},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << (&b - bad));
        // A marker value, so that an error code left over from the previous row cannot pass for
        // this one's.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(MultiByteToWideChar(b.cp, 0, b.src, b.src_len, b.dst, b.dst_units), 0);
        EXPECT_EQ(GetLastError(), b.error);
    }
}

TEST(Codepage, WideCharToMultiByte) {
    const char16_t* src = u"ﾒﾓﾘ ｶｰﾄﾞ";
    // Eight half-width characters, the blank included, take one byte each; the terminator makes 9.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, src, -1, nullptr, 0, nullptr, nullptr), 9);
    char out[16];
    std::fill(std::begin(out), std::end(out), '#');
    // Neither TRUE nor FALSE, so the check below fails if the call leaves the flag alone.
    BOOL used = 7;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, src, -1, out, 9, nullptr, &used), 9);
    EXPECT_EQ(std::string(out), "\xD2\xD3\xD8\x20\xB6\xB0\xC4\xDE");
    EXPECT_EQ(used, FALSE);
    // The caller's "*" replaces é with one byte and 測 takes two, hence 3.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"é測", 2, out, 16, "*", &used), 3); // no terminator
    EXPECT_EQ(std::string(out, 3), "*\x91\xAA");
    EXPECT_EQ(used, TRUE);
    // UTF-8 has no default character: the lone surrogate becomes U+FFFD, so two characters of 3
    // bytes and the terminator give 7.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"測\xD800", -1, out, 16, nullptr, nullptr), 7);
    EXPECT_EQ(std::string(out), "\xE6\xB8\xAC\xEF\xBF\xBD");

    struct Bad {
        UINT cp;
        const char16_t* src;
        int src_len;
        char* dst;
        int dst_bytes;
        const char* def;
        BOOL* used;
        DWORD error;
    };
    // The first row is one byte short of the 9 needed. The two CP_UTF8 rows show that a default
    // character or a used flag is refused for UTF-8, even when the buffer is large enough.
    const Bad bad[] = {
        {CP_ACP, src, -1, out, 8, nullptr, nullptr, ERROR_INSUFFICIENT_BUFFER},
        {CP_ACP, nullptr, -1, out, 8, nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {CP_ACP, src, 0, out, 8, nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {CP_ACP, src, -1, nullptr, 8, nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {CP_UTF8, src, -1, out, 16, "?", nullptr, ERROR_INVALID_PARAMETER},
        {CP_UTF8, src, -1, out, 16, nullptr, &used, ERROR_INVALID_PARAMETER},
        {437, src, -1, out, 16, nullptr, nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << (&b - bad));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(WideCharToMultiByte(b.cp, 0, b.src, b.src_len, b.dst, b.dst_bytes, b.def, b.used), 0);
        EXPECT_EQ(GetLastError(), b.error);
    }
}

TEST(Codepage, ThreadsConvertIndependently) {
    // Each thread has its own iconv state; shared state would mix the texts up.
    std::vector<std::thread> threads;
    // One slot per thread, so the counters need no lock; they are read only after the joins.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                // The offset t makes the threads work on different entries at the same step, so
                // mixed-up texts would differ from what is expected.
                const Known& k = known[static_cast<size_t>(t + i) % std::size(known)];
                if (olza::cp932_to_utf16(k.bytes) != k.text || olza::utf16_to_cp932(k.text) != k.bytes)
                    ++failures[static_cast<size_t>(t)];
                // A broken pair between good conversions checks that a decoding error leaves
                // nothing behind that would spoil the next call on this thread.
                if (olza::cp932_to_utf16("\x81\x20") != u"\uFFFD ")
                    ++failures[static_cast<size_t>(t)];
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
