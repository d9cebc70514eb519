#pragma once
// Feeding the profile service from the work record, as the accuracy check, the line connection
// and the confirmation figure do; and the accuracy check's values read back from it.

#include "programs/profobs/context.h"

#include <array>
#include <string>

namespace olza::profobs {

// Opens the service with the profile header (method, start BM and arrival BM).
void ProfOpenService(const ProfObsContext& c);
// Passes a record of kind 0 or 1 to the service; other kinds are not passed.
void ProfAddToService(const records::ProfObsRecord& record);
// Opens the run's data, passes every stored record of every TP in order and closes it. The run
// stays current with its TP index on its last TP.
void ProfFeedRun(ProfObsContext& c, int run);

// The four fields of one run on the accuracy check: arrival elevation, observed elevation,
// difference and limit, empty where there is no value.
using ProfAccuracyRow = std::array<std::u16string, 4>;
struct ProfAccuracy {
    ProfAccuracyRow outbound, back;
};
// Stores the two limits (mm × √S km) and computes both runs through the service.
ProfAccuracy ProfComputeAccuracy(ProfObsContext& c, int limitLoop, int limitKnown);
// The fields of one run from its 152-byte summary (count < 1: all empty).
ProfAccuracyRow ProfAccuracyFields(int count, const void* summary152, int limitLoop, int limitKnown);

} // namespace olza::profobs
