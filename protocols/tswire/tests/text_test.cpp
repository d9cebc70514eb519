/*
 * Checks the narrow LinkText, the UTF-16 WideText and two helpers that pass narrow text on to the
 * platform, as a BSTR and as a debug line. Both text classes report a failed search by returning
 * the text's length, so many expectations compare with a length rather than -1. Other cases pin
 * clamping at the end of the text, null input and a text used as its own source.
 */
#include "protocols/tswire/link_text.h"
#include "protocols/tswire/link_utils.h"
#include "protocols/tswire/wide_text.h"

#include "platform/com/bstr.h"
#include "platform/core/errors.h"
#include "platform/kernel/debug.h"

#include <gtest/gtest.h>

#include <string>

TEST(LinkText, SearchingAndCutting) {
    const LinkText abcabc = LinkText::FromChars("abcabc");
    EXPECT_EQ(abcabc.Find("ca", 0), 2);
    EXPECT_EQ(abcabc.Find("bc", 2), 4);
    EXPECT_EQ(LinkText::FromChars("abc").Find("x", 0), 3);
    EXPECT_EQ(LinkText::FromChars("abc").Find("bcd", 0), 3); // would run past the end
    EXPECT_TRUE(abcabc.Contains("cab"));
    EXPECT_EQ(abcabc.FindChar('c', 3), 5);
    // A start equal to the length is allowed and simply finds nothing.
    EXPECT_EQ(abcabc.FindChar('c', 6), 6);
    EXPECT_EQ(LinkText().FindChar('a', 0), 0);

    LinkText t = LinkText::FromChars("abcdef");
    // The count is cut to what is left: only "ef" goes.
    t.Erase(4, 10);
    EXPECT_STREQ(t.Chars(), "abcd");
    EXPECT_EQ(t.Length(), 4);

    LinkText rate = LinkText::FromChars("9600,E");
    LinkText left;
    // The first four characters move to the output and leave the source, so a setting can be
    // consumed piece by piece.
    rate.TakeLeft(left, 4);
    EXPECT_STREQ(left.Chars(), "9600");
    EXPECT_STREQ(rate.Chars(), ",E");
    // Taking nothing still overwrites the output, which held "9600".
    rate.TakeLeft(left, 0);
    EXPECT_EQ(left.Length(), 0);
    EXPECT_STREQ(rate.Chars(), ",E");

    LinkText mid;
    abcabc.Mid(mid, 1, 3);
    EXPECT_STREQ(mid.Chars(), "bca");
    // Here too the old "bca" must be cleared, not left in place.
    abcabc.Mid(mid, 6, 2);
    EXPECT_EQ(mid.Length(), 0);
    abcabc.Left(mid, 10);
    EXPECT_STREQ(mid.Chars(), "abcabc");
}

TEST(LinkText, AssigningAndAppending) {
    LinkText t = LinkText::FromChars("ab");
    // Source and target are one object, so the append has to cope with its source changing
    // underneath it.
    t.AppendText(t);
    EXPECT_STREQ(t.Chars(), "abab");
    t.AppendChar('\0');
    t.Append("");
    EXPECT_EQ(t.Length(), 4);

    LinkText one = LinkText::FromChars("xyz");
    one.AssignChar('\0'); // a non-empty text becomes one NUL character
    EXPECT_EQ(one.Length(), 1);
    EXPECT_EQ(*one.At(0), '\0');
    EXPECT_EQ(one.FindChar('q', 0), 0); // the NUL stops the search

    LinkText empty;
    // Differs from the case above: an empty text given a NUL stays empty.
    empty.AssignChar('\0');
    EXPECT_EQ(empty.Length(), 0);

    EXPECT_STREQ(LinkText::Concat("KLP ", "COM").Chars(), "KLP COM");
    EXPECT_STREQ(LinkText::ConcatText("node ", LinkText::FromChars("7")).Chars(), "node 7");
    t.AssignChars(nullptr);
    EXPECT_EQ(t.Length(), 0);
    // Even after null, Chars() points to an empty string and is not null.
    EXPECT_STREQ(t.Chars(), "");
    t.AssignText(LinkText::FromChars("copy"));
    EXPECT_STREQ(t.Chars(), "copy");
}

