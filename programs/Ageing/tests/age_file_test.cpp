// The "*.age" file: bytes written by hand, and the reader's rules for lines and fields.

#include "programs/Ageing/age_file.h"

#include <gtest/gtest.h>

namespace olza::ageing {
namespace {

TEST(AgeFile, WritesTheCountsThenOneLinePerEntry) {
    PointList list;
    list.Append({0.0, 90.0, 0});
    list.Append({123.4510, 89.5959, 0});
    list.Append({359.5959, 271.0001, 1});
    EXPECT_EQ(FormatAgeFile(3, 12, list), "   3,  12,\r\n"
                                          "0,  0.0000, 90.0000,\r\n"
                                          "0,123.4510, 89.5959,\r\n"
                                          "1,359.5959,271.0001,\r\n");
    EXPECT_EQ(FormatAgeFile(999, 1, PointList{}), " 999,   1,\r\n");
}

TEST(AgeFile, ReadsWhatItWrites) {
    const auto c = ParseAgeFile("   3,  12,\r\n0,  0.0000, 90.0000,\r\n1,359.5959,271.0001,\r\n");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->perPoint, 3);
    EXPECT_EQ(c->sets, 12);
    ASSERT_EQ(c->points.size(), 2u);
    EXPECT_EQ(c->points[1].mode, 1);
    EXPECT_DOUBLE_EQ(c->points[1].ha, 359.5959);
    EXPECT_DOUBLE_EQ(c->points[1].va, 271.0001);
}

TEST(AgeFile, LinesAndFields) {
    // No first line: nothing to take, the list stays.
    EXPECT_FALSE(ParseAgeFile(""));
    // A last line without LF counts; a CR ends the text, what follows up to the LF is dropped.
    auto c = ParseAgeFile("2,5\n1,10.5,20.25\r9,9,9");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->perPoint, 2);
    EXPECT_EQ(c->sets, 5);
    ASSERT_EQ(c->points.size(), 1u);
    EXPECT_EQ(c->points[0].mode, 1);
    EXPECT_EQ(c->points[0].ha, 10.5);
    EXPECT_EQ(c->points[0].va, 20.25);
    c = ParseAgeFile("2,5\r\n1,1,1\r\n0,2,2");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->points.size(), 2u) << "the last line without LF";
    // Empty and malformed fields read 0, numbers by their leading digits; so do numbers that are
    // no finite angle.
    c = ParseAgeFile("x,12abc,\n,,\nNP,1e999,nan\n");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->perPoint, 0);
    EXPECT_EQ(c->sets, 12);
    ASSERT_EQ(c->points.size(), 2u);
    EXPECT_EQ(c->points[0].mode, 0);
    EXPECT_EQ(c->points[1].ha, 0.0);
    EXPECT_EQ(c->points[1].va, 0.0);
    // A first line that is empty still empties the list (its counts read 0).
    c = ParseAgeFile("\r\n");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->points.empty());
    // Numbers beyond int read as atoi's saturated reading rather than undefined.
    c = ParseAgeFile("99999999999999999999,-99999999999999999999\n");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->perPoint, 2147483647);
    EXPECT_EQ(c->sets, -2147483647 - 1);
}

TEST(AgeFile, StopsAtTwentyOneEntriesAndCutsLongLines) {
    std::string file = "1,1,\r\n";
    for (int i = 0; i < 30; ++i)
        file += std::to_string(i % 2) + "," + std::to_string(i) + ",0,\r\n";
    auto c = ParseAgeFile(file);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->points.size(), 21u);
    EXPECT_EQ(c->points[20].ha, 20.0);
    // A line longer than 255 bytes keeps its first 255; the rest up to its LF is dropped.
    c = ParseAgeFile("1,1,\n1," + std::string(260, '7') + "\n0,5,6\n");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->points.size(), 2u);
    EXPECT_EQ(c->points[0].va, 0.0) << "the cut line has no third field";
    EXPECT_EQ(c->points[1].ha, 5.0);
}

} // namespace
} // namespace olza::ageing
