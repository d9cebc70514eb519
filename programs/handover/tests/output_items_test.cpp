// The output line against bytes written out by hand: every item's field and blank form, the
// form text and its reading, the received text and the line limit.

#include "programs/handover/output_items.h"

#include <gtest/gtest.h>

#include <numbers>

namespace olza::handover {
namespace {

// The values differ from field to field, so an item that read the wrong member would print a
// visibly different number.
LineValues Sample() {
    LineValues v;
    v.year = 2015, v.month = 3, v.day = 7, v.hour = 9, v.minute = 5, v.second = 1;
    v.hAngleSeconds = 324000;       // 90°
    // 754 is 12 × 60 + 34, and item 3 prints this angle as 90.1234: degrees, then two digits each
    // of minutes and seconds.
    v.vAngleSeconds = 324000 + 754; // 90°12'34"
    v.hAngleRadians = std::numbers::pi / 2;
    v.vAngleRadians = std::numbers::pi / 4;
    // The first three print as items 4 to 6 with three decimals, the fourth as item 12 with four,
    // so 12.34561 comes out as 12.3456.
    v.distances = {12.3456, 12.0, -1.5, 12.34561, 11.99, -1.49};
    v.computed = {-123.4567, 1000.25, 5};
    v.computedRaw = {1.25, 2, 3};
    v.local = {1.5, -2.25, 0};
    v.localRaw = {10, 20, 30};
    // The tilts print as whole numbers rounded to the nearest, 12.4 as 12 and -3.6 as -4; cutting
    // off the decimals would give -3.
    v.tiltX = 12.4;
    v.tiltY = -3.6;
    return v;
}

TEST(OutputLine, EachItemMeasuredAndBlank) {
    struct Case {
        int code;
        const char* measured; // after a distance event
        const char* blank;    // with no distance
    };
    // A blank field keeps the width and comma of its measured form, so the columns stay aligned.
    // Items 0 to 3, 10, 11, 16 and 17 don't depend on a distance and print the same in both
    // columns.
    const Case cases[] = {
        {0, "2015/03/07,", "2015/03/07,"},
        {1, "09:05:01,", "09:05:01,"},
        {2, " 90.0000,", " 90.0000,"},
        {3, " 90.1234,", " 90.1234,"},
        {4, "  12.346,", "        ,"},
        {5, "  12.000,", "        ,"},
        {6, "  -1.500,", "        ,"},
        {7, "    -123.4567,", "             ,"},
        {8, "    1000.2500,", "             ,"},
        {9, "       5.0000,", "             ,"},
        {10, " 90.00000,", " 90.00000,"},
        {11, " 45.00000,", " 45.00000,"},
        {12, "  12.3456,", "         ,"},
        {13, "       1.500,", "            ,"},
        {14, "      -2.250,", "            ,"},
        {15, "       0.000,", "            ,"},
        {16, "     12,", "     12,"},
        {17, "     -4,", "     -4,"},
        {18, "       1.2500,", "             ,"},
        {19, "       2.0000,", "             ,"},
        {20, "       3.0000,", "             ,"},
        {21, "      10.0000,", "             ,"},
        {22, "      20.0000,", "             ,"},
        {23, "      30.0000,", "             ,"},
    };
    // Ties the table to the item count: a new item fails here until it has its own row.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kItemCount));
    LineValues none = Sample();
    // Only the distances are cleared. The computed and local coordinates keep their sample values,
    // so their blanks must come from the missing distance and not from zeros in those members.
    none.distances = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BuildLine({c.code}, Sample(), {}), c.measured);
        EXPECT_EQ(BuildLine({c.code}, none, {}), c.blank);
    }
}

TEST(OutputLine, DefaultFormWithoutDistanceThenCrLf) {
    LineValues v = Sample();
    v.distances = {};
    const std::string line = BuildLine({0, 1, 2, 3, 4}, v, {});
    EXPECT_EQ(line, "2015/03/07,09:05:01, 90.0000, 90.1234,        ,");
    EXPECT_EQ(FileBytes(line), "2015/03/07,09:05:01, 90.0000, 90.1234,        ,\r\n");
    EXPECT_EQ(BuildLine({0, 1, 2, 3, 4, 5, 6}, v, {}),
              "2015/03/07,09:05:01, 90.0000, 90.1234,        ,        ,        ,");
}

TEST(OutputLine, UnroundedDistanceAloneShowsOnlyItem12) {
    LineValues v = Sample();
    // The first three distances are zero, as when 0.0004 rounds away at three decimals. Items 7 to
    // 9 stay blank although the computed coordinates are filled in, so an unrounded distance alone
    // doesn't count as measured for them.
    v.distances = {0, 0, 0, 0.0004, 0.0004, 0};
    EXPECT_EQ(BuildLine({4, 5, 6, 7, 8, 9, 12}, v, {}),
              "        ,        ,        ,             ,             ,             ,   0.0004,");
}

