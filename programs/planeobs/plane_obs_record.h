#pragma once
// The plane observation records; their layout lives with the other stored work records.

#include "common/records/plane_records.h"

#include <cstddef>
#include <cstdint>

namespace olza::planeobs {

using records::plane::ConditionsRecord;
using records::plane::kKindBacksight;
using records::plane::kKindConditions;
using records::plane::kKindOldBacksight;
using records::plane::kKindOldTarget;
using records::plane::kKindRoute;
using records::plane::kKindStation;
using records::plane::kKindTarget;
using records::plane::kRecordSize;
using records::plane::ObservationRecord;
using records::plane::RecordKind;
using records::plane::RouteRecord;
using records::plane::StationRecord;
using records::plane::TypeCounts;

// The kind word every record starts with; -1 for a buffer shorter than a record.
int32_t RecordKindOf(const void* bytes, size_t size);

} // namespace olza::planeobs
