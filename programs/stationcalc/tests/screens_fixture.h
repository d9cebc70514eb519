#pragma once
// What the screen tests share: the stores opened empty with the rounding settings, nine known
// points around a station known in the test, keyed observations of them as the instrument would
// give them, and the fake instrument bound.

#include "programs/stationcalc/resection.h"
#include "programs/stationcalc/station_work.h"

#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/tests/program_host.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace olza::stationcalc::screen_test {

inline constexpr double kStationX = 1000.0, kStationY = 2000.0, kAxisZ = 51.5; // ground 50, ih 1.5
inline constexpr double kOrientation = 30.0;
inline constexpr double kTargetHeight = 1.3;

struct Known {
    int no;
    double x, y, z;
};
inline constexpr Known kPoints[] = {
    {1, 1080.0, 2030.0, 53.2}, {2, 1010.0, 2090.0, 49.0}, {3, 940.0, 2040.0, 55.0},
    {4, 960.0, 1930.0, 47.3},  {5, 1100.0, 1950.0, 50.0}, {6, 1050.0, 2150.0, 52.0},
    {7, 900.0, 1990.0, 48.0},  {8, 1020.0, 1880.0, 51.0}, {9, 880.0, 2110.0, 53.0}};

// ddd.mmss of whole seconds, a fifth of a second over so that truncation keeps the second.
inline double Dms(double degrees) {
    const long s = std::lround(degrees * 3600.0);
    const long d = s / 3600, m = (s / 60) % 60, sec = s % 60;
    return double(d) + double(m) / 100.0 + (double(sec) + 0.2) / 10000.0;
}

// The observation of known point `no` from the station (zenith angles, as the fake gives them).
inline KnownPointObservation Sighting(int no, bool distance, bool elevation) {
    const Known& p = kPoints[no - 1];
    const double dx = p.x - kStationX, dy = p.y - kStationY;
    const double hd = std::hypot(dx, dy), vd = p.z + kTargetHeight - kAxisZ;
    const double az = std::fmod(std::atan2(dy, dx) * 180.0 / std::numbers::pi - kOrientation + 720.0, 360.0);
    KnownPointObservation o;
    o.pointNo = no;
    o.horizontalAngle = Dms(az);
    o.verticalAngle = Dms(std::atan2(hd, vd) * 180.0 / std::numbers::pi);
    o.slopeDistance = distance ? std::round(std::hypot(hd, vd) * 1000.0) / 1000.0 : records::kStationNone;
    o.targetHeight = kTargetHeight;
    o.distanceMeasured = distance;
    o.elevationPoint = elevation;
    return o;
}

inline std::u16string Text4(double v) {
    return format(u"%.4f", v);
}

class StationScreens : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZhyChk", 0);
        for (const char16_t* key : {u"ZhyKeta", u"HigKeta", u"DisKeta"})
            SetIntJkn(key, key[0] == u'Z' ? 4 : 3);
        for (const char16_t* key : {u"ZhyHoho", u"HigHoho", u"DisHoho"})
            SetIntJkn(key, 1);
        SetIntJkn(u"ZhyCmp", 0);
        SetIntJkn(u"SinKeta", 0);
        for (const Known& p : kPoints) {
            const int i = JZaAppendNoName(p.no, format(u"K%d", p.no).c_str());
            ASSERT_GE(i, 0);
            ASSERT_EQ(JZaPutXY(i, p.x, p.y), 0);
            ASSERT_EQ(JZaPutZ(i, p.z), 0);
        }
        instrument = std::make_unique<stake::StakeInstrument>();
        saved = Instrument();
        Instrument() = {[](int s) { return s; },
                        [](double sd, double s1, double) { return std::fabs(sd * s1); },
                        [](double sd, double, double c) { return sd * c; }};
        work.onWriteError = [this] { ++writeErrors; };
        work.Load(records::kStationProgram, u"器械座標算出", 0);
    }
    void TearDown() override {
        work.onWriteError = nullptr;
        Instrument() = saved;
        ProgramHostTest::TearDown();
        instrument.reset();
    }
    // A work record made here, holding the sightings of the given points.
    int StoredWork(std::initializer_list<int> points, int elevationPoint = 0) {
        EXPECT_EQ(work.Create(u"STA"), 0);
        for (int no : points) {
            work.current = work.count();
            EXPECT_TRUE(work.SaveKnownPoint(Sighting(no, true, no == elevationPoint)));
        }
        return work.part().workNo;
    }

    std::unique_ptr<stake::StakeInstrument> instrument;
    StationWork& work = StationWork::Get();
    InstrumentCalls saved{};
    int writeErrors = 0;
};

} // namespace olza::stationcalc::screen_test
