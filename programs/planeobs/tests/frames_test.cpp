// The display frames and the stored start angles against texts and bytes written out by hand.

#include "programs/planeobs/display_frame.h"

#include <gtest/gtest.h>

namespace olza::planeobs {
namespace {

// The checksum comes in as a literal from the caller, so an expected frame never depends on the
// code under test.
std::string Framed(std::string_view text, char checksum) {
    return std::string("\x01\x02") + std::string(text) + "\x03" + checksum + "\x04";
}

TEST(DisplayFrame, ShortTextBytes) {
    // Every byte is literal here, without Framed, so the frame layout is pinned independently of
    // that helper.
    EXPECT_EQ(BuildDisplayFrame("abc"), std::string("\x01\x02\x61\x62\x63\x03\x4B\x04", 8));
}

TEST(DisplayFrame, StationFrameKnownAndUnknownPoint) {
    FramePoint station{1, "A1", true, true, 100.0, 200.0, 10.5};
    FramePoint backsight{2, "", false, false, 0, 0, 0};
    // Coordinates go out in thousandths, right-aligned in 11 columns: 10.5 becomes 10500. The
    // digit after the ten-byte name is 3 with both flags set and 0 with neither.
    const char* text = "M    1A1        3     100000     200000      10500"
                       "    2          0          0          0          0";
    EXPECT_EQ(StationFrameText(station, backsight), text);
    EXPECT_EQ(BuildDisplayFrame(text), Framed(text, 0x33));
}

TEST(DisplayFrame, ObservationFrame) {
    ObservationFrameContext context;
    context.frameKind = 1;
    context.verticalZeroMode = 0; // sent as 2
    context.stationNo = 1;
    context.backsightNo = 2;
    context.instrumentHeightMm = 1500;
    context.sjisName = "P3";
    ObservationRecord r;
    r.pointNo = 3;
    r.pointType = 0;
    r.ha = 90.3015;
    r.va = 88.2545;
    r.sd1 = 123.4567;
    r.targetHeight = 1.6;
    r.attribute = 12;
    // Angles lose their decimal point (90.3015 becomes 903015), and the distance is rounded to
    // millimetres: 123.4567 gives 123457, where truncation would give 123456.
    const char* text = "S12    1    2    3P3        1 903015 882545 123457 1500 1600  12";
    EXPECT_EQ(ObservationFrameText(context, r), text);
    EXPECT_EQ(BuildDisplayFrame(text), Framed(text, 0x5D));
}

// The width counts bytes, so a dropped half character is made up with a space and the fields after
// the name keep their columns.
TEST(DisplayFrame, NamesCutAtWholeCharactersAndPadded) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", "          "},
        {"ABCDEFGHIJKL", "ABCDEFGHIJ"},
        // A 測 量 点 観 測: the tenth byte is the lead byte of the last character; it is left out.
        {"\x41\x91\xAA\x97\xCA\x93\x5F\x8A\xCF\x91\xAA", "\x41\x91\xAA\x97\xCA\x93\x5F\x8A\xCF "},
        // Half-width katakana are single bytes.
        {"\xB1\xB2\xB3", "\xB1\xB2\xB3       "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitSjisName(c.in, 10), c.out) << c.in;
}

// The last digit of the seconds is cut, not rounded: 359.5959 gives 359595, while rounding up
// would give 359596, that is 60 seconds. Values such as 1.0010 have no exact binary form, yet must
// not slip to 1000.
TEST(StartAngle, StoredToTensOfSeconds) {
    struct Case {
        double dms;
        int stored;
    } cases[] = {
        {90.1230, 90123}, {90.3015, 90301},   {1.0010, 1001}, {270.0, 270000},
        {120.0, 120000},  {359.5959, 359595}, {0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeStartAngle(c.dms), c.stored) << c.dms;
    // Decoding cannot restore the dropped seconds: 90.3015 comes back as 90.301.
    EXPECT_DOUBLE_EQ(DecodeStartAngle(90123), 90.123); // 90°12'30"
    EXPECT_DOUBLE_EQ(DecodeStartAngle(90301), 90.301); // 90°30'10"
}

} // namespace
} // namespace olza::planeobs
