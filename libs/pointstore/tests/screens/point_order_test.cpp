// The numbered-name order of the point list.

#include "libs/pointstore/point_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using olza::pointstore::natural_compare;

TEST(PointOrder, NumberedNamesCompareByValuePieceByPiece) {
    struct Case {
        std::u16string a;
        std::u16string b;
        int order;
    };
    const Case cases[] = {
        {u"2", u"10", -1},     {u"    5", u"   40", -1}, // the number column: right-aligned with blanks
        {u"1-9", u"1-10", -1}, {u"A-2", u"A-10", -1},
        {u"A-9", u"A-10", -1}, {u"B", u"A-1", 1}, // the first piece as text
        {u"A", u"A-1", -1},                       // fewer pieces first
        {u"A-", u"A", 0},                         // a dash at the end adds no piece
        {u"A -1", u"A-1", 0},                     // blanks at the end of a piece do not count
        {u" P1 ", u"P1", 0},                      // nor blanks around the text
        {u"", u"○", -1},                          // the empty mark first
        {u"   ", u"0", -1},                       // blanks only are empty
        {u"10", u"A", -1},                        // digits before letters
        {u"007", u"7", 0},                        // leading zeros do not count
        {u"1-", u"1-0", -1},                      // an empty piece is one of digits
        {u"P10", u"P9", -1},                      // digits inside a piece compare as text
        {u"a", u"A", 1},                          // character codes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " : " + std::string(c.b.begin(), c.b.end()));
        EXPECT_EQ(natural_compare(c.a, c.b), c.order);
        EXPECT_EQ(natural_compare(c.b, c.a), -c.order);
    }
}

} // namespace
