// The charmap entry points: capacities in the destination's own units, whole characters,
// terminators and return values.

#include "outside/charmap/charmap.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// The line is 7 UTF-16 units, so capacity 8 just holds it with the terminator and 7 loses the line
// feed. The literal is split after \x5F because the A, B and C that follow are hex digits and
// would join the escape.
TEST(Charmap, ShiftJisToUtf16) {
    // "測点ABC\r\n" in code page 932.
    const char* line = "\x91\xAA\x93\x5F"
                       "ABC\r\n";
    struct Case {
        int capacity;
        int result;
        const char16_t* text;
    };
    static const Case cases[] = {
        {260, 7, u"測点ABC\r\n"}, {8, 7, u"測点ABC\r\n"}, {7, 6, u"測点ABC\r"},
        {3, 2, u"測点"},          {2, 1, u"測"},          {1, 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        WCHAR out[300];
        // The filler makes a missing terminator or a write beyond the capacity show up.
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(CharmapCharToTChar(line, out, c.capacity), c.result);
        EXPECT_EQ(std::u16string(out), c.text);
        EXPECT_EQ(out[c.capacity], u'#') << "wrote past the capacity";
    }
}

// With capacity 5, the terminator leaves 4 bytes: "a" and the first double-byte character take 3,
// and the second would need 5, so the result is 3 and one byte stays unused.
TEST(Charmap, Utf16ToShiftJisCutsOnWholeCharacters) {
    struct Case {
        int capacity;
        int result;
        const char* bytes;
    };
    // "a測点" is 1 + 2 + 2 bytes; a double-byte character that does not fit whole is left out.
    static const Case cases[] = {
        {260, 5, "a\x91\xAA\x93\x5F"},
        {6, 5, "a\x91\xAA\x93\x5F"},
        {5, 3, "a\x91\xAA"},
        {4, 3, "a\x91\xAA"},
        {3, 1, "a"},
        {2, 1, "a"},
        {1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        char out[300];
        std::fill(std::begin(out), std::end(out), '#');
        EXPECT_EQ(CharmapTCharToChar(u"a測点", out, c.capacity), c.result);
        EXPECT_EQ(std::string(out), c.bytes);
        EXPECT_EQ(out[c.capacity], '#') << "wrote past the capacity";
    }
}

// Half-width kana take one byte each in code page 932, so 7 ASCII characters, 3 kana, a space and
// 4 more kana give 15 in both directions.
TEST(Charmap, KeepsBackslashTildeAndHalfWidthKana) {
    char bytes[64];
    EXPECT_EQ(CharmapTCharToChar(u"\\Disk\\~ﾒﾓﾘ ｶｰﾄﾞ", bytes, 64), 15);
    EXPECT_EQ(std::string(bytes), "\\Disk\\~\xD2\xD3\xD8\x20\xB6\xB0\xC4\xDE");
    WCHAR text[64];
    EXPECT_EQ(CharmapCharToTChar(bytes, text, 64), 15);
    EXPECT_EQ(std::u16string(text), u"\\Disk\\~ﾒﾓﾘ ｶｰﾄﾞ");
}

TEST(Charmap, ReplacementCharacters) {
    char bytes[16];
    EXPECT_EQ(CharmapTCharToChar(u"é=1", bytes, 16), 3);
    EXPECT_EQ(std::string(bytes), "?=1");
    WCHAR text[16];
    // 0x80 stands for no character and 0x81 is a lead byte whose second byte is missing; each
    // becomes one U+FFFD around the x, hence 3 units.
    EXPECT_EQ(CharmapCharToTChar("\x80"
                                 "x\x81",
                                 text, 16),
              3);
    EXPECT_EQ(std::u16string(text), u"\uFFFDx\uFFFD");
}

TEST(Charmap, BadArguments) {
    WCHAR text[4] = {u'#', u'#', u'#', u'#'};
    char bytes[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(CharmapCharToTChar(nullptr, text, 4), -1);
    EXPECT_EQ(CharmapCharToTChar("a", nullptr, 4), -1);
    EXPECT_EQ(CharmapCharToTChar("a", text, 0), -1);
    EXPECT_EQ(CharmapCharToTChar("a", text, -5), -1);
    // A refused call leaves the buffer untouched, without even writing a terminator.
    EXPECT_EQ(text[0], u'#');
    EXPECT_EQ(CharmapTCharToChar(nullptr, bytes, 4), -1);
    EXPECT_EQ(CharmapTCharToChar(u"a", nullptr, 4), -1);
    EXPECT_EQ(CharmapTCharToChar(u"a", bytes, 0), -1);
    EXPECT_EQ(bytes[0], '#');
}

TEST(Charmap, OpenAndCloseAreCountedPerThread) {
    EXPECT_EQ(CharmapCharToTChar_Close(), -1); // nothing open yet
    EXPECT_EQ(CharmapCharToTChar_Open(), 0);
    EXPECT_EQ(CharmapCharToTChar_Open(), 0);
    EXPECT_EQ(CharmapTCharToChar_Open(), 0);
    // The new thread starts with its own counts at zero, although two decoding brackets are open
    // outside. Its conversion also shows that no bracket is needed.
    std::thread([] {
        EXPECT_EQ(CharmapCharToTChar_Close(), -1); // the brackets of another thread are not ours
        char bytes[8];
        EXPECT_EQ(CharmapTCharToChar(u"ok", bytes, 8), 2);
    }).join();
    EXPECT_EQ(CharmapCharToTChar_Close(), 0);
    EXPECT_EQ(CharmapCharToTChar_Close(), 0);
    // Two opens allow exactly two closes. The encoding bracket is counted apart, so it is still
    // open here and closes normally below.
    EXPECT_EQ(CharmapCharToTChar_Close(), -1);
    EXPECT_EQ(CharmapTCharToChar_Close(), 0);
    EXPECT_EQ(CharmapTCharToChar_Close(), -1);
}

} // namespace
