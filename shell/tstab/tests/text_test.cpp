// The external-device texts: number fields, searching and cutting, the frame and its
// checksum (against bytes written out by hand), and the fields of targets and item lists.

#include "shell/tstab/ext_fields.h"
#include "shell/tstab/ts_text.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::tstab {
namespace {

TEST(TsText, NumberFieldsReadOnlyWhatTheTextHolds) {
    // The two readers differ in how they treat spaces. TextToInt skips them at the ends but gives
    // 0 for one between digits. TextToLong reads each as a zero: "  12 34" becomes 0012034, which
    // is 12034, and "  7  " becomes 00700, which is 700. Both give 0 for a text shorter than n,
    // for a stray letter and for a number too large to hold.
    const struct {
        const char* text;
        int n;
        long as_int;
        long as_long;
    } cases[] = {
        {"0012345", 7, 12345, 12345},
        {"  12 34", 7, 0, 12034},
        {"123", 7, 0, 0},
        {"12x4567", 7, 0, 0},
        {"-000123", 7, -123, -123},
        {"1234567890", 4, 1234, 1234},
        {"", 1, 0, 0},
        {"42", 0, 0, 0},
        {"   ", 3, 0, 0},
        {"  7  ", 5, 7, 700},
        {"99999999999999999999", 20, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' n=" + std::to_string(c.n));
        EXPECT_EQ(TextToInt(c.text, c.n), c.as_int);
        EXPECT_EQ(TextToLong(c.text, c.n), c.as_long);
    }
}

TEST(TsText, FindAndCut) {
    // The text sought comes first and the text searched second. An empty text is not found, so it
    // gives -1 and not position 0.
    EXPECT_EQ(FindText("C", "ABCD"), 2);
    EXPECT_EQ(FindText("", "ABCD"), -1);
    EXPECT_EQ(FindText("ABCDE", "ABCD"), -1);
    EXPECT_EQ(FindText("X", "ABCD"), -1);
    EXPECT_EQ(FindText("AB", "AB"), 0);

    // A count running past the end cuts up to the end and still succeeds. A position at or past
    // the end, or a negative position or count, gives -1 and leaves the text as it was.
    const struct {
        int pos;
        int n;
        int result;
        const char* after;
    } cuts[] = {{1, 2, 0, "ADEF"},    {4, 10, 0, "ABCD"},    {0, 6, 0, ""},
                {6, 1, -1, "ABCDEF"}, {-1, 1, -1, "ABCDEF"}, {2, -1, -1, "ABCDEF"}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.pos);
        std::string text = "ABCDEF";
        EXPECT_EQ(CutText(&text, c.pos, c.n), c.result);
        EXPECT_EQ(text, c.after);
    }
    const struct {
        int pos;
        int n;
        const char* after;
    } erases[] = {{0, 3, "DEF"}, {4, 10, "ABCD"}, {6, 1, "ABCDEF"}, {-1, 1, "ABCDEF"}, {2, -1, "ABCDEF"}};
    for (const auto& c : erases) {
        SCOPED_TRACE(c.pos);
        std::string text = "ABCDEF";
        // The result is the length before the erasing: 6 even when only DEF is left, and also when
        // nothing was erased.
        EXPECT_EQ(EraseText(&text, c.pos, c.n), 6);
        EXPECT_EQ(text, c.after);
    }
    std::string spaced = " 1 2 ";
    // The result is the length of the text, 5, not the number of spaces replaced, which is 3.
    EXPECT_EQ(SpacesToZeros(&spaced), 5);
    EXPECT_EQ(spaced, "01020");
}

TEST(TsText, ChecksumOfTheFirstBytes) {
    // A count of 0 takes the whole text: 0x54 + 0x43 + 0x15 = 0xAC, & 0x3F = 0x2C, + 0x20 = 0x4C.
    EXPECT_EQ(FrameChecksum("TC\x15", 0), 0x4C);
    // 'A' + 'B' = 0x83: & 0x3F = 0x03, + 0x20.
    EXPECT_EQ(FrameChecksum("ABZZ", 2), 0x23);
    EXPECT_EQ(FrameChecksum("AB", 9), 0x23) << "never past the end";
    EXPECT_EQ(FrameChecksum("", 0), 0x20);
}

TEST(TsText, FramesAsTheDeviceReadsThem) {
    // A frame is 0x01, 'T', the device letter, the body, the checksum, 0x04, CR and LF. The
    // checksum covers everything from the 'T' to the end of the body. The literals with a text are
    // split after \x02 because a hex escape takes in every hex digit that follows, and 'A' or '0'
    // would become part of it.
    const struct {
        std::string text;
        int protocol;
        std::string frame;
    } cases[] = {
        // The greeting NAK of the robotic protocol.
        {"\x15", 2, std::string("\x01\x54\x43\x15\x4C\x04\x0D\x0A", 8)},
        // ACK alone: 'T' 'C' 0x06 = 0x9D, & 0x3F = 0x1D, + 0x20 = 0x3D.
        {"\x06", 1, std::string("\x01TC\x06\x3D\x04\r\n", 8)},
        // Text in STX/ETX: 'T'+'C'+2+'A'+3 = 0xDD -> 0x1D + 0x20 = 0x3D.
        {"A", 1,
         std::string("\x01TC\x02"
                     "A\x03\x3D\x04\r\n",
                     10)},
        // The robotic protocol puts '0' before the text: 0xDD + 0x30 = 0x10D -> 0x0D + 0x20.
        {"A", 2,
         std::string("\x01TC\x02"
                     "0A\x03\x2D\x04\r\n",
                     11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        EXPECT_EQ(BuildFrame(c.text, 'C', c.protocol), c.frame);
    }
    EXPECT_EQ(BuildFrame("", 'C', 0), "");
}

TEST(ExtFields, ObservationsByProtocol) {
    // Protocols 0 and 2 use fields of seven characters: angle in 1/10000, then distance and height
    // in 1/1000. 1234560 0012345 0000012 therefore gives 123.456, 12.345 and 0.012. Protocol 1
    // separates its fields with spaces, puts the optional height first and counts all three in
    // 1/10000. Protocol 3 is refused and the values stay at 0.
    const struct {
        int protocol;
        const char* text;
        bool taken;
        double angle, distance, height;
    } cases[] = {
        {0, "123456000123450000012", true, 123.456, 12.345, 0.012},
        {2, "09000000010000-001500", true, 90.0, 10.0, -1.5},
        {0, "0012345", true, 0.0, 12.345, 0.0},      // no angle in a text of 7
        {0, "12345600123", true, 123.456, 0.0, 0.0}, // a short distance reads as missing
        {1, "000015000 00453000 000123450", true, 45.3, 12.345, 1.5},
        {1, "00453000 000123450", true, 45.3, 12.345, 0.0},
        {3, "1234560001234500012", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExtObservation obs;
        EXPECT_EQ(ParseExtObservation(c.protocol, c.text, &obs), c.taken);
        EXPECT_NEAR(obs.angle, c.angle, 1e-9);
        EXPECT_NEAR(obs.distance, c.distance, 1e-9);
        EXPECT_NEAR(obs.height, c.height, 1e-9);
    }
}

TEST(ExtFields, TargetCoordinatesNarrowAndWide) {
    // Narrow fields have nine digits and wide ones twelve, both in 1/10000, so 001000000 and
    // 000001000000 both mean 100.
    ExtCoordinates c = ParseExtTarget(false, "001000000 002000000 000050000");
    EXPECT_NEAR(c.x, 100.0, 1e-9);
    EXPECT_NEAR(c.y, 200.0, 1e-9);
    EXPECT_NEAR(c.z, 5.0, 1e-9);
    c = ParseExtTarget(true, "000001000000 000002000000 000000050000");
    EXPECT_NEAR(c.x, 100.0, 1e-9);
    EXPECT_NEAR(c.z, 5.0, 1e-9);
    c = ParseExtTarget(false, "002000000 00005");
    EXPECT_EQ(c.x, 0.0) << "no X in a text of 20 or fewer";
    EXPECT_NEAR(c.y, 200.0, 1e-9);
    EXPECT_EQ(c.z, 0.0) << "a cut-off Z reads as missing";
}

TEST(ExtFields, ItemListsInGroupsOfSixteen) {
    // The first character is the focus row counted from 1, so '2' gives focus_row 1. Each group of
    // sixteen then holds a ten-character guide, the identifier, the type letter, the width and the
    // decimals. The last group here has only 13 characters.
    const ExtItemList list = ParseExtItems("2"
                                           "Height    HR5 03"
                                           "Code      CC8 00"
                                           "Count     NI3");
    EXPECT_EQ(list.focus_row, 1);
    ASSERT_EQ(list.items.size(), 2u) << "a rest shorter than 16 is ignored";
    EXPECT_EQ(list.items[0].guide, "Height    ");
    EXPECT_EQ(list.items[0].identifier, 'H');
    EXPECT_EQ(list.items[0].type, 1);
    EXPECT_EQ(list.items[0].width, 5);
    EXPECT_EQ(list.items[0].decimals, 3);
    EXPECT_EQ(list.items[1].type, 2);
    // No value has been entered yet; this is what int_value holds straight after parsing.
    EXPECT_EQ(list.items[1].int_value, 999999999);
    const struct {
        char letter;
        int type;
    } types[] = {{'I', 0}, {'R', 1}, {'C', 2}, {'N', 3}, {'Q', 0}};
    // The letter Q stands for an unknown type and must fall back to 0, the same type as I.
    for (const auto& t : types) {
        std::string text = std::string("1") + "Guide     A" + t.letter + "2 01";
        EXPECT_EQ(ParseExtItems(text).items.at(0).type, t.type) << t.letter;
    }
    EXPECT_TRUE(ParseExtItems("").items.empty());
}

} // namespace
} // namespace olza::tstab
