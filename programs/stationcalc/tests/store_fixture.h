#pragma once
// What the data tests share: settings, coordinate list and work store opened empty, and the
// program's data layer loaded without a work record, its write errors counted.

#include "programs/stationcalc/station_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::stationcalc {

class StationStoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        w.onWriteError = [this] { ++writeErrors; };
        w.Load(records::kStationProgram, u"器械座標算出", 0);
    }
    void TearDown() override {
        file_ops::reset();
        w.onWriteError = nullptr;
        DeviceTest::TearDown();
    }

    StationWork& w = StationWork::Get();
    int writeErrors = 0;
};

} // namespace olza::stationcalc
