// Pictures, texts and colours of the status icons.

#include "libs/gnsslink/face/icon_rules.h"
#include "libs/gnsslink/protocol/receiver_model.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

// From 10 up the cases fit rounding to the nearest ten: 11 gives 1, 15 gives 2, 94 gives 9, and
// 255 stays at 10. Below that 5 gives 0, and so does 7 with its percent sign ignored.
TEST(IconRules, BatteryPictureByText) {
    const struct {
        std::u16string text;
        int picture;
    } cases[] = {{u"", 12},    {u"*", kBatteryEmptyFace},
                 {u"0", 11},   {u"-1", 11},
                 {u"x", 11},   {u"5", 0},
                 {u"10", 1},   {u"11", 1},
                 {u"15", 2},   {u"94", 9},
                 {u"95", 10},  {u"100", 10},
                 {u"255", 10}, {u"7%", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BatteryPicture(c.text), c.picture) << std::string(c.text.begin(), c.text.end());
}

TEST(IconRules, DeviceBatteryWithoutReadingShowsNoInformation) {
    EXPECT_EQ(DeviceBatteryText(false, 255), u"");
    EXPECT_EQ(BatteryPicture(DeviceBatteryText(false, 255)), 12);
    // With the flag set, 255 becomes -1, which the table above maps to 11 instead of 12.
    EXPECT_EQ(DeviceBatteryText(true, 255), u"-1");
    EXPECT_EQ(DeviceBatteryText(false, 57), u"57");
    EXPECT_EQ(BatteryPicture(DeviceBatteryText(false, 100)), 10);
}

// The sum alone does not decide the colour: 5 is blue by itself but 4+1 is red, and 1+9 is red
// while 2+4 is blue. A second count of 0 or -3 is left out of the text.
TEST(IconRules, SatelliteCountTextAndColour) {
    constexpr COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    const struct {
        int first, second;
        std::u16string text;
        COLORREF colour;
    } cases[] = {{4, 0, u"4", red},   {5, 0, u"5", blue}, {2, 4, u"2+4", blue}, {1, 9, u"1+9", red},
                 {4, 1, u"4+1", red}, {0, 0, u"0", red},  {4, -3, u"4", red},   {3, 3, u"3+3", blue}};
    for (const auto& c : cases) {
        const SatCountFace face = SatCountFaceOf(c.first, c.second);
        EXPECT_EQ(face.text, c.text) << c.first << "," << c.second;
        EXPECT_EQ(face.colour, c.colour) << c.first << "," << c.second;
    }
}

// Quoted entries are character codes, so '3' is byte 51, not 3.
TEST(IconRules, ReceiverPictureByModelByte) {
    const struct {
        uint8_t byte;
        int picture;
    } cases[] = {{1, 2},   {19, 2},  {6, 1},    {7, 3},    {24, 4},   {9, 5},    {0, 6},
                 {'E', 6}, {31, 6},  {'2', 7},  {'s', 8},  {27, 9},   {0x40, 9}, {'r', 9},
                 {' ', 9}, {'0', 9}, {',', 10}, {'G', 10}, {'3', 11}, {'5', 11}, {'P', 11}};
    for (const auto& c : cases)
        EXPECT_EQ(ReceiverPicture(ModelCodeFromByte(c.byte)), c.picture) << int(c.byte);
    // Code 0 is not byte 0: that byte gives picture 6 above, so its model code must be nonzero.
    EXPECT_EQ(ReceiverPicture(0), 1); // no model code (receivers of the other protocols)
}

// Types without a picture give 0; 41 checks that the match on 39 and 40 goes no further.
TEST(IconRules, AntennaPictureByType) {
    const struct {
        int type, picture;
    } cases[] = {{39, 1},  {40, 1},  {21, 2},  {38, 3}, {109, 4}, {265, 5},
                 {252, 6}, {186, 7}, {381, 8}, {0, 0},  {41, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AntennaPicture(c.type), c.picture) << c.type;
}

TEST(IconRules, PicturesCentredInTheFace) {
    const RECT face{0, 0, 40, 30};
    // Odd margins round down: (40 - 31) / 2 gives left 4, and right is 4 + 31 = 35.
    const RECT p = CentredPicture(face, 31, 15);
    EXPECT_EQ(p.left, 4);
    EXPECT_EQ(p.right, 35);
    EXPECT_EQ(p.top, 7);
    EXPECT_EQ(p.bottom, 22);
    // A zero size returns the face's own edges; plain centring of zero width would put left at 11.
    const RECT full = CentredPicture(RECT{2, 3, 20, 40}, 0, 0); // the whole face
    EXPECT_EQ(full.left, 2);
    EXPECT_EQ(full.bottom, 40);
    // The picture hangs over both sides: (20 - 28) / 2 = -4, so left lies outside the face.
    const RECT wider = CentredPicture(RECT{0, 0, 20, 36}, 28, 36); // odd overflow truncates to zero
    EXPECT_EQ(wider.left, -4);
}

} // namespace
} // namespace olza::gnss
