// The point-number order the station and observation lists sort their columns by, as one table.

#include "libs/formkit/numbered_name.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::setobs {
namespace {

// Checks CompareNumberedName pair by pair: digit runs compare as numbers, so 5-2 comes before
// 5-10, a name precedes its own extension, and a trailing hyphen or outer spaces make no
// difference.
TEST(SetObsPointOrder, HyphenatedNumbersAsTable) {
    struct Case {
        std::u16string a, b;
        int order;
    };
    for (const Case& c :
         {Case{u"2", u"10", -1}, Case{u"5-2", u"5-10", -1}, Case{u"5-10", u"5-10-1", -1},
          Case{u"5-10-1", u"6", -1}, Case{u"5-", u"5", 0}, Case{u" 5 ", u"5", 0}, Case{u"12", u"12-1", -1},
          Case{u"A-2", u"A-10", -1}, Case{u"AB", u"AB-1", -1}, Case{u"B", u"B1", -1}, Case{u"", u"1", -1},
          Case{u"1", u"", 1}, Case{u"", u"", 0}, Case{u"   10", u"    9", 1}}) {
        // Narrowing each char16_t to char keeps the trace readable only for ASCII names.
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
        EXPECT_EQ(formkit::CompareNumberedName(c.a, c.b), c.order);
        // Swapped arguments must give the exact opposite, and equal names 0 both ways.
        EXPECT_EQ(formkit::CompareNumberedName(c.b, c.a), -c.order);
    }
}

} // namespace
} // namespace olza::setobs
