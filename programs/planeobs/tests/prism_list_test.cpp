// The prism list file against bytes written out by hand: Shift-JIS names, the constants' limits,
// malformed lines, the ten-item limit and the stop at an empty line.

#include "programs/planeobs/prism_list.h"

#include <gtest/gtest.h>

namespace olza::planeobs {
namespace {

TEST(PrismList, ItemsOfTheFile) {
    // "標準" in Shift-JIS is 95 57 8F 80.
    const std::string bytes = "\x95\x57\x8F\x80,-30,1\r\n"
                              "no commas here\r\n"
                              "one,comma\r\n"
                              "FAR,1500,x\r\n"
                              "NEAR,-1500,x\r\n"
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ, 17 mm,x\r\n";
    const std::vector<PrismItem> items = ParsePrismList(bytes);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].name, u"標準");
    EXPECT_EQ(items[0].constant, -30);
    EXPECT_EQ(PrismItemText(items[0]), u"標準 (-30mm)");
    EXPECT_EQ(items[1].constant, 999);
    EXPECT_EQ(items[2].constant, -999);
    EXPECT_EQ(items[3].name, u"ABCDEFGHIJKLMNOPQRST") << "names are cut to 20 characters";
    EXPECT_EQ(items[3].constant, 17);
}

TEST(PrismList, StopsAtTenItemsAndAtAnEmptyLine) {
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += "P" + std::to_string(i) + "," + std::to_string(i) + ",\n";
    const std::vector<PrismItem> items = ParsePrismList(eleven);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.back().name, u"P9");

    const std::vector<PrismItem> cut = ParsePrismList("A,1,\r\n\r\nB,2,\r\n");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].name, u"A");
    EXPECT_TRUE(ParsePrismList("").empty());
}

} // namespace
} // namespace olza::planeobs
