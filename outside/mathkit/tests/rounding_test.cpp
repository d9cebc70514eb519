// Rounding methods on decimal values: every method at the .x2/.x3/.x5 boundaries, both signs,
// and the values whose doubles sit just beside the decimal.

#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Expected results by method: cut off, half up, 二捨三入, round up.
struct MethodCase {
    double value;
    int16_t digits;
    double expected[4];
};

const MethodCase kMethodCases[] = {
    {1.20, 1, {1.2, 1.2, 1.2, 1.2}},
    {1.22, 1, {1.2, 1.2, 1.2, 1.3}},
    {1.23, 1, {1.2, 1.2, 1.3, 1.3}},
    {1.249, 1, {1.2, 1.2, 1.3, 1.3}},
    {1.25, 1, {1.2, 1.3, 1.3, 1.3}},
    {1.29, 1, {1.2, 1.3, 1.3, 1.3}},
    {2.2, 0, {2, 2, 2, 3}},
    {2.3, 0, {2, 2, 3, 3}},
    {2.5, 0, {2, 3, 3, 3}},
    {0.0123, 3, {0.012, 0.012, 0.013, 0.013}},
    {0.05326, 3, {0.053, 0.053, 0.053, 0.054}},
    {123.456785, 5, {123.45678, 123.45679, 123.45679, 123.45679}},
    {0.70710678118654757, 6, {0.707106, 0.707107, 0.707107, 0.707107}},
    // Doubles just below or above the decimal: the decimal decides.
    {2.675, 2, {2.67, 2.68, 2.68, 2.68}},      // scaled: 267.49999999999997
    {1.005, 2, {1.00, 1.01, 1.01, 1.01}},      // 100.49999999999999
    {2.9995, 3, {2.999, 3.000, 3.000, 3.000}}, // 2999.4999999999995
    {4.35, 1, {4.3, 4.4, 4.4, 4.4}},           // 43.499999999999993
    {0.29, 2, {0.29, 0.29, 0.29, 0.29}},       // 28.999999999999996: 29 cm, never 28 or 30
    {1.1, 1, {1.1, 1.1, 1.1, 1.1}},            // 11.000000000000002: no round-up from noise
    {12.0, 3, {12, 12, 12, 12}},
    {0.0, 3, {0, 0, 0, 0}},
};

TEST(MathkitRounding, EveryMethodDigitsAndSign) {
    for (const auto& c : kMethodCases) {
        for (double sign : {1.0, -1.0}) {
            for (int32_t method = 0; method < 4; ++method) {
                SCOPED_TRACE(testing::Message()
                             << sign * c.value << " digits " << c.digits << " method " << method);
                double v = sign * c.value;
                Calc_marrtn(c.digits, method, &v);
                EXPECT_EQ(v, sign * c.expected[method]);
                // The returning form agrees, except that its 0 digits means "no rounding".
                EXPECT_EQ(Calc_marrtnS(c.digits, method, sign * c.value),
                          c.digits == 0 ? sign * c.value : sign * c.expected[method]);
            }
        }
    }
}

TEST(MathkitRounding, ZeroDigitsWholeUnitsVersusNoRounding) {
    double v = 12.5;
    Calc_marrtn(0, 1, &v);
    EXPECT_EQ(v, 13.0);
    EXPECT_EQ(Calc_marrtnS(0, 1, 12.5), 12.5);
    EXPECT_EQ(Calc_marrtnS(0, 3, -0.70710678118654757), -0.70710678118654757);
}

TEST(MathkitRounding, CoordinateSwitch) {
    struct Case {
        int32_t zhyCmp;
        double expected;
    };
    const Case cases[] = {{0, 12.346}, {1, 12.3456}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zhyCmp);
        double v = 12.3456;
        Calc_marrtnA(c.zhyCmp, 3, 1, &v);
        EXPECT_EQ(v, c.expected);
    }
}

TEST(MathkitRounding, EdgeValues) {
    double v = -0.004;
    Calc_marrtn(2, 1, &v);
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(std::signbit(v)) << "a value rounded to zero loses its sign";

    v = 2.5;
    Calc_marrtn(0, 7, &v); // an unknown method rounds half up
    EXPECT_EQ(v, 3.0);

    v = 1e17 + 16; // no fraction left at 3 decimals: unchanged
    Calc_marrtn(3, 3, &v);
    EXPECT_EQ(v, 1e17 + 16);

    v = std::numeric_limits<double>::quiet_NaN();
    Calc_marrtn(3, 1, &v);
    EXPECT_TRUE(std::isnan(v));
    v = -std::numeric_limits<double>::infinity();
    Calc_marrtn(3, 1, &v);
    EXPECT_EQ(v, -std::numeric_limits<double>::infinity());

    Calc_marrtn(3, 1, nullptr);
    Calc_marrtnA(0, 3, 1, nullptr);
}

} // namespace
