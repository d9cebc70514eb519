// The texts of angles, numbers and directions.

#include "programs/gnss-common/formats.h"

#include "outside/gnsscalc/gnsscalc.h"

#include <gtest/gtest.h>

namespace olza::gnsscommon {
namespace {

// 35.999999999 is 0.0000036 seconds short of 36 degrees, so rounding has to carry through seconds,
// minutes and degrees. The sign is dropped, and degrees are padded with blanks to three places.
TEST(Formats, Dms) {
    struct Case {
        double degrees;
        const char16_t* text;
    };
    for (const Case& c : {Case{35.999999999, u" 36-00-00.00000"}, Case{-35.5, u" 35-30-00.00000"},
                          Case{139.0 + 44.0 / 60 + 28.8 / 3600, u"139-44-28.80000"},
                          Case{0.0, u"  0-00-00.00000"}, Case{36.103, u" 36-06-10.80000"}})
        EXPECT_EQ(FormatDms(c.degrees), c.text) << c.degrees;
    // The packed form of the same angle must give the same text as the plain degrees above.
    double deg = 36.103;
    EXPECT_EQ(FormatLatLon(gc_DegToPacked(&deg)), u" 36-06-10.80000");
}

TEST(Formats, ExponentAndFixed) {
    struct Case {
        double value;
        const char16_t* text;
    };
    // 9.99999999 rounds up to 10.0000000 at seven decimals, so the mantissa returns to 1 and the
    // exponent rises by one.
    for (const Case& c : {Case{0.0, u"+0.0000000E+000"}, Case{1234.5, u"+1.2345000E+003"},
                          Case{-0.00012, u"-1.2000000E-004"}, Case{9.99999999, u"+1.0000000E+001"},
                          Case{-99.999999999, u"-1.0000000E+002"}, Case{1.0, u"+1.0000000E+000"}})
        EXPECT_EQ(FormatExponent(c.value), c.text) << c.value;
    EXPECT_EQ(FormatFixed(-14085.8505, 3), u"-14085.851");
    EXPECT_EQ(FormatFixed(2.0, 0), u"2");
}

// Positive n gives south and positive e gives west, so the words run opposite to the signs.
// Differences as small as 5e-8 count as zero.
TEST(Formats, DirectionWords) {
    struct Case {
        double n, e;
        const char16_t* word;
    };
    for (const Case& c : {Case{5, 0, u"南"}, Case{0, -5, u"東"}, Case{0, 0, u"ＯＫ"}, Case{-5, -5, u"北東"},
                          Case{-5, 0, u"北"}, Case{0, 5, u"西"}, Case{5, 5, u"南西"}, Case{-5, 5, u"北西"},
                          Case{5, -5, u"南東"}, Case{5e-8, -5e-8, u"ＯＫ"}})
        EXPECT_EQ(DirectionWord(c.n, c.e), c.word) << c.n << " " << c.e;
}

// One-digit zones get a leading full-width space, which keeps the texts equally long.
TEST(Formats, ZoneTextsAreFullWidth) {
    EXPECT_EQ(ZoneText(1), u"　１系");
    EXPECT_EQ(ZoneText(9), u"　９系");
    EXPECT_EQ(ZoneText(10), u"１０系");
    EXPECT_EQ(ZoneText(19), u"１９系");
}

} // namespace
} // namespace olza::gnsscommon