TEST(WideText, CapacityGrowsByFours) {
    WideText t;
    EXPECT_EQ(t.Capacity(), 31);
    t.Grow(30);
    EXPECT_EQ(t.Capacity(), 31);
    // Capacity includes the terminator, so 31 units no longer fit: 31 x 4 = 124, plus one is 125.
    // For 200 the steps are 31, 124, 496, giving 497.
    t.Grow(31);
    EXPECT_EQ(t.Capacity(), 125);
    WideText u;
    u.Grow(200);
    EXPECT_EQ(u.Capacity(), 497);
    EXPECT_EQ(WideText(u"abc").Capacity(), 34);
}

TEST(WideText, Utf8BothWays) {
    struct Case {
        const char* utf8;
        std::u16string units;
    } decode[] = {
        {"\xE3\x81\x82", u"\u3042"},
        {"\xA9", u"\u00A9"}, // a stray continuation byte is the character itself
        {"a\xC3\xA9z", u"a\u00E9z"},
        {"\xF0\x9F", u"\u00F0\u009F"}, // four-byte leads are not decoded
        {"\xE3\x81", u"\u00E3\u0081"}, // cut short by the end: never read past it
    };
    for (const Case& c : decode) {
        SCOPED_TRACE(c.utf8);
        const WideText w = WideText::FromUtf8(c.utf8);
        EXPECT_EQ(std::u16string(w.Chars(), static_cast<size_t>(w.Length())), c.units);
        // Decoded texts get a tight block, without the 31 spare units of the constructors.
        EXPECT_EQ(w.Capacity(), w.Length() + 2);
    }
    EXPECT_STREQ(WideText(u"\u00E9").ToUtf8().Chars(), "\xC3\xA9");
    EXPECT_STREQ(WideText(u"\u30A2").ToUtf8().Chars(), "\xE3\x82\xA2");
    EXPECT_EQ(WideText().ToUtf8().Length(), 0);
}

TEST(WideText, FindMidAndAppend) {
    WideText t(u"<FI>2</FI><FI>80</FI>");
    EXPECT_TRUE(t.Contains(u"<FI>80</FI>"));
    EXPECT_FALSE(t.Contains(u"<FI>8</FI>"));
    EXPECT_EQ(t.Find(u'x', 0), t.Length());
    EXPECT_EQ(WideText().Find(u'x', 0), 0);
    // The '<' at 5 opens "</FI>" and is rejected on comparison; the next candidate, at 10,
    // matches.
    EXPECT_EQ(t.Find(u"<FI>", 1), 10);
    const WideText mid = t.Mid(4, 1);
    EXPECT_EQ(std::u16string(mid.Chars()), u"2");
    // One unit asked for plus 31 spare.
    EXPECT_EQ(mid.Capacity(), 32);
    EXPECT_EQ(t.Mid(99, 3).Length(), 0);

    WideText d(u"ab");
    d.Append(d);
    d.AppendChar(u'\0');
    d.AppendChar(u'c');
    EXPECT_EQ(std::u16string(d.Chars()), u"ababc");
    d.Assign(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(d.Length(), 0);
}

TEST(LinkUtils, BstrFromNarrowText) {
    BstrHolder h;
    // Null gives a null BSTR, while "" gives a real one of length 0; both count as success.
    EXPECT_EQ(h.MakeBstr(nullptr), S_OK);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(h.MakeBstr(""), S_OK);
    ASSERT_NE(h.Get(), nullptr);
    EXPECT_EQ(SysStringLen(h.Get()), 0u);
    EXPECT_EQ(h.MakeBstr("TS-SIM 7"), S_OK);
    EXPECT_EQ(std::u16string(h.Get()), u"TS-SIM 7");
}

TEST(LinkUtils, DebugLineGoesToTheDebugOutput) {
    std::u16string seen;
    olza::set_debug_sink([&](std::u16string_view text) { seen += text; });
    DebugLine(LinkText::FromChars("KLP COM: Successfully opened LL Local"));
    // The sink refers to a local string, so it is taken out before that string goes away.
    olza::set_debug_sink({});
    // DebugLine adds the newline itself.
    EXPECT_EQ(seen, u"KLP COM: Successfully opened LL Local\n");
}
