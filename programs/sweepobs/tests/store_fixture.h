#pragma once
// What the core tests share: settings, coordinate list and work store opened empty, three
// decimals for coordinates, heights and distances, write errors counted, and the instrument's
// reductions computed here (scale and sea level as the test switches them, no curvature).

#include "programs/sweepobs/face_geometry.h"
#include "programs/sweepobs/face_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace olza::sweepobs {

// The stores opened empty with three decimals for coordinates, heights and distances and
// tenths of a second for angles.
inline void OpenStores() {
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    SetIntJkn(u"ZhyChk", 0);
    for (const char16_t* key : {u"ZhyKeta", u"HigKeta", u"DisKeta"})
        SetIntJkn(key, 3);
    SetIntJkn(u"SinKeta", 0);
    SetIntJkn(u"AngKeta", 1);
}

// The manual clock's wall time: 14 December 2026 at the given time.
inline void SetWallClock(int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 14;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    clock_set_wall(t);
}

inline void Point(int no, const char16_t* name, double x, double y, double z = NAN) {
    int i = JZaSearchNo(no);
    if (i < 0)
        i = JZaAppendNoName(no, name);
    if (!std::isnan(x))
        JZaPutXY(i, x, y);
    if (!std::isnan(z))
        JZaPutZ(i, z);
}

class FaceStoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenStores());
        s_modes.clear();
        s_factors.clear();
        Instrument() = {[](int code) { return s_modes.count(code) != 0 ? s_modes[code] : 0; },
                        [](int code) { return s_factors.count(code) != 0 ? s_factors[code] : 0.0; }, PlainHD,
                        [](double sd, double, double c) { return sd * c; }};
        w.onWriteError = [this] { ++writeErrors; };
        w.Load(34, u"面計測", 0);
    }
    void TearDown() override {
        file_ops::reset();
        w.onWriteError = nullptr;
        DeviceTest::TearDown();
    }

    // The instrument's horizontal distance with the sea-level and scale corrections it applies.
    static double PlainHD(double sd, double s1, double) {
        double hd = std::fabs(sd * s1);
        if (s_modes[2] == 1)
            hd *= 6370000.0 / (6370000.0 + s_factors[5]);
        if (s_modes[1] == 1)
            hd *= s_factors[4];
        return hd;
    }

    // A new work record with the set-up stored (station values computed).
    void NewWork(double ih, int station, int backsight, int assumed) {
        FacePartInfo part = w.part();
        part.name = u"W1";
        ASSERT_EQ(w.SavePart(part), 0);
        FaceSetupRecord s = w.setup();
        s.instrumentHeight = ih;
        s.stationNo = station;
        s.backsightNo = backsight;
        s.assumed = assumed;
        ASSERT_TRUE(w.StoreSetup(s));
    }

    FaceWork w;
    int writeErrors = 0;
    static inline std::map<int, int> s_modes;
    static inline std::map<int, double> s_factors;
};

// ddd.mmss from degrees, and back, independent of mathkit.
inline double DmsOf(double degrees) {
    const double total = std::round(degrees * 36000.0) / 10.0; // tenths of seconds
    const int d = static_cast<int>(total / 3600), m = static_cast<int>((total - d * 3600) / 60);
    const double s = total - d * 3600 - m * 60;
    return d + m / 100.0 + s / 10000.0;
}
inline double SecondsOf(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    const double s = ((dms - d) * 100 - m) * 100;
    return d * 3600 + m * 60 + s;
}

} // namespace olza::sweepobs
