// Cell texts of the satellite list and the detail dialog's fields and typed names.

#include "libs/gnsslink/face/sat_texts.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

// Checks the texts made from satellite records: the list's cells, the signal class, the detail
// dialog's fields, and the way back from a typed name to a satellite key. gps7() supplies a GPS
// record with an L1 level only, which the list and signal tests then change field by field. The
// detail test uses TrackedSatellite records instead, and the last test needs no record at all.
SatelliteRecord gps7() {
    SatelliteRecord r;
    r.id = 7;
    r.system = kGps;
    r.number = 7;
    r.azimuth = 45;
    r.elevation = 8;
    r.signal = {45.3, 0, 0, 0};
    r.flag = 1;
    return r;
}

TEST(SatTexts, CellsOfTheList) {
    SatelliteRecord r = gps7();
    const std::u16string expected[] = {u"○",    u"G7",   u" 45\uFF9F", u" 8\uFF9F",
                                       u"45.3", u"----", u"----",      u"----"};
    // Column -1 is the mark in front of the name, hence the shift by one into expected. A level of
    // 0 reads as four dashes.
    for (int column = -1; column <= 6; ++column)
        EXPECT_EQ(SatCellText(r, column), expected[column + 1]) << column;
    r.system = kGlonass;
    r.number = 3;
    // The record still holds azimuth 45 and elevation 8, but with flag 0 both cells show dashes.
    r.flag = 0;
    r.signal = {40.0, 38.25, 31.0, 5.5};
    EXPECT_EQ(SatCellText(r, -1), u"┼");
    EXPECT_EQ(SatCellText(r, 0), u"R3");
    EXPECT_EQ(SatCellText(r, 1), u"---");
    EXPECT_EQ(SatCellText(r, 2), u"---");
    // 38.25 is exact in binary, so one decimal is a tie, and it goes to the even digit: 38.2, not
    // 38.3.
    EXPECT_EQ(SatCellText(r, 4), u"38.2"); // the L2 level
    EXPECT_EQ(SatCellText(r, 5), u"5.5");  // L2C is the fourth level
    EXPECT_EQ(SatCellText(r, 6), u"31.0"); // L5/L1P the third
    r.system = kSbas;
    EXPECT_EQ(SatCellText(r, -1), u"？");
    EXPECT_EQ(SatCellText(r, 0), u"?3");
}

TEST(SatTexts, SignalClass) {
    const struct {
        int flag;
        double l1, l2, l2c;
        int cls;
    } cases[] = {
        {1, 45.3, 0, 0, 1}, {1, 45.3, 0, 30, 2}, {1, 45.3, 20, 0, 2}, {0, 45.3, 20, 0, 0}, {1, 0, 20, 20, 0}};
    for (const auto& c : cases) {
        SatelliteRecord r = gps7();
        r.flag = c.flag;
        r.signal = {c.l1, c.l2, 0, c.l2c};
        // Class 0 needs only a cleared flag or a missing L1 level, whatever L2 holds. With both
        // present, L1 alone gives 1, and either L2 or L2C raises it to 2.
        EXPECT_EQ(SatSignalClass(r), c.cls) << c.flag << " " << c.l1 << " " << c.l2 << " " << c.l2c;
    }
}

TEST(SatTexts, DetailFields) {
    TrackedSatellite gps;
    gps.id = 7;
    gps.number = 7;
    gps.flags = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::u16string want_gps[] = {u"G7",     u"正常",     u"捕捉", u"未捕捉", u"捕捉",      u"未捕捉",
                                       u"使用中", u"使用可能", u"",     u"",       u"無効にする"};
    for (int f = 0; f <= 10; ++f)
        EXPECT_EQ(DetailText(gps, f), want_gps[f]) << f;

    TrackedSatellite glo;
    glo.id = 54;
    glo.system = kGlonass;
    glo.number = 3;
    glo.channel = -7;
    // Chosen so that fields 1 to 7 and 10 all read the opposite of the GPS record's. The last
    // field names the action on offer, so an unusable satellite offers to be enabled.
    glo.flags = {0, 0, 1, 1, 0, 1, 0, 0, 0, 1};
    const std::u16string want_glo[] = {u"R3",     u"異常",     u"未捕捉", u"捕捉", u"未捕捉",    u"捕捉",
                                       u"未使用", u"使用不能", u"FDMA：", u"-7",   u"有効にする"};
    for (int f = 0; f <= 10; ++f)
        EXPECT_EQ(DetailText(glo, f), want_glo[f]) << f;

    // The id, system and flags stay set, so the number alone decides that the fields are empty.
    glo.number = 0; // no satellite: every field empty
    for (int f = 0; f <= 10; ++f)
        EXPECT_EQ(DetailText(glo, f), u"") << f;
}

TEST(SatTexts, TypedNames) {
    const struct {
        // Names are read in either case, and a bare number counts as GPS. GPS keys equal the
        // number up to 32; GLONASS keys are 51 + number, so r3 gives 54 and R24 gives 75. 0 means
        // no satellite.
        std::u16string name;
        int key;
    } cases[] = {{u"g7", 7}, {u"G32", 32}, {u"7", 7},  {u"r3", 54}, {u"R24", 75}, {u"r25", 0},
                 {u"33", 0}, {u"", 0},     {u"g0", 0}, {u"x5", 0},  {u"r", 0},    {u"g-1", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyFromSatelliteName(c.name), c.key) << std::string(c.name.begin(), c.name.end());
}

} // namespace
} // namespace olza::gnss
