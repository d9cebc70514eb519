// The lines of the APA format against bytes written out by hand.

#include "programs/planesend/apa_format.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "programs/planesend/tests/writer_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace olza::planesend;
using namespace olza::planesend::testing;

// Most functions here get all they need as arguments. The point names and the B line also read the
// point list and the settings that WriterTest prepares, such as point 10 named A10.
class ApaFormat : public WriterTest {
public:
    int ProgramNo() const override { return 33; }
};

// The width in a format is a minimum, so 123.45678 in "%7.4f" takes eight characters. A distance
// of zero or less gives an empty field and not a padded zero, while ApaNumber does write 0.0.
TEST_F(ApaFormat, NumbersFollowPrintf) {
    EXPECT_EQ(ApaNumber("%6.3f", 1.6), " 1.600");
    EXPECT_EQ(ApaNumber("%8.4f", 0.0), "  0.0000");
    EXPECT_EQ(ApaNumber("%7.4f", 123.45678), "123.4568"); // widened, never cut
    EXPECT_EQ(ApaReflector(-30, true), " -30");
    EXPECT_EQ(ApaReflector(-30, false), "");
    EXPECT_EQ(ApaAttributeField(12), "0012");
    EXPECT_EQ(ApaAttributeField(0), "    ");
    EXPECT_EQ(ApaDistance("%8.3f", 12.3456), "  12.346");
    EXPECT_EQ(ApaDistance("%8.3f", 0.0), "");
    EXPECT_EQ(ApaDistance("%9.4f", -1.0), "");
    EXPECT_EQ(ApaInputDigits(9), "000");
    EXPECT_EQ(ApaInputDigits(1), "111");
}

TEST_F(ApaFormat, PointNameFieldFallsBackToTheNumber) {
    ASSERT_GE(JZaAppendNoName(30, u"   "), 0);
    ASSERT_GE(JZaAppendNoName(40, u"K,2  "), 0);
    EXPECT_EQ(ApaPointName(10), "A10");
    EXPECT_EQ(ApaPointName(99), "99");  // not in the list
    EXPECT_EQ(ApaPointName(30), "30");  // a blank name
    EXPECT_EQ(ApaPointName(40), "K.2"); // trailing blanks dropped, no comma to shift the fields
}

// Loads the texts anew on each call, so settings changed between two expectations show up in the
// next line.
std::string b_line(int year, int month, int day) {
    SendTexts texts;
    LoadApaTexts(&texts);
    return ApaBLine(texts, year, month, day);
}

TEST_F(ApaFormat, HeadLines) {
    // The whole site name (not cut to 16 bytes), the observer's comma made ".".
    EXPECT_EQ(b_line(26, 12, 4), "B,ABCDEFGHIJKLMNO\x8C\xBB,TS-9,A1,YAMADA.T,26/12/04,");
    // Two digits are the least a year gets: 126 keeps all three, and 1 becomes "01" further down.
    EXPECT_EQ(b_line(126, 1, 2), "B,ABCDEFGHIJKLMNO\x8C\xBB,TS-9,A1,YAMADA.T,126/01/02,");
    SetGenbaName(u"SITE,NORTH");
    SetStrJkn(u"UsrKisyu", u"M,1");
    SetStrJkn(u"UsrKisyuNo", u"S,9");
    SetStrJkn(u"KanName", u"");
    // Commas inside the site, model and serial become "." so that the field count holds; the empty
    // observer leaves an empty field.
    EXPECT_EQ(b_line(1, 2, 3), "B,SITE.NORTH,M.1,S.9,,01/02/03,");

    // Weather and wind go out one higher than they are passed: 0 and 2 become 1 and 3.
    EXPECT_EQ(ApaCLine(true, 0, 2, 20.0, 1013.0, 3.5), "C,1,3,20.0,1013.00, 3.5,1,");
    // -3.25 lies exactly between two values of one decimal and goes to the even one, -3.2.
    EXPECT_EQ(ApaCLine(false, 4, 0, -3.25, 999.994, -12.0), "C,5,1,-3.2,999.99,-12.0,1,");

    ApaStationFields d;
    d.station = 10;
    d.instrumentHeight = 1.45;
    d.code = "2122";
    d.directions = 3;
    d.start[0] = 9, d.start[1] = 5;
    d.end[0] = 10, d.end[1] = 20;
    EXPECT_EQ(ApaDLine(d), "D,A10,, 1.450,0,2122003,09:05,10:20,");
    // The times stay from the first line. Point 77 has no name in the list, and a fixed point gets
    // its height with four decimals instead of three.
    d.station = 77;
    d.fixedPoint = true;
    d.code = "1121";
    d.directions = 12;
    EXPECT_EQ(ApaDLine(d), "D,77,, 1.4500,0,1121012,09:05,10:20,");
}

