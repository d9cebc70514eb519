// UTF-8 <-> UTF-16, with U+FFFD for every ill-formed piece.

#include "platform/core/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts text between UTF-16 and UTF-8 and compares whole strings. Well-formed text must survive
// both directions, while ill-formed input is tested in one direction only, since U+FFFD does not
// tell what it replaced.
TEST(Utf, RoundTrips) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    // The explicit lengths keep the embedded zero. U+007F, U+0080, U+07FF and U+0800 are the
    // limits where the encoded length changes from one to two and from two to three bytes.
    const Case cases[] = {
        {u"", ""},
        {u"PT-12\\~", "PT-12\\~"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {u"é", "\xC3\xA9"},
        {u"測点", "\xE6\xB8\xAC\xE7\x82\xB9"},
        {u"ﾒﾓﾘ", "\xEF\xBE\x92\xEF\xBE\x93\xEF\xBE\x98"},
        {u"\x7F\x80\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"😀", "\xF0\x9F\x98\x80"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(olza::to_utf8(c.text), c.bytes);
        EXPECT_EQ(olza::from_utf8(c.bytes), c.text);
    }
}

TEST(Utf, IllFormedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // A cut-off but valid start gives one U+FFFD: E6 B8 could still become a character. After E0
    // the byte 80 is not allowed, so E0 80 AF gives three.
    const Case cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"}, // overlong '/'
        {"\xC1\xBF", u"\uFFFD\uFFFD"},
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xE6\xB8", u"\uFFFD"}, // cut-off 測: one maximal subpart
        {"\xE6\xB8"
         "A",
         u"\uFFFDA"},
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", u"\uFFFD😀"},
        {"\xC3", u"\uFFFD"},
        {"\xC3\xC3\xA9", u"\uFFFDé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(olza::from_utf8(c.bytes), c.text);
    }
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    // A pair counts only as high then low, so the reversed pair gives two replacements. A unit
    // after a lone surrogate is kept, as the x shows.
    const Case cases[] = {
        {u"\xD800", "\xEF\xBF\xBD"},
        {u"a\xDC00"
         u"b",
         "a\xEF\xBF\xBD"
         "b"},
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // reversed pair
        {u"\xD83D", "\xEF\xBF\xBD"},                   // high surrogate at the end
        {u"\xD83D"
         u"x",
         "\xEF\xBF\xBDx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(olza::to_utf8(c.text), c.bytes);
    }
}

} // namespace
