#pragma once
// What the store tests share: the settings, coordinate list and work store opened empty, the
// safety log started, write errors counted, points put into the list, and the log read back.

#include "programs/coordgrab/grab_reduce.h"
#include "programs/coordgrab/grab_work.h"

#include "outside/VIGILANC/tests/safety_blocks.h"
#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace olza::coordgrab {

class GrabStoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(VigilancyStt(nullptr, 113, u"座標コレクタ", 0), 0);
        w.onWriteError = [this] { ++writeErrors; };
        w.Load(113, u"座標コレクタ", 0);
        // The plain reductions: no curvature, no scale; zenith zero unless a test says.
        Calls() = {[] { return s_verticalZero; },
                   [](double sd, double s1, double) { return std::fabs(sd * s1); },
                   [](double sd, double, double c) { return sd * c; }};
        s_verticalZero = 0;
    }
    void TearDown() override {
        file_ops::reset();
        VigilancyEnd();
        w.onWriteError = nullptr;
        DeviceTest::TearDown();
    }

    static void Point(int no, const char16_t* name, double x, double y, double z = NAN) {
        int i = JZaSearchNo(no);
        if (i < 0)
            i = JZaAppendNoName(no, name);
        ASSERT_GE(i, 0);
        if (!std::isnan(x)) {
            ASSERT_EQ(JZaPutXY(i, x, y), 0);
        }
        if (!std::isnan(z)) {
            ASSERT_EQ(JZaPutZ(i, z), 0);
        }
    }

    // A new work record with station 1 and backsight 2.
    void NewWork(double ih = 1.5, int measure3D = 1) {
        GrabHeader h;
        h.stationNo = 1;
        h.backsightNo = 2;
        h.instrumentHeight = ih;
        h.measure3D = static_cast<uint8_t>(measure3D);
        ASSERT_EQ(w.SaveHeader(h, u"W1"), 0);
    }

    static GrabObservation Obs(int no, double ha = 10.0, int mode = 0) {
        GrabObservation o;
        o.pointNo = no;
        o.horizontalAngle = ha;
        o.verticalAngle = 90.0;
        o.slopeDistance = 10.0;
        o.recordMode = mode;
        return o;
    }

    // Every 48-byte block of program 113 in the safety log, in writing order.
    static std::vector<std::array<uint8_t, 48>> SafetyLog() { return vigilanc_test::safety_blocks<48>(113); }
    static int32_t Int32At(const std::array<uint8_t, 48>& b, size_t at) {
        return vigilanc_test::int32_at(b, at);
    }

    GrabWork w;
    int writeErrors = 0;
    static inline int s_verticalZero = 0;
};

} // namespace olza::coordgrab
