#pragma once
// What the programs' work-record loads owe the surveyor, checked on the fake instrument: the
// instrument's reports held once, under the wait cursor throughout, and the cursor given back.

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "platform/user/cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::setobs {

// Runs `load` with the arrow up and expects one hold of the reports under the wait cursor and
// the arrow back afterwards.
template <typename Load>
void ExpectOneHoldUnderTheWaitCursor(const SetObsInstrument& instrument, Load&& load) {
    instrument.Set("noteHolds", 1);
    instrument.Set("noteCursor", 1);
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    instrument.Mark();
    load();
    std::vector<std::string> holds;
    for (const std::string& line : instrument.Since())
        if (line.rfind("ProcessEnable", 0) == 0)
            holds.push_back(line);
    EXPECT_EQ(holds, (std::vector<std::string>{"ProcessEnable 0 wait", "ProcessEnable 1 wait"}));
    EXPECT_EQ(GetCursor(), arrow);
}

} // namespace olza::setobs
