// The settings of program 360: defaults, the flags read at start and written at exit, and the
// shared next point number.

#include "programs/fixobs/tests/store_fixture.h"

#include "libs/tslink/tslink.h"

namespace olza::fixobs {
namespace {

using SettingsTest = FixStoreTest;

// Returns "(missing)" when GetAppJkn gives anything but 0, so a test can tell an absent key from
// one stored as empty text.
std::u16string Stored(int program, const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"(missing)";
}

TEST_F(SettingsTest, DefaultsWithNothingStored) {
    EXPECT_EQ(FixFaceCountIndex(), 1);
    EXPECT_EQ(FixDistanceCountIndex(), 1);
    EXPECT_EQ(FixBacksightSetting(), 1);
    EXPECT_EQ(FixHangawaMsgFlg(), 1);
    double factor = 0, elevation = 0;
    // With nothing stored, scale and projection follow the TSLINK settings, so the expected values
    // are read live. The flag is 1 only when the mode reads exactly 1.
    EXPECT_EQ(FixGetScale(&factor), TSLINKGetCnfMode(1) == 1 ? 1 : 0);
    EXPECT_EQ(factor, TSLINKGetCnfFactor(4));
    EXPECT_EQ(FixGetProjection(&elevation), TSLINKGetCnfMode(2) == 1 ? 1 : 0);
    EXPECT_EQ(elevation, TSLINKGetCnfFactor(5));
}

TEST_F(SettingsTest, ConditionsAreWrittenInTheirFormats) {
    FixWriteConditions(0, 1, 0, 0, 1.0, 0, 0.0);
    EXPECT_EQ(Stored(360, u"AngCnt"), u"0");
    EXPECT_EQ(Stored(360, u"SclFlg"), u"0");
    EXPECT_EQ(Stored(360, u"Scl"), u"1.000000");
    EXPECT_EQ(Stored(360, u"Hyoko"), u"0.000");
    double factor = 0;
    // The stored 0 and 1.0 now take the place of the TSLINK values.
    EXPECT_EQ(FixGetScale(&factor), 0);
    EXPECT_EQ(factor, 1.0);
}

TEST_F(SettingsTest, FlagsCountAsSetOnlyWhenTheyReadOne) {
    SetAppJkn(360, u"KousiSD", u"2");
    SetAppJkn(360, u"KousiCheck", u"1");
    SetAppJkn(360, u"Fs", u"1.5");
    FixFlags f = FixLoadFlags();
    EXPECT_EQ(f.kousiSD, 0);
    EXPECT_EQ(f.kousiCheck, 1);
    EXPECT_EQ(f.lockOff, 0);
    EXPECT_EQ(f.fs, 1.5);
    // Saving writes back what was loaded: the stored "2" becomes "0", and LockOff, never set here,
    // gets a key too.
    FixSaveFlags(f);
    EXPECT_EQ(Stored(360, u"KousiSD"), u"0");
    EXPECT_EQ(Stored(360, u"Fs"), u"1.5000");
    EXPECT_EQ(Stored(360, u"LockOff"), u"0");
}

TEST_F(SettingsTest, NextPointStepsWithinRangeOnly) {
    struct Case {
        int count, step, number;
        const char16_t* expected;
    };
    // NoCount 0 counts up and 1 counts down by NoMov: 5 + 2 = 7, 5 - 1 = 4. Results of 0 and
    // 100000 fall outside the range, so nothing is written.
    for (const Case& c : {Case{1, 1, 1, u"(missing)"}, Case{0, 1, 99999, u"(missing)"}, Case{0, 2, 5, u"7"},
                          Case{1, 1, 5, u"4"}}) {
        JKJknInit();
        SetIntJkn(u"NoCount", c.count);
        SetIntJkn(u"NoMov", c.step);
        FixAdvanceNextPoint(c.number, u"P1");
        EXPECT_EQ(Stored(99999, u"NextNo"), c.expected) << c.number;
    }
    // Reads what the last case left behind, so the case ending in 4 must stay last.
    int number = 0;
    std::u16string name;
    FixNextPoint(&number, &name);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(name, Stored(99999, u"NextNm"));
}

} // namespace
} // namespace olza::fixobs
