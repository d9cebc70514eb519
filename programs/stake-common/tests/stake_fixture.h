#pragma once
// What the stakeout store tests share: the stores opened empty, the fake instrument bound, the
// display rules at three decimals, and points put into the coordinate list.

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"
#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/files/registry.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace olza::stake {

inline constexpr double kNoZ = 999999999.0;

// A point of the coordinate list; z kNoZ stores none, xy false stores neither.
inline int PutPoint(int number, double x, double y, double z = kNoZ, bool xy = true) {
    const char16_t name[] = {u'P', static_cast<char16_t>(u'0' + number % 10), 0};
    int r = JZaSearchNo(number);
    if (r < 0)
        r = JZaAppendNoName(number, name);
    if (xy)
        JZaPutXY(r, x, y);
    if (z != kNoZ)
        JZaPutZ(r, z);
    StakeForgetPoints();
    return r;
}

// A stakeout condition as the conditions library stores it (it reads them at each call).
inline void SetStakeCondition(int n, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\stakeprefs", 0, nullptr, 0, 0, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string name = u"Cond" + std::u16string(1, static_cast<char16_t>(u'0' + n));
    RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

class StakeStoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<StakeInstrument>();
        StakeState& s = StakeStateOf();
        s = StakeState{};
        s.display = StakeDisplay{0, 3, 1, 3, 1, 3, 1, 0, 1, 0};
        s.onVersionError = [this](HWND) { ++versionErrors; };
        StakeLoadWork(112, u"測設", 0);
    }
    void TearDown() override {
        file_ops::reset();
        instrument.reset();
        DeviceTest::TearDown();
    }

    // A created work record with a 3D set-up at points 1 (station) and 2 (backsight).
    void CreateWithSetup(double instrumentHeight = 1.5) {
        StakeEntry e;
        e.name = u"W1";
        e.text = u"測設";
        ASSERT_EQ(StakeCreateWork(e), 0);
        StakeSetupRecord r;
        r.instrumentHeight = instrumentHeight;
        r.instrumentPoint = 1;
        r.backsightPoint = 2;
        ASSERT_EQ(StakeWriteSetup(&r), 0);
    }

    std::unique_ptr<StakeInstrument> instrument;
    int versionErrors = 0;
};

} // namespace olza::stake
