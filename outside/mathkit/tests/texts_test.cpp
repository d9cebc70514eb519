// Display texts of numbers and angles, against texts written out by hand.

#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <string>

namespace {

// Checks the functions that write numbers and angles as display text into a caller's WCHAR buffer.
// Neither call takes a buffer length, so the tests provide this many units, and the last one adds
// a marker behind them. Results pass through narrow to be compared with plain literals.
constexpr int kUnits = 128;

// Stops after kUnits, so a text without a terminator comes back with 128 characters and fails the
// size check of the last test. Units beyond ASCII become question marks and show up as a mismatch.
std::string narrow(const WCHAR* text) {
    std::string s;
    for (int i = 0; i < kUnits && text[i] != u'\0'; ++i)
        s += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return s;
}

// The parts are simply added, so a negative angle is made by negating the whole result; a minus on
// zero degrees would be lost.
double rad_of(double degrees, double minutes, double seconds) {
    return (degrees + minutes / 60.0 + seconds / 3600.0) * (std::numbers::pi / 180.0);
}

TEST(MathkitTexts, NumberText) {
    struct Case {
        double value;
        // A minimum for the part before the point, padded with spaces: 123.4567 with 6 gets three.
        int32_t intDigits;
        int32_t decimals;
        int32_t method;
        const char* text;
    };
    const Case cases[] = {
        {12.3456, 0, 3, 1, "12.346"},
        {12.3454, 0, 3, 1, "12.345"},
        {-12.3456, 0, 3, 1, "-12.346"},
        {-0.0004, 0, 3, 1, "0.000"}, // rounded to zero: no "-0.000"
        {-1.5, 4, 3, 1, "  -1.500"}, // the sign counts in the integer width
        {1.5, 4, 3, 1, "   1.500"},
        {123.4567, 6, 4, 1, "   123.4567"},
        {2.675, 0, 2, 1, "2.68"},
        {2.675, 0, 2, 0, "2.67"},
        {2.9995, 8, 3, 1, "       3.000"},
        {0.29, 1, 2, 0, "0.29"},
        {1234.5, 3, 0, 1, "1235"}, // wider than the minimum; no point without decimals
        {7.0, 5, 0, 0, "    7"},
        {1.23, 0, 1, 2, "1.3"},
        {1.22, 0, 1, 2, "1.2"},
        {-1.201, 0, 2, 3, "-1.21"},
        {0.05, 0, 1, 1, "0.1"},
        {99999999.9999, 0, 4, 1, "99999999.9999"},
        {1e9, 0, 3, 1, "1000000000.000"},
        {0.0, 0, 0, 1, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.value << " " << c.intDigits << " " << c.decimals << " " << c.method);
        WCHAR out[kUnits];
        Calc_fmpr(c.value, c.intDigits, c.decimals, c.method, out);
        EXPECT_EQ(narrow(out), c.text);
    }
}

TEST(MathkitTexts, AngleText) {
    struct Case {
        double rad;
        // Minimum length of the whole text, not of the degrees: 12-03-04.56 has 11 characters, so
        // 12 adds one space.
        int32_t width;
        // Rounding at this decimal carries through minutes and degrees: 59 minutes 59.99995
        // seconds with 4 gives 1-00-00.0000, and 359-59-59.5 with 0 gives 360-00-00, not zero.
        int32_t secDecimals;
        int32_t method;
        const char* text;
    };
    const Case cases[] = {
        {rad_of(359, 59, 59.4), 9, 0, 1, "359-59-59"},
        {rad_of(359, 59, 59.5), 9, 0, 1, "360-00-00"},
        {rad_of(359, 59, 59.5), 9, 0, 0, "359-59-59"},
        {0.0, 9, 0, 1, "  0-00-00"},
        {std::numbers::pi / 4, 9, 0, 1, " 45-00-00"},
        {rad_of(12, 3, 4.56), 9, 1, 1, "12-03-04.6"},
        {rad_of(12, 3, 4.56), 12, 2, 1, " 12-03-04.56"},
        {rad_of(12, 3, 4.56), 0, 0, 1, "12-03-05"},
        {-rad_of(0, 30, 0), 9, 0, 1, " -0-30-00"},
        {-rad_of(0, 0, 0.4), 9, 0, 1, "  0-00-00"},
        {rad_of(0, 59, 59.99995), 0, 4, 1, "1-00-00.0000"},
        {rad_of(0, 59, 59.99995), 0, 4, 0, "0-59-59.9999"},
        {rad_of(10, 0, 0.3), 0, 0, 2, "10-00-01"},
        {rad_of(10, 0, 0.2), 0, 0, 2, "10-00-00"},
        {rad_of(10, 0, 0.01), 0, 0, 3, "10-00-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WCHAR out[kUnits];
        Calc_angpr(c.rad, c.width, c.secDecimals, c.method, out);
        EXPECT_EQ(narrow(out), c.text);
    }
}

TEST(MathkitTexts, StaysInsideTheBuffer) {
    const double values[] = {1e300, -1e17, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 123.456};
    for (double v : values) {
        SCOPED_TRACE(v);
        WCHAR out[kUnits + 1];
        // Sits one unit past the usable buffer, so a write beyond the end changes it.
        out[kUnits] = u'#';
        // Asks for far more width and decimals than fit. Only the length is checked, so the text
        // for such values is left open.
        Calc_fmpr(v, 1000, 1000, 1, out);
        EXPECT_LT(narrow(out).size(), static_cast<size_t>(kUnits));
        Calc_angpr(v, 1000, 1000, 1, out);
        EXPECT_LT(narrow(out).size(), static_cast<size_t>(kUnits));
        EXPECT_EQ(out[kUnits], u'#');
    }
    // A null output must simply be tolerated; returning without a crash is the whole check.
    Calc_fmpr(1.0, 0, 3, 1, nullptr);
    Calc_angpr(1.0, 9, 0, 1, nullptr);
}

} // namespace
