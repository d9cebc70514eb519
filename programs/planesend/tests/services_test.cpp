// The writers' services: points of the coordinate list by number, model and serial number.

#include "programs/planesend/send_services.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace olza::planesend;

// Sets up three points that differ in what they carry: 101 has a name, XY and height, 102 a name
// and XY, 103 neither name nor coordinates.
class Services : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(JZaInit(), 0);
        // Starts from an empty list, so that 104 and 0 in the table are unknown numbers.
        JZaReset();
        const int k1 = JZaAppendNoName(101, u"\u5883\u754C1"); // 境界1
        ASSERT_GE(k1, 0);
        ASSERT_EQ(JZaPutXY(k1, 12.5, -3.25), 0);
        ASSERT_EQ(JZaPutZ(k1, 7.125), 0);
        const int k2 = JZaAppendNoName(102, u"XY");
        ASSERT_EQ(JZaPutXY(k2, 1.0, 2.0), 0);
        ASSERT_GE(JZaAppendNoName(103, u""), 0); // listed without coordinates
    }
};

TEST_F(Services, PointsByNumber) {
    struct Case {
        int no;
        // 0 means found and 1 means not, for PointHasXY and PointHasZ too, so a plain truth test
        // on them would read backwards.
        int name, xy, xyz, hasXY, hasZ;
        // Names come back in Shift-JIS. The literal is split before the 1, which the hex escape
        // would otherwise take in as a further digit.
        const char* text;
        double x, y, z;
    } cases[] = {
        {101, 0, 0, 0, 0, 0, "\x8B\xAB\x8A\x45" "1", 12.5, -3.25, 7.125},
        {102, 0, 0, 0, 0, 1, "XY", 1.0, 2.0, 0},
        {103, 0, 1, 1, 1, 1, "", 0, 0, 0},
        {104, 1, 1, 1, 1, 1, "", 0, 0, 0},
        {0, 1, 1, 1, 1, 1, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        // Prefilled, like the 9s below, to show that a failed lookup writes an empty name and
        // zeros. 102 succeeds without a height and gives z as 0.
        char name[17] = "garbage";
        EXPECT_EQ(GetPointName(c.no, name), c.name);
        EXPECT_STREQ(name, c.text);
        double x = 9, y = 9, z = 9;
        EXPECT_EQ(GetPointXY(c.no, &x, &y), c.xy);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        x = y = 9;
        EXPECT_EQ(GetPointXYZ(c.no, &x, &y, &z), c.xyz);
        EXPECT_EQ(z, c.z);
        EXPECT_EQ(PointHasXY(c.no), c.hasXY);
        EXPECT_EQ(PointHasZ(c.no), c.hasZ);
    }
}

TEST_F(Services, ModelAndSerial) {
    // Commas in the model come back as full stops.
    SetStrJkn(u"UsrKisyu", u"TS-1,2,3");
    SetStrJkn(u"UsrKisyuNo", u"\u6A5F123"); // 機123
    char model[20] = {}, serial[20] = {};
    GetSendModel(model);
    GetSendSerial(serial);
    EXPECT_STREQ(model, "TS-1.2.3");
    EXPECT_STREQ(serial, "\x8B\x40" "123");
    SetStrJkn(u"UsrKisyu", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    GetSendModel(model);
    EXPECT_STREQ(model, "ABCDEFGHIJKLMNOPQRS"); // 20 bytes with the terminator
}

} // namespace
