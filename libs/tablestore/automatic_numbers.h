#pragma once
// The rule every automatic map number follows, in the reduction library and in the map plug-ins
// that store computed points: numbers already on the map are stepped past, so that an automatic
// number never rewrites a point. Linked into each module that numbers points.

#include "platform/core/types.h"

#include <cstdint>

namespace olza::tablestore {

// The step between automatic numbers ("NoMov", 0 taken as 1; downwards with "NoCount").
int automatic_number_step();
// Steps an automatic number and its name past numbers already on the map; false when no number
// within 1..99999 is left.
bool skip_numbers_on_map(int32_t* number, WCHAR* name);

} // namespace olza::tablestore
