// The numbered-name order the point list, the choosers and the phone book sort by.

#include "libs/formkit/numbered_name.h"

#include "platform/core/utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace olza::formkit {
namespace {

struct Case {
    std::u16string_view a;
    std::u16string_view b;
    int expected;
};

TEST(NumberedNameTest, ComparesPieceByPiece) {
    static const Case cases[] = {
        // Digit pieces by value, other pieces as text padded with blanks.
        {u"2", u"10", -1},
        {u"10", u"10", 0},
        {u"007", u"7", 0},
        {u"1-9", u"1-10", -1},
        {u"1-10", u"2-1", -1},
        {u"A-2", u"A-10", -1},
        {u"AB", u"A", 1},
        {u"A1", u"A10", -1},
        {u"B", u"a", -1}, // case counts
        {u"9", u"A", -1},
        // White space around the text and before a dash does not count.
        {u"  12 ", u"12", 0},
        {u"1  -2", u"1-2", 0},
        // Empty texts first; fewer pieces first when the common ones are equal.
        {u"", u"", 0},
        {u" ", u"0", -1},
        {u"1", u"", 1},
        {u"1", u"1-1", -1},
        {u"1-", u"1", 0},
        {u"1-1-1", u"1-1", 1},
        {u"-", u"", 1},
        {u"-1", u"1", -1},
        // The point list's columns: numbers right-aligned with blanks, names, the empty mark.
        {u"    5", u"   40", -1},
        {u"B", u"A-1", 1},
        {u"A -1", u"A-1", 0},
        {u" P1 ", u"P1", 0},
        {u"", u"○", -1},
        {u"1-", u"1-0", -1},
        {u"P10", u"P9", -1},
        {u"a", u"A", 1},
        // Line breaks and form feeds are white space too.
        {u"\n12\r", u"12", 0},
        {u"1\f-2", u"1-2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.a) + " vs " + to_utf8(c.b));
        EXPECT_EQ(CompareNumberedName(c.a, c.b), c.expected);
        EXPECT_EQ(CompareNumberedName(c.b, c.a), -c.expected);
    }
}

TEST(NumberedNameTest, SortsNamesAsASurveyorCountsThem) {
    std::vector<std::u16string> names = {u"1-10", u"10", u"1-2", u"2", u"1-9", u"A-10", u"A-2", u"1"};
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return CompareNumberedName(a, b) < 0; });
    const std::vector<std::u16string> expected = {u"1", u"1-2", u"1-9", u"1-10",
                                                  u"2", u"10",  u"A-2", u"A-10"};
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace olza::formkit
