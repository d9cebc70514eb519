// The line geometry of the line check with the device's display settings: offsets rounded to
// centimetres, a width's own value inside, coincident line points outside, and the face check.

#include "programs/xsecobs/line_check.h"

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::xsecobs {
namespace {

class XsecLineCheckTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
    }
};

TEST_F(XsecLineCheckTest, OffsetsAgainstTheWidth) {
    const formkit::RoundingSettings r;
    // The line along +y from the instrument.
    const XsecPlane p1{0, 0}, p2{0, 10};
    struct Case {
        double x, y, width;
        double offset;
        bool inside;
    } cases[] = {
        {0.004, 5, 0.01, 0.0, true},  // shown as 0.00: inside any width
        {-0.004, 5, 0.01, 0.0, true},
        {0.1, 5, 0.1, 0.1, true},     // equal to the width
        {-0.1, 5, 0.1, -0.1, true},   // either side
        {0.11, 5, 0.1, 0.11, false},
        {-0.5, 5, 0.1, -0.5, false},
        {0.0, -5, 0.1, 0.0, true},    // behind the instrument, still on the line
    };
    for (const Case& c : cases) {
        const XsecOffset o = XsecLineOffset(r, p1, p2, {c.x, c.y}, c.width);
        EXPECT_NEAR(std::fabs(o.offset), std::fabs(c.offset), 1e-9) << c.x;
        EXPECT_EQ(o.inside, c.inside) << c.x;
    }
    // The sign is the frame's: one side positive, the other negative.
    EXPECT_LT(XsecLineOffset(r, p1, p2, {0.5, 5}, 0.1).offset * XsecLineOffset(r, p1, p2, {-0.5, 5}, 0.1).offset, 0);
    // No line (both points together): outside with 0.00.
    const XsecOffset none = XsecLineOffset(r, p1, p1, {0, 5}, 9.99);
    EXPECT_EQ(none.offset, 0.0);
    EXPECT_FALSE(none.inside);
}

TEST_F(XsecLineCheckTest, SightedPositionsAndTheFaceCheck) {
    const formkit::RoundingSettings r;
    // 90° horizontal, level sighting of 10 m: (0, 10), from the zenith or from the horizon.
    XsecPlane p = XsecSighted(r, 0, 90.0, 90.0, 10.0);
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 10.0, 1e-9);
    p = XsecSighted(r, 1, 90.0, 0.0, 10.0);
    EXPECT_NEAR(p.y, 10.0, 1e-9);
    // 60° from the zenith: the horizontal distance is 10 sin 60°.
    p = XsecSighted(r, 0, 0.0, 60.0, 10.0);
    EXPECT_NEAR(p.x, 8.660, 1e-9);

    struct Face {
        double v;
        int vzero;
        bool one;
    } faces[] = {{90, 0, true}, {0.0001, 0, true}, {179.5959, 0, true}, {180, 0, false}, {0, 0, false},
                 {270, 0, false}, {0, 1, true}, {89.5959, 1, true}, {90, 1, false}, {270, 1, false},
                 {270.0001, 1, true}, {180, 1, false}};
    for (const Face& f : faces)
        EXPECT_EQ(XsecFaceOne(f.v, f.vzero), f.one) << f.v << " zero " << f.vzero;
}

} // namespace
} // namespace olza::xsecobs