TEST_F(ApaFormat, SightLine) {
    // The measured values arrive as finished text; the line adds the commas and joins face and
    // target number, "r9" and 1, to "r9001".
    ApaSightFields f;
    f.point = "BM1";
    f.code = "    ";
    f.targetHeight = " 1.600";
    f.face = "r9";
    f.target = 1;
    f.horizontal = "  0.0000";
    f.vertical = " 90.0000";
    f.distance1 = " 150.123";
    f.digits = "111";
    f.reflector = " -30";
    EXPECT_EQ(ApaFLine(f), "F,BM1,    , 1.600,r9001,  0.0000, 90.0000, 150.123,,,,111, -30,");
    EXPECT_EQ(ApaFLine(ApaSightFields{}), "F,,,, 000,,,,,,,000,,"); // "%1s" pads an empty label
}

TEST_F(ApaFormat, RemarkField) {
    const char16_t remark[14] = u"BM,A";
    const char16_t none[14] = {};
    // With 0 first the field holds the two attribute numbers and ignores the remark; with 1 it
    // holds the remark, and an empty remark gives no blanks.
    EXPECT_EQ(ApaRemarkField(0, 1, 2, remark), "0102");
    EXPECT_EQ(ApaRemarkField(0, 0, 0, remark), "    ");
    EXPECT_EQ(ApaRemarkField(1, 1, 2, remark), "BM.A");
    EXPECT_EQ(ApaRemarkField(1, 1, 2, none), "");
}

TEST_F(ApaFormat, ObservationCodes) {
    struct Case {
        int sets, vertical, distance;
        const char* plane;
        const char* ctrl;
    };
    // In these rows the first digit is the set count and the second the vertical count, each with
    // 9 for 0. Distance 1 ends the code in "12" and 2 in "22"; only for 0 do the two functions
    // differ, "11" against "02".
    const Case cases[] = {{2, 1, 0, "2111", "2102"},
                          {0, 0, 1, "9912", "9912"},
                          {1, 1, 2, "1122", "1122"},
                          {3, 0, 2, "3922", "3922"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlaneObservationCode(c.sets, c.vertical, c.distance), c.plane)
            << c.sets << c.vertical << c.distance;
        EXPECT_EQ(CtrlObservationCode(c.sets, c.vertical, c.distance), c.ctrl)
            << c.sets << c.vertical << c.distance;
    }
    EXPECT_EQ(FixObservationCode(1, 1), "9911");
    EXPECT_EQ(FixObservationCode(1, 2), "9912");
    EXPECT_EQ(FixObservationCode(2, 1), "1121");
    EXPECT_EQ(FixObservationCode(2, 2), "1122");
}

TEST_F(ApaFormat, FaceLabels) {
    // The steps do not alternate strictly: step 2 stays on the left face as l2, and r2 follows.
    // For half sets each right face becomes r9 while the left labels stay.
    const char* plane[6] = {"r1", "l1", "l2", "r2", "r3", "l3"};
    const char* half[6] = {"r9", "l1", "l2", "r9", "r9", "l3"};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(PlaneFaceLabel(s, false), plane[s]) << s;
        EXPECT_EQ(PlaneFaceLabel(s, true), half[s]) << s;
    }
    const char* ctrl[4] = {"r1", "l1", "l2", "r2"};
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(CtrlFaceLabel(s), ctrl[s]) << s;
}

} // namespace
