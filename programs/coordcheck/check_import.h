#pragma once
// What a check-point registration takes from another work record: a coordinate check of the
// same program (its set-up block and check points) or a radial coordinate collection (its header
// and observations), and the set-up taken over when the current one has no points yet.

#include "programs/coordcheck/check_work.h"

#include <utility>
#include <vector>

namespace olza::coordcheck {

struct ImportedWork {
    bool hasSetup = false;
    bool hasHeight = false; // a collection without 3-D offers no instrument height
    double instrumentHeight = 0;
    int stationNo = records::kCheckNoPoint;
    int backsightNo = records::kCheckNoPoint;
    std::vector<std::pair<int, double>> points; // number and target height, in stored order
};

// Reads work record `workNo` through cache slot 1; false when it cannot be read or is of
// another program than 35, 36 or 113.
bool ReadImportedWork(int workNo, ImportedWork* out);

// When the current set-up names neither point, takes the imported station, backsight (and
// height) and writes the set-up at once; true when it did.
bool TakeImportedSetup(CheckWork& work, const ImportedWork& imported);

} // namespace olza::coordcheck