TEST(OutputLine, ReceivedTextAndSoh) {
    const std::string line = BuildLine({16}, Sample(), "abc");
    // The received text follows the last field and gets a comma of its own.
    EXPECT_EQ(line, "     12,abc,");
    EXPECT_EQ(PortBytes(line, true), "\x01     12,abc,\r\n");
    EXPECT_EQ(PortBytes(line, false), "     12,abc,\r\n");
    // An empty form with nothing received gives an empty line: nothing goes out.
    EXPECT_EQ(BuildLine({}, Sample(), {}), "");
    // With no items the text still makes a line, which is what tells this case from the empty one.
    EXPECT_EQ(BuildLine({}, Sample(), "xy"), "xy,");
}

TEST(OutputLine, CutAtTheLimitOnAWholeCharacter) {
    const std::vector<int> form(30, 23); // 30 x 14 = 420 bytes
    const std::string ascii(200, 'r');
    const std::string line = BuildLine(form, Sample(), ascii);
    // The 420 bytes of the form leave 91 for the text, 511 in all. The cut falls inside the 200
    // letters, so the comma that would close the text is lost too.
    ASSERT_EQ(line.size(), kLineLimit);
    EXPECT_EQ(line.substr(0, 14), "      30.0000,");
    EXPECT_EQ(line.substr(420), std::string(91, 'r'));

    // 420 + 45 double-byte characters: the 46th would end at 512, so the line ends at 510.
    std::string kanji;
    for (int i = 0; i < 60; ++i)
        kanji += "\x8d\x80";
    const std::string cut = BuildLine(form, Sample(), kanji);
    // One byte of the limit stays unused, because filling it would leave half a character at the
    // end of the line.
    EXPECT_EQ(cut.size(), 510u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "\x8d\x80");

    // A form far longer than the editor allows is cut too, never overrun.
    EXPECT_EQ(BuildLine(std::vector<int>(500, 7), Sample(), "abc").size(), kLineLimit);
}

TEST(FormText, Reading) {
    struct Case {
        std::u16string text;
        std::vector<int> codes;
    };
    // Each piece between commas is read by its leading number: " 7x" gives 7 and "+8" gives 8,
    // while a piece with no digits, such as "abc", gives 0. Empty pieces are skipped, and numbers
    // outside 0 to 23, including one too long for an integer, are dropped without stopping the
    // reading.
    const Case cases[] = {
        {u"0,1,2,3,4,", {0, 1, 2, 3, 4}},
        {u"abc,", {0}},
        {u"25,", {}},
        {u"3,2,1\r\n", {3, 2, 1}},
        {u"3,2,1\n7", {3, 2, 1}},
        {u"3,2,1\n7,8", {3, 2, 1, 8}}, // a line feed ends only the last piece
        {u",,5,,\n", {5}},
        {u"-1,24,23", {23}},
        {u" 7x,+8,", {7, 8}},
        {u"99999999999999999999999,9", {9}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        const FormReading r = ReadForm(c.text);
        EXPECT_EQ(r.codes, c.codes);
        EXPECT_FALSE(r.overLimit);
    }
}

TEST(FormText, LimitOfThirty) {
    std::u16string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += u"1,";
    // The limit counts accepted codes only: 25 and -3 are out of range, so they are dropped and
    // don't trip it.
    FormReading r = ReadForm(thirty + u"25,-3,");
    EXPECT_EQ(r.codes.size(), 30u);
    EXPECT_FALSE(r.overLimit);
    // Here 2 would be the 31st accepted code. The first thirty are kept and the flag tells the
    // caller that something was left out.
    r = ReadForm(thirty + u"2,3,");
    EXPECT_EQ(r.codes, std::vector<int>(30, 1));
    EXPECT_TRUE(r.overLimit);
}

TEST(FormText, WritingAndLabels) {
    std::vector<int> all;
    for (int i = 0; i < kItemCount; ++i)
        all.push_back(i);
    EXPECT_EQ(FormText(all), u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,");
    EXPECT_EQ(ReadForm(FormText(all)).codes, all);
    EXPECT_EQ(std::u16string(ItemLabel(0)), u"00:日付(YY/MM/DD)");
    EXPECT_EQ(std::u16string(ItemLabel(23)), u"23:Ｚ座標(ローカル高精度)");
    // Codes outside 0 to 23 give null, so a caller must test the label before building a string
    // from it.
    EXPECT_EQ(ItemLabel(24), nullptr);
    EXPECT_EQ(ItemLabel(-1), nullptr);
    // Items 10, 17 and 21 are angle, tilt and local values; only 7 to 9 and their finer forms 18
    // to 20 count as computed coordinates.
    EXPECT_FALSE(HasComputedCoordinate({0, 1, 2, 10, 17, 21}));
    for (int code : {7, 8, 9, 18, 19, 20})
        EXPECT_TRUE(HasComputedCoordinate({0, code}));
}

} // namespace
} // namespace olza::handover
