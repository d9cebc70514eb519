// The server's conditions and stations, and the plain functions.

#include "outside/alignkit/alignkit.h"

#include "platform/files/registry.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Fixture for the server's tests. Put and its two wrappers write values under the registry key,
// and Conditions fetches the server's whole 168-byte block so that single bytes can be checked. A
// stored value reaches a server that is built or reloaded after the write.
class Server : public olza::testkit::DeviceTest {
protected:
    static void Put(const char16_t* name, DWORD type, const void* data, size_t size) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\alignkit", 0, nullptr, 0, 0,
                                 nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void PutNumber(const char16_t* name, DWORD value) { Put(name, REG_DWORD, &value, sizeof value); }
    static void PutText(const char16_t* name, const std::u16string& text) {
        // The size counts bytes and includes the final zero: 交点 takes (2 + 1) * 2 = 6.
        Put(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    static std::array<uint8_t, 168> Conditions(Cal_Server& server) {
        std::array<uint8_t, 168> bytes;
        // A filler other than zero, so that bytes the server leaves unwritten fail the checks for
        // zero.
        bytes.fill(0xEE);
        EXPECT_EQ(server.GetConditions(bytes.data()), 0);
        return bytes;
    }
};

TEST_F(Server, ConditionsBytesWithoutAnythingStored) {
    Cal_Server server;
    const auto b = Conditions(server);
    // "IP" in UTF-16 and its NUL, the rest of the name zero.
    EXPECT_EQ(b[0], 'I');
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 'P');
    EXPECT_EQ(b[3], 0);
    for (int i = 4; i < 132; ++i)
        ASSERT_EQ(b[static_cast<size_t>(i)], 0) << i;
    // Four 16-bit values, low byte first: angle digits, angle rounding, distance digits, distance
    // rounding.
    const uint8_t rounding[8] = {1, 0, 1, 0, 4, 0, 1, 0}; // angle 1 decimal half up, distance 4 half up
    EXPECT_EQ(std::memcmp(b.data() + 132, rounding, 8), 0);
    for (int i = 140; i < 166; ++i)
        ASSERT_EQ(b[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(b[166], 20);
    EXPECT_EQ(b[167], 0);
}

TEST_F(Server, StoredConditionsAreReadAtConstructionAndOnReload) {
    Cal_Server server;
    PutText(u"IpName", u"交点");
    PutNumber(u"AngleDigits", 2);
    PutNumber(u"AngleRounding", 0);
    PutNumber(u"DistDigits", 3);
    PutNumber(u"DistRounding", 3);
    PutNumber(u"DefaultPitch", 100);
    EXPECT_EQ(Conditions(server)[166], 20) << "not read again before ReloadConditions";
    EXPECT_EQ(server.ReloadConditions(), 0);
    auto b = Conditions(server);
    const uint8_t name[6] = {0xA4, 0x4E, 0xB9, 0x70, 0, 0}; // 交 U+4EA4, 点 U+70B9
    EXPECT_EQ(std::memcmp(b.data(), name, 6), 0);
    const uint8_t rounding[8] = {2, 0, 0, 0, 3, 0, 3, 0};
    EXPECT_EQ(std::memcmp(b.data() + 132, rounding, 8), 0);
    EXPECT_EQ(b[166], 100);
    Cal_Server fresh;
    EXPECT_EQ(Conditions(fresh), b);
    // Values out of range read as their defaults.
    PutNumber(u"AngleDigits", 3);
    // DistRounding 3 was kept above, so 4 is the first value past its range.
    PutNumber(u"DistRounding", 4);
    PutNumber(u"DefaultPitch", 0);
    Cal_Server bad;
    b = Conditions(bad);
    EXPECT_EQ(b[132], 1);
    EXPECT_EQ(b[138], 1);
    EXPECT_EQ(b[166], 20);
    EXPECT_EQ(bad.GetConditions(nullptr), kAlignBadInput);
}

TEST_F(Server, StationConversionsAtPitch20) {
    Cal_Server server;
    ASSERT_EQ(server.SetPitch(20), 0);
    struct Case {
        double add;
        int32_t station;
        double plus;
    };
    // The station is the floor of distance / pitch and plus is the rest, which is never negative:
    // -5 / 20 = -0.25 gives station -1, and -5 - (-1 * 20) = 15. The values just beside a multiple
    // of 20 catch truncation toward zero and rounding across a station.
    const Case cases[] = {{245.5, 12, 5.5},
                          {-5.0, -1, 15.0},
                          {0, 0, 0},
                          {20, 1, 0},
                          {-20, -1, 0},
                          {-20.0001, -2, 19.9999},
                          {199999.9999, 9999, 19.9999},
                          {-19999.9999, -1000, 0.0001}};
    for (const Case& c : cases) {
        int32_t station = 0;
        double plus = -1;
        ASSERT_EQ(server.AddDistToStationOp(c.add, &station, &plus), 0);
        EXPECT_EQ(station, c.station) << c.add;
        EXPECT_NEAR(plus, c.plus, 1e-9) << c.add;
        double add = 0;
        // Goes back from the expected pair, not the computed one, so each direction is tested by
        // itself.
        ASSERT_EQ(server.StationToAddDistOp(c.station, c.plus, &add), 0);
        EXPECT_NEAR(add, c.add, 1e-9);
    }
    int32_t station = 0;
    double plus = 0;
    EXPECT_EQ(server.AddDistToStationOp(NAN, &station, &plus), kAlignBadInput);
    EXPECT_EQ(server.AddDistToStationOp(1, nullptr, &plus), kAlignBadInput);
    EXPECT_EQ(server.SetPitch(0), kAlignBadInput);
    EXPECT_EQ(server.SetPitch(101), kAlignBadInput);
}

TEST_F(Server, StationsRoundTripOverTheWholeRangeOfAddedDistances) {
    for (int16_t pitch : {1, 20, 100}) {
        Cal_Server server;
        ASSERT_EQ(server.SetPitch(pitch), 0);
        // Every 0.1 mm would be 10^8 values at pitch 100; a prime step in tenths of a millimetre
        // still lands on every remainder class, and the edges are added.
        const int64_t low = -1000LL * pitch * 10000, high = 10000LL * pitch * 10000;
        int checked = 0;
        // The step grows with the pitch, so each pitch gets the same number of starting values:
        // 110000000 / 9973 gives 11030, and three values at each make 33090 checks.
        for (int64_t tenths = low; tenths <= high; tenths += 9973 * pitch) {
            for (int64_t t : {tenths, std::min(tenths + 1, high), tenths - 1}) {
                const double add = static_cast<double>(t) / 10000;
                int32_t station = 0;
                double plus = 0;
                ASSERT_EQ(server.AddDistToStationOp(add, &station, &plus), 0);
                ASSERT_GE(plus, 0) << add;
                ASSERT_LT(plus, pitch) << add;
                // The expected station comes from the whole-number tenths: at pitch 20, t = -50000
                // is -5.0, and -50000 / 200000 = -0.25 has the floor -1.
                ASSERT_EQ(station,
                          static_cast<int32_t>(std::floor(static_cast<double>(t) / (10000.0 * pitch))))
                    << add;
                double back = 0;
                ASSERT_EQ(server.StationToAddDistOp(station, plus, &back), 0);
                ASSERT_NEAR(back, add, 1e-9) << add;
                ++checked;
            }
        }
        EXPECT_GT(checked, 30000);
    }
}

TEST_F(Server, ThePitchOfANewServerIsTheDefaultPitch) {
    // Stored before the server is built, and SetPitch is not called: 60 at pitch 25 is 2 * 25 +
    // 10. At the built-in 20 it would be station 3 with nothing left.
    PutNumber(u"DefaultPitch", 25);
    Cal_Server server;
    int32_t station = 0;
    double plus = 0;
    ASSERT_EQ(server.AddDistToStationOp(60, &station, &plus), 0);
    EXPECT_EQ(station, 2);
    EXPECT_NEAR(plus, 10, 1e-12);
}

TEST_F(Server, PlainFunctionsRoundThroughMathkit) {
    // The arguments are decimals, rounding mode and value: mode 1 takes 2.9995 to 3.000, mode 0
    // cuts 2.9999 to 2.999, mode 3 raises 1.001 to 1.01.
    EXPECT_EQ(Marrtn(3, 1, 2.9995), 3.0);
    EXPECT_EQ(Marrtn(3, 0, 2.9999), 2.999);
    EXPECT_EQ(Marrtn(2, 3, 1.001), 1.01);
    // 90.3 reads as 90 degrees 30 minutes, the digits after the point being minutes; the half
    // degree is pi / 360.
    EXPECT_NEAR(Dms_To_Rad(90.3), M_PI / 2 + M_PI / 360, 1e-15);
    // 10°00'00.06" to one decimal of a second: 10°00'00.1".
    const double rad = (10 + 0.06 / 3600) * M_PI / 180;
    EXPECT_NEAR(Angle_Marrtn(1, 1, rad), (10 + 0.1 / 3600) * M_PI / 180, 1e-14);
    // A negative angle is also brought into one turn, so the expected value is 2 pi less the
    // rounded angle.
    EXPECT_NEAR(Angle_Normal(1, 1, -rad), 2 * M_PI - (10 + 0.1 / 3600) * M_PI / 180, 1e-14);
    EXPECT_NEAR(Angle_Normal(0, 1, 2 * M_PI + 0.5), Angle_Marrtn(0, 1, 0.5), 1e-12);
    EXPECT_EQ(Length_Cal(1, 2, 4, 6), 5.0);
    Cal_Server server;
    // 1.23456789 and 5.55555 have more decimals than the default four for distances, so rounding
    // in the Adjust calls would change them.
    double xy[2] = {1.23456789, 2.3456789}, x = 3.3, y = 4.4, v = 5.55555;
    EXPECT_EQ(server.AdjustPoint(xy), 0);
    EXPECT_EQ(server.AdjustXY(&x, &y), 0);
    EXPECT_EQ(server.AdjustLength(&v), 0);
    EXPECT_EQ(xy[0], 1.23456789);
    EXPECT_EQ(xy[1], 2.3456789);
    EXPECT_EQ(x, 3.3);
    EXPECT_EQ(y, 4.4);
    EXPECT_EQ(v, 5.55555);
}

} // namespace
