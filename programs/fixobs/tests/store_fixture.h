#pragma once
// What the program's store tests share: the stores opened empty, the safety log started, write
// errors counted, and the safety log read back.

#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "outside/VIGILANC/tests/safety_blocks.h"
#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace olza::fixobs {

class FixStoreTest : public testkit::DeviceTest {
protected:
    // Display settings of three decimals, rounded, with angles to `angleDecimals` decimals of a
    // second; the settings store is emptied and the defaults read back at the end of the test.
    static void UseDisplay(int angleDecimals) {
        for (auto [key, value] : {std::pair{u"ZhyKeta", 3},
                                  {u"ZhyHoho", 1},
                                  {u"HigKeta", 3},
                                  {u"HigHoho", 1},
                                  {u"DisKeta", 3},
                                  {u"DisHoho", 1},
                                  {u"AngKeta", angleDecimals},
                                  {u"AngHoho", 1}})
            SetIntJkn(key, value);
        FixLoadDisplay();
    }

    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(VigilancyStt(nullptr, 360, u"定点観測", 0), 0);
        s = FixState{};
        s.onWriteError = [this] { ++writeErrors; };
        FixSetMode(s, 0);
        FixLoadWork(s, 0);
    }
    void TearDown() override {
        JKJknInit();
        FixLoadDisplay();
        file_ops::reset();
        VigilancyEnd();
        DeviceTest::TearDown();
    }

    // Every 248-byte block of program 360 in the safety log, in writing order.
    static std::vector<std::array<uint8_t, 248>> SafetyLog() {
        return vigilanc_test::safety_blocks<248>(360);
    }
    static int32_t Int32At(const std::array<uint8_t, 248>& b, size_t at) {
        return vigilanc_test::int32_at(b, at);
    }

    FixState s;
    int writeErrors = 0;
};

} // namespace olza::fixobs
