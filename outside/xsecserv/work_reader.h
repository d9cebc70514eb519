#pragma once
// The program-301 work record as the service needs it, read through the survey data store:
// the known points and every set-up with its observations, in stored order.

#include "common/records/xsec_records.h"

#include <string>
#include <vector>

namespace xsecserv {

struct Setup {
    olza::records::XsecSetupRecord record;
    std::vector<olza::records::XsecObsRecord> observations;
};

struct WorkRecord {
    std::vector<olza::records::XsecKnownPoint> known;
    std::vector<Setup> setups;
};

// False when the work record does not exist or belongs to another program. A node without a
// set-up record first is no set-up; blocks of another length end their node's walk; the limits
// of the format (9 known points, 100 set-ups, 300 observations each) bound what is read.
// `out` is filled anew; the storage it holds is reused, so that reading into the same one again
// does not take fresh memory (up to 3 MB for a full work record).
bool ReadWorkRecord(int workRecord, WorkRecord* out);

} // namespace xsecserv
