#pragma once
// What the store tests share: the settings, coordinate list and work store opened empty, the
// rounding settings of a site (3 decimals), write errors counted, points put into the list.

#include "programs/coordcheck/check_geometry.h"
#include "programs/coordcheck/check_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::coordcheck {

class CheckStoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        for (const char16_t* key : {u"ZhyKeta", u"HigKeta", u"DisKeta"})
            SetIntJkn(key, 3);
        SetIntJkn(u"SinKeta", 12);
        CheckGeometry::Get().ReadSettings();
        s_verticalZero = 0;
        s_scale = 1.0;
        Calls() = {[](int z) { return s_verticalZero == 0 ? z : Horizon(z); },
                   [](double sd, double s1, double) { return std::fabs(sd * s1) * s_scale; },
                   [](double sd, double, double c) { return sd * c; }};
        w.onWriteError = [this] { ++writeErrors; };
        w.Load(36, u"定点計測", 0);
    }
    void TearDown() override {
        file_ops::reset();
        w.onWriteError = nullptr;
        DeviceTest::TearDown();
    }

    // Zenith and elevation angle in arc-seconds turn into each other the same way.
    static int Horizon(int a) {
        const int v = 324000 - a;
        return v < 0 ? v + 1296000 : v;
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

    // A saved work record (its number) with station 1 and backsight 2.
    int NewWork(double ih = 1.5) {
        CheckWorkHeader h = w.header();
        h.name = u"W1";
        EXPECT_EQ(w.SaveHeader(h), 0);
        CheckSetupRecord s;
        s.instrumentHeight = ih;
        s.stationNo = 1;
        s.backsightNo = 2;
        EXPECT_EQ(w.WriteSetup(s), 0);
        return w.header().number;
    }

    static CheckPointRecord Check(int no, double th = 0) {
        CheckPointRecord r;
        r.pointNo = no;
        r.targetHeight = th;
        return r;
    }

    CheckWork w;
    int writeErrors = 0;
    static inline int s_verticalZero = 0;
    static inline double s_scale = 1.0;
};

} // namespace olza::coordcheck
