#pragma once
// The condition settings of program 32: the conditions last accepted, and the defaults of a new
// work record. Integers are written with a trailing "f" ("2000f") and read up to the first
// character that is not a digit.

#include "common/records/bound_records.h"

namespace olza::boundobs {

// Each field from its key, its default where the key is missing; the first field 0.
records::BoundConditions ReadConditionSettings(int programNo);
void WriteConditionSettings(int programNo, const records::BoundConditions& c);

} // namespace olza::boundobs
