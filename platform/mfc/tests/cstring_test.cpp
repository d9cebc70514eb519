/*
 * Checks CString mostly through tables of small cases, whose rows are labeled with SCOPED_TRACE so
 * that a failure names its row. Rows that yield a string go through run_table; searches, edits and
 * tokens have row types of their own because they also return numbers or lists. Separate tests
 * cover what a table shows badly, such as arguments that point into the string's own buffer, the
 * pairing of GetBuffer with ReleaseBuffer, and exceptions. The last fixture swaps the global hook
 * for loading strings and puts it back afterwards.
 */
#include "platform/mfc/cstring.h"

#include "platform/core/format.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/tests/print.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

namespace {

// The value is produced by run when the row's turn comes, so a failure inside it is reported under
// the row's label.
struct Case {
    const char* what;
    std::function<CString()> run;
    const char16_t* expected;
};

// Uses EXPECT and not ASSERT, so a failing row does not hide the ones after it.
void run_table(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(cases[i].run(), CString(cases[i].expected));
    }
}

// Takes the row count from the array type, so a table cannot be passed with a wrong count.
template <size_t N>
void run_table(const Case (&cases)[N]) {
    run_table(cases, N);
}

TEST(CString, MidLeftRightClampLikeTheClassLibrary) {
    const CString s(u"ABCDEF");
    // Ranges are cut to the text. A negative first counts as 0 without shortening the count, so
    // Mid(-2, 3) gives ABC and not A. For Mid(3, INT32_MAX) the sum of first and count would
    // overflow an int, so the count has to be compared with the remaining length instead.
    const Case cases[] = {
        {"Mid inside", [&] { return s.Mid(1, 3); }, u"BCD"},
        {"Mid to the end", [&] { return s.Mid(2); }, u"CDEF"},
        {"Mid count past the end", [&] { return s.Mid(4, 10); }, u"EF"},
        {"Mid negative first", [&] { return s.Mid(-2, 3); }, u"ABC"},
        {"Mid negative count", [&] { return s.Mid(1, -1); }, u""},
        {"Mid first at the end", [&] { return s.Mid(6); }, u""},
        {"Mid first past the end", [&] { return s.Mid(7, 2); }, u""},
        {"Mid huge count does not overflow", [&] { return s.Mid(3, INT32_MAX); }, u"DEF"},
        {"Left", [&] { return s.Left(2); }, u"AB"},
        {"Left zero", [&] { return s.Left(0); }, u""},
        {"Left negative", [&] { return s.Left(-1); }, u""},
        {"Left past the end", [&] { return s.Left(99); }, u"ABCDEF"},
        {"Right", [&] { return s.Right(2); }, u"EF"},
        {"Right negative", [&] { return s.Right(-3); }, u""},
        {"Right past the end", [&] { return s.Right(99); }, u"ABCDEF"},
        {"Mid of empty", [] { return CString().Mid(0, 3); }, u""},
    };
    run_table(cases);
}

