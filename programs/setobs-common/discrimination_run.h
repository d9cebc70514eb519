#pragma once
// 351: the discrimination as the observation screen runs it before a face-right reading of a new
// point is measured: the instrument's angles read, a reading found among the face-left ones, the
// surveyor asked when several fit. Not-found and cancelled stop the measuring step.

#include "programs/setobs-common/point_discrimination.h"

#include <functional>

namespace olza::setobs {

enum class DiscriminationResult { GoOn = 0, Cancelled = 1, NotFound = 2 };

// workingFace: the face index of the entry being measured. chosen: the matched table index, or
// -1 when nothing is to change. quiet runs around the modal list (the screen's instrument events
// off while it is open).
DiscriminationResult RunDiscrimination(const DiscriminationConditions& conditions, int workingFace,
                                       int* chosen,
                                       const std::function<void(const std::function<void()>&)>& quiet);

} // namespace olza::setobs
