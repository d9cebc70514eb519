#pragma once
// Held while a stakeout screen reads the store in bulk: the instrument's reports wait and the
// wait cursor shows.

#include "libs/tslink/tslink.h"
#include "platform/user/cursor.h"

namespace olza::stake {

class StakeBusy {
public:
    StakeBusy() : m_cursor(SetCursor(LoadCursor(nullptr, IDC_WAIT))) { TSLINKProcessEnable(0); }
    ~StakeBusy() {
        TSLINKProcessEnable(1);
        SetCursor(m_cursor);
    }
    StakeBusy(const StakeBusy&) = delete;
    StakeBusy& operator=(const StakeBusy&) = delete;

private:
    HCURSOR m_cursor;
};

} // namespace olza::stake