TEST(CString, FindAndReverseFind) {
    const CString s(u"12-3-45");
    // Searches change nothing, so the results are computed while the table is built. The text has
    // dashes at 2 and 4 and a length of 7. The start index is included in the search, and a
    // negative one finds nothing instead of counting as 0. An empty pattern matches at its start,
    // up to and including 7. FindOneOf returns the earliest match in the text, whatever the order
    // of the set.
    struct FindCase {
        const char* what;
        int got;
        int expected;
    } cases[] = {
        {"char", s.Find(u'-'), 2},
        {"char from start", s.Find(u'-', 3), 4},
        {"char from the match itself", s.Find(u'-', 2), 2},
        {"char missing", s.Find(u'x'), -1},
        {"char start past the end", s.Find(u'1', 7), -1},
        {"char negative start", s.Find(u'1', -1), -1},
        {"text", s.Find(u"3-4"), 3},
        {"text from start", s.Find(u"-", 3), 4},
        {"text missing", s.Find(u"44"), -1},
        {"text longer than the rest", s.Find(u"45x", 5), -1},
        {"empty text at start", s.Find(u"", 2), 2},
        {"empty text at the end", s.Find(u"", 7), 7},
        {"text start past the end", s.Find(u"", 8), -1},
        {"null text", s.Find(static_cast<LPCTSTR>(nullptr)), -1},
        {"reverse", s.ReverseFind(u'-'), 4},
        {"reverse missing", s.ReverseFind(u'x'), -1},
        {"one of", s.FindOneOf(u"x4-"), 2},
        {"one of none", s.FindOneOf(u"xyz"), -1},
        {"one of empty set", s.FindOneOf(u""), -1},
        {"in empty string", CString().Find(u'a'), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

// Replace continues after the text it has put in: with a replaced by aa, aaa becomes six letters
// and the search ends. Matches are taken from the left without overlap, so aa in aaa matches once
// and the last a remains.
TEST(CString, EditingCallsReturnCountsAndChangeTheText) {
    // The meaning of result depends on the call: Replace and Remove return how many places
    // changed, Insert and Delete the new length. A call that changes nothing therefore returns 0
    // from the first two and the old length from Delete.
    struct EditCase {
        const char* what;
        const char16_t* before;
        std::function<int(CString&)> edit;
        int result;
        const char16_t* after;
    } cases[] = {
        {"replace char", u"a-b-c", [](CString& s) { return s.Replace(u'-', u'+'); }, 2, u"a+b+c"},
        {"replace char with itself", u"a-b", [](CString& s) { return s.Replace(u'-', u'-'); }, 0, u"a-b"},
        {"replace text", u"aXXbXXc", [](CString& s) { return s.Replace(u"XX", u"-"); }, 2, u"a-b-c"},
        {"replace text longer", u"a.b", [](CString& s) { return s.Replace(u".", u"..."); }, 1, u"a...b"},
        {"replace is not recursive", u"aaa", [](CString& s) { return s.Replace(u"a", u"aa"); }, 3, u"aaaaaa"},
        {"replace overlapping left to right", u"aaa", [](CString& s) { return s.Replace(u"aa", u"b"); }, 1,
         u"ba"},
        {"replace with null removes", u"a,b,", [](CString& s) { return s.Replace(u",", nullptr); }, 2, u"ab"},
        {"replace empty pattern", u"abc", [](CString& s) { return s.Replace(u"", u"x"); }, 0, u"abc"},
        {"remove", u"1 2 3", [](CString& s) { return s.Remove(u' '); }, 2, u"123"},
        {"insert char", u"ac", [](CString& s) { return s.Insert(1, u'b'); }, 3, u"abc"},
        {"insert text past the end appends", u"ab", [](CString& s) { return s.Insert(9, u"cd"); }, 4,
         u"abcd"},
        {"insert negative prepends", u"b", [](CString& s) { return s.Insert(-3, u"a"); }, 2, u"ab"},
        {"delete", u"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, u"adef"},
        {"delete past the end", u"abcdef", [](CString& s) { return s.Delete(4, 10); }, 4, u"abcd"},
        {"delete start past the end", u"abc", [](CString& s) { return s.Delete(5); }, 3, u"abc"},
        {"delete negative count", u"abc", [](CString& s) { return s.Delete(0, -1); }, 3, u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CString s(c.before);
        EXPECT_EQ(c.edit(s), c.result);
        EXPECT_EQ(s, CString(c.after));
    }
}

TEST(CString, ReplaceAndInsertMayTakeTheirArgumentsFromTheStringItself) {
    CString s(u"abab");
    // Both arguments point into the buffer being rewritten, so they must be read or copied before
    // it changes. Each of the two matches becomes four characters, eight in all.
    s.Replace(s.GetString() + 2, s.GetString()); // "ab" by "abab"
    EXPECT_EQ(s, u"abababab");
    CString t(u"xy");
    // Puts xy between x and y. Moving the tail up first would alter the very text being inserted.
    t.Insert(1, t.GetString());
    EXPECT_EQ(t, u"xxyy");
}

TEST(CString, TrimWithAndWithoutSets) {
    // Without an argument Trim removes blanks, including the ideographic space. With a set, its
    // characters are removed from the ends in whatever order they occur, and those inside stay. An
    // empty or null set removes nothing and does not fall back to blanks.
    const Case cases[] = {
        {"both ends", [] { return CString(u" \t12-3 \r\n").Trim(); }, u"12-3"},
        {"ideographic space", [] { return CString(u"\u3000点A\u3000").Trim(); }, u"点A"},
        {"left only", [] { return CString(u"  a  ").TrimLeft(); }, u"a  "},
        {"right only", [] { return CString(u"  a  ").TrimRight(); }, u"  a"},
        {"all blank", [] { return CString(u"   ").Trim(); }, u""},
        {"char", [] { return CString(u"00120").TrimLeft(u'0'); }, u"120"},
        {"set", [] { return CString(u"-+a+-b-+").Trim(u"+-"); }, u"a+-b"},
        {"set right", [] { return CString(u"1.500").TrimRight(u"0"); }, u"1.5"},
        {"empty set keeps", [] { return CString(u" a ").Trim(u""); }, u" a "},
        {"null set keeps", [] { return CString(u" a ").TrimLeft(static_cast<LPCTSTR>(nullptr)); }, u" a "},
        {"inner blanks stay", [] { return CString(u" a b ").Trim(); }, u"a b"},
    };
    run_table(cases);
}

TEST(CString, SpanIncludingAndExcluding) {
    // SpanIncluding stops at the first character outside the set and SpanExcluding at the first
    // one inside it. With an empty set nothing stops SpanExcluding, so the whole text comes back.
    const Case cases[] = {
        {"including", [] { return CString(u"123abc").SpanIncluding(u"0123456789"); }, u"123"},
        {"including none", [] { return CString(u"abc").SpanIncluding(u"0123456789"); }, u""},
        {"including all", [] { return CString(u"321").SpanIncluding(u"0123456789"); }, u"321"},
        {"excluding", [] { return CString(u"key=value").SpanExcluding(u"=;"); }, u"key"},
        {"excluding none found", [] { return CString(u"key").SpanExcluding(u"="); }, u"key"},
        {"excluding empty set", [] { return CString(u"key").SpanExcluding(u""); }, u"key"},
    };
    run_table(cases);
}

TEST(CString, TokenizeSkipsDelimitersAndEndsWithMinusOne) {
    // Runs of delimiters yield no empty tokens, at the ends or in between, so a text made of
    // delimiters has no tokens at all. Without any delimiters the whole text is one token.
    struct TokenCase {
        const char* what;
        const char16_t* text;
        const char16_t* delimiters;
        std::vector<std::u16string> tokens;
    } cases[] = {
        {"plain", u"12-3-45", u"-", {u"12", u"3", u"45"}},
        {"runs of delimiters", u"--a - b--", u" -", {u"a", u"b"}},
        {"no delimiter in text", u"abc", u",", {u"abc"}},
        {"only delimiters", u",,,", u",", {}},
        {"empty text", u"", u",", {}},
        {"no delimiters given", u"a,b", u"", {u"a,b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CString s(c.text);
        std::vector<std::u16string> got;
        // Carries the state between calls: Tokenize searches from pos, moves it past the token it
        // returns, and sets it to -1 when none is left.
        int pos = 0;
        // The longest row needs four calls, three tokens and the end. The bound turns a Tokenize
        // that never reaches -1 into a failed check instead of an endless loop.
        for (int guard = 0; guard < 10; ++guard) {
            CString token = s.Tokenize(c.delimiters, pos);
            if (pos == -1) {
                EXPECT_TRUE(token.IsEmpty());
                break;
            }
            got.emplace_back(token.GetString());
        }
        EXPECT_EQ(pos, -1);
        EXPECT_EQ(got, c.tokens);
    }
    // A negative position counts as already finished, even though the text still holds a token.
    int negative = -5;
    EXPECT_TRUE(CString(u"a").Tokenize(u",", negative).IsEmpty());
    EXPECT_EQ(negative, -1);
}

TEST(CString, FormatWithTheSuitesFormats) {
    // Taking the arguments by value turns string literals into pointers, the form in which %s
    // expects them.
    auto fmt = [](const char16_t* f, auto... args) {
        CString s;
        s.Format(f, args...);
        return s;
    };
    // 1.0625 is exact in binary, so three decimals are a true tie and go to the even digit, 1.062.
    // -0.00005 is not exact; its stored value lies just beyond the tie and becomes -0.0001. Widths
    // count characters and not columns on the screen, so %-12s pads the three characters of 基準点
    // with nine spaces.
    const Case cases[] = {
        {"%d", [&] { return fmt(u"%d", -42); }, u"-42"},
        {"%5d", [&] { return fmt(u"%5d", 42); }, u"   42"},
        {"%5ld with a LONG", [&] { return fmt(u"%5ld", static_cast<LONG>(99999)); }, u"99999"},
        {"[%3d/%3d]", [&] { return fmt(u"[%3d/%3d]", 7, 120); }, u"[  7/120]"},
        {"%.3f rounds half to even on the exact value", [&] { return fmt(u"%.3f", 1.0625); }, u"1.062"},
        {"%.4lf", [&] { return fmt(u"%.4lf", -0.00005); }, u"-0.0001"},
        {"%13.4f,", [&] { return fmt(u"%13.4f,", 12345.6789); }, u"   12345.6789,"},
        {"%3d-%02d-%08.5f", [&] { return fmt(u"%3d-%02d-%08.5f", 12, 3, 45.5); }, u" 12-03-45.50000"},
        {"%.*f", [&] { return fmt(u"%.*f", 2, 3.14159); }, u"3.14"},
        {"%s=%s\\r\\n", [&] { return fmt(u"%s=%s\r\n", u"Port", u"2101"); }, u"Port=2101\r\n"},
        {"%3d：%-12s", [&] { return fmt(u"%3d：%-12s|", 5, u"基準点"); }, u"  5：基準点         |"},
        {"0x%X", [&] { return fmt(u"Command Failed [%d](0x%X)", 3, 255u); }, u"Command Failed [3](0xFF)"},
        {"%02d:%02d:%02d", [&] { return fmt(u"%02d:%02d:%02d", 9, 5, 0); }, u"09:05:00"},
        {"%c", [&] { return fmt(u"%c%c", u'点', u'A'); }, u"点A"},
    };
    run_table(cases);
}

TEST(CString, FormatCanUseItsOwnTextAndAppendFormatAppends) {
    CString s(u"abc");
    // The argument is the string's own buffer, so the result has to be complete before the old
    // text is given up.
    s.Format(u"[%s]", s.GetString());
    EXPECT_EQ(s, u"[abc]");
    s.AppendFormat(u"%d点", 12);
    EXPECT_EQ(s, u"[abc]12点");
    // A null format empties the string instead of leaving the earlier text.
    s.Format(static_cast<LPCTSTR>(nullptr));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, GetBufferAndReleaseBuffer) {
    CString s;
    LPTSTR buf = s.GetBuffer(16);
    ASSERT_NE(buf, nullptr);
    // The 17 is the 16 requested characters plus the terminator.
    EXPECT_EQ(swprintf(buf, 17, u"%s-%d", u"pt", 12), 5);
    // Without a length ReleaseBuffer takes the one up to the terminator, here 5. Until this call
    // the string does not know what was written through the pointer.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s, u"pt-12");

    // An explicit length wins over the terminator.
    buf = s.GetBuffer(8);
    buf[2] = u'\0';
    // The buffer holds p, t, a zero, 1 and 2. Searching for the terminator would give 2; the
    // explicit 4 keeps the zero as part of the text, with the 1 at index 3.
    s.ReleaseBuffer(4);
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s.GetAt(3), u'1');

    // A smaller request keeps the text; nothing written means nothing changes.
    CString t(u"keep");
    EXPECT_EQ(std::u16string_view(t.GetBuffer(1)), u"keep");
    t.ReleaseBuffer();
    EXPECT_EQ(t, u"keep");
    t.GetBuffer(100);
    t.ReleaseBuffer();
    EXPECT_EQ(t, u"keep");

    // A buffer without a terminator ends at its size.
    CString u;
    buf = u.GetBufferSetLength(3);
    buf[0] = u'x';
    buf[1] = u'y';
    buf[2] = u'z';
    // All three characters are written and none is zero, so the search for the end has to stop at
    // the length set above.
    u.ReleaseBuffer();
    EXPECT_EQ(u, u"xyz");

    CString e(u"gone");
    e.GetBuffer();
    // An explicit 0 empties the string although the buffer still holds the old text.
    e.ReleaseBuffer(0);
    EXPECT_TRUE(e.IsEmpty());
}

TEST(CString, NarrowTextsAreCodePage932) {
    // The texts are written as byte escapes, so the encoding of the source file plays no part.
    // Katakana and kanji take two bytes for each character here, half-width kana one. Backslash
    // and tilde have to keep their ASCII meaning, or paths would change.
    const Case cases[] = {
        {"katakana", [] { return CString("\x83\x65\x83\x58\x83\x67"); }, u"テスト"},
        {"backslash and tilde stay", [] { return CString("\\Disk\\a~1"); }, u"\\Disk\\a~1"},
        {"half-width kana", [] { return CString("\xC3\xBD\xC4"); }, u"ﾃｽﾄ"},
        {"counted stops at the count",
         [] {
             // The count is in bytes: two for 点 and one for the 1, so the 2 is left out. The
             // literal is split because the hex escape would otherwise take in the digits after
             // it.
             return CString("\x93\x5F"
                            "12",
                            3);
         },
         u"点1"},
        {"null is empty", [] { return CString(static_cast<const char*>(nullptr)); }, u""},
        {"assignment",
         [] {
             CString s(u"old");
             // Six bytes make three characters, and the old text is replaced as a whole.
             s = "\x8A\xEE\x8F\x80\x93\x5F";
             return s;
         },
         u"基準点"},
        {"append",
         [] {
             CString s(u"A");
             s += "B";
             return s;
         },
         u"AB"},
    };
    run_table(cases);
}

TEST(CString, ComparisonsAreByCodeUnit) {
    CString s(u"Version 1.3.2.0");
    EXPECT_EQ(s.Compare(u"Version 1.3.11.0"), 1);
    EXPECT_EQ(s.Compare(u"Version 1.3.2.0"), 0);
    EXPECT_EQ(s.Compare(u"Version 1.4"), -1);
    // Null compares like an empty text: a filled string is greater and an empty one is equal.
    EXPECT_EQ(s.Compare(nullptr), 1);
    EXPECT_EQ(CString().Compare(nullptr), 0);
    EXPECT_EQ(CString(u"abc").CompareNoCase(u"ABC"), 0);
    // Ignoring case also covers the full-width letters.
    EXPECT_EQ(CString(u"ａｂｃ").CompareNoCase(u"ＡＢＣ"), 0);
    EXPECT_EQ(CString(u"abc").CompareNoCase(u"ABD"), -1);
    EXPECT_EQ(CString(u"b").Collate(u"a"), 1);

    CString a(u"A-1"), b(u"B");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= u"A-1");
    EXPECT_TRUE(u"A-1" >= a);
    EXPECT_TRUE(a == u"A-1");
    EXPECT_TRUE(u"A-1" == a);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == CString(u"A-1 "));
}

TEST(CString, ConcatenationAndValueSemantics) {
    CString a(u"観測");
    // CString(u'#', 2) repeats the character twice, and the chain mixes strings, literals and
    // single characters.
    CString b = a + u"点" + CString(u'#', 2) + u'1';
    EXPECT_EQ(b, u"観測点##1");
    EXPECT_EQ(u"[" + a, u"[観測");
    EXPECT_EQ(u'<' + a, u"<観測");

    CString copy(b);
    // Changing the copy must not reach b, whether or not the two shared a buffer until now.
    copy.SetAt(0, u'X');
    EXPECT_EQ(b, u"観測点##1");
    EXPECT_EQ(copy, u"X測点##1");
    const CString& same = copy; // through a reference, as a self-assignment happens in code
    copy = same;                // self-assignment keeps the text
    EXPECT_EQ(copy, u"X測点##1");
    CString moved(std::move(copy));
    EXPECT_EQ(moved, u"X測点##1");

    CString self(u"ab");
    // The text being appended is the string's own, and growing may move it, so the old address
    // cannot be relied on during the copy.
    self += self;
    EXPECT_EQ(self, u"abab");
    // The source starts in the middle of the buffer being overwritten: offset 2 of abab leaves ab.
    self = self.GetString() + 2; // assignment from its own buffer
    EXPECT_EQ(self, u"ab");

    EXPECT_EQ(CString(u'x', 0), u"");
    EXPECT_EQ(CString(u"abc", 2), u"ab");
    EXPECT_EQ(CString(static_cast<LPCTSTR>(nullptr)).GetLength(), 0);
    // The pointer stays valid until the end of the full expression. It has to point at an empty
    // text and not be null, because std::u16string_view reads up to a terminator.
    EXPECT_EQ(std::u16string_view(static_cast<LPCTSTR>(CString())), u"");
}

TEST(CString, CaseMappingAndReverse) {
    // Full-width letters change case as well, while the kanji stays as it is.
    EXPECT_EQ(CString(u"abc点ａ").MakeUpper(), u"ABC点Ａ");
    EXPECT_EQ(CString(u"ABC点Ａ").MakeLower(), u"abc点ａ");
    EXPECT_EQ(CString(u"123").MakeReverse(), u"321");
}

TEST(CString, IndexingOutsideTheTextThrows) {
    CString s(u"ab");
    EXPECT_EQ(s[1], u'b');
    // Valid indexes are 0 and 1. Index 2, the place of the terminator, is refused like the others.
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        bool thrown = false;
        try {
            s.GetAt(index);
        } catch (CInvalidArgException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        // Cleared again so that the exception from GetAt cannot stand in for one that SetAt failed
        // to throw.
        thrown = false;
        try {
            s.SetAt(index, u'x');
        } catch (CInvalidArgException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    }
    EXPECT_EQ(s, u"ab");
}

// The hook is a global shared with the rest of the process, so each test starts with it cleared.
// gtest calls TearDown even after a failed assertion in the test body, so the saved value is
// restored then too.
class CStringLoadTest : public ::testing::Test {
protected:
    // The window half of the class library fills the hook when it loads; put it back after.
    void SetUp() override {
        m_saved = olza::mfc_load_string_hook;
        olza::mfc_load_string_hook = nullptr;
    }
    void TearDown() override { olza::mfc_load_string_hook = m_saved; }

    olza::MfcLoadStringHook m_saved = nullptr;

    // Knows only id 101. For other ids it returns FALSE and leaves text alone, which the checks
    // for unchanged strings depend on.
    static BOOL fake_strings(UINT id, CString& text, const void*) {
        if (id == 101) {
            text = u"観測点 %d";
            return TRUE;
        }
        return FALSE;
    }
};

TEST_F(CStringLoadTest, LoadStringFailsUntilTheResourceLayerSetsTheHook) {
    CString s(u"unchanged");
    // With no hook set, loading fails and the string keeps its text.
    EXPECT_FALSE(s.LoadString(101));
    EXPECT_EQ(s, u"unchanged");

    olza::mfc_load_string_hook = &fake_strings;
    EXPECT_TRUE(s.LoadString(101));
    EXPECT_EQ(s, u"観測点 %d");
    CString missing(u"unchanged");
    EXPECT_FALSE(missing.LoadString(102));
    EXPECT_EQ(missing, u"unchanged");

    // A MAKEINTRESOURCE id in place of a text loads that string.
    CString byId(reinterpret_cast<LPCTSTR>(static_cast<uintptr_t>(101)));
    // The value 101 must not be read as an address; a pointer that small is taken for a resource
    // id and looked up through the hook.
    EXPECT_EQ(byId, u"観測点 %d");
    CString formatted;
    // The unsigned id selects the overload that first loads the format, here with one %d, and then
    // fills in the 7.
    formatted.Format(101u, 7);
    EXPECT_EQ(formatted, u"観測点 7");
}

} // namespace
