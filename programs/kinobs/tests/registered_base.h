#pragma once
// A base station registered by the base-station program (an RTK base work record, program 341,
// holding its record at the root), as the rover's tests need them in the store; and the work
// records a program left in it, read back as the program opens them.

#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "common/records/rtk_records.h"
#include "libs/pointstore/pointstore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The parts of the store's work records of `program`, in part order.
inline std::vector<int> WorkRecordsOf(int program) {
    std::vector<int> parts;
    for (int part = 1; part <= JDbPart0cnt() + 2; ++part) {
        WCHAR name[260] = {}, title[260] = {};
        int owner = 0, value = 0;
        if (JDbPart0inf(part, name, &owner, title, &value) == 0 && owner == program)
            parts.push_back(part);
    }
    return parts;
}

// A rover work record as the program opens it: its name, its session count and the points
// observed on base `base`, in store order.
struct RoverRecord {
    std::u16string name;
    int sessions = 0;
    std::vector<int32_t> points;
};
inline RoverRecord ReadRoverRecord(int program, int part, int32_t base) {
    StartProgram(program, program == kProgramVrs ? u"VRS観測" : u"RTK観測");
    LoadGeneralSettings();
    RoverWork& work = Work();
    work.LoadBaseList();
    RoverRecord r;
    if (work.Open(nullptr, part) != 0)
        return r;
    r.name = work.Name();
    r.sessions = work.SessionCount();
    work.LoadObservations(base);
    for (int i = 0; i < work.ObservationCount(); ++i)
        r.points.push_back(work.IndexEntry(i).point);
    work.FreeLists();
    return r;
}

} // namespace olza::kinobs::test
