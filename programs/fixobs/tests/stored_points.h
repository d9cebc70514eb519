#pragma once
// The check points of a stored work record, read back as the tests compare them.

#include "programs/fixobs/program_state.h"
#include "programs/fixobs/work_record.h"

#include "common/records/fix_records.h"

#include <vector>

namespace olza::fixobs {

// In index order; the record's mode where asked.
inline std::vector<records::FixPointRecord> FixStoredPoints(int work, int* mode = nullptr) {
    FixState s;
    s.onWriteError = [] {};
    FixLoadWork(s, work);
    if (mode)
        *mode = s.mode;
    std::vector<records::FixPointRecord> out;
    for (int i = 0; i < FixPointCount(s); ++i) {
        records::FixPointRecord r;
        if (FixReadPoint(s, i, &r) == 0)
            out.push_back(r);
    }
    return out;
}

} // namespace olza::fixobs
