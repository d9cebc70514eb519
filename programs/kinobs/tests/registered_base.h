#pragma once
// A base station registered by the base-station program (an RTK base work record, program 341,
// holding its record at the root), as the rover's tests need them in the store.

#include "programs/kinobs/program.h"
#include "programs/kinobs/work_record.h"

#include "common/records/rtk_records.h"
#include "libs/pointstore/pointstore.h"

#include <gtest/gtest.h>

namespace olza::kinobs::test {

inline void RegisterBase(const records::BaseStationRec& b, const char16_t* partName,
                         int program = kRtkBaseProgram) {
    int part = 0;
    ASSERT_EQ(JDbNext0partno(&part, 1), 0);
    ASSERT_EQ(JDbPart0add(1, part, partName, program,
                          program == kRtkBaseProgram ? u"RTK基準局設置" : u"VRS基準局設置", 1),
              0);
    JDbNodeLoc root{};
    int p = -1;
    ASSERT_EQ(JDbNode0serch(1, &root, 2, part, u""), 0);
    ASSERT_EQ(JDbData0add(root.part, root.node, root.slot, &p, sizeof b, &b), 0);
}

} // namespace olza::kinobs::test
