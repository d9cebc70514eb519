#pragma once
// The map store's changes written through to the disk before a box says a run is done.

#include "platform/core/types.h"

namespace olza::tableobs {

// Flushes the object-store volume of the map's tables; on a failure says so in the write-error
// box over `owner` and answers false.
bool MapToDisk(HWND owner);

} // namespace olza::tableobs
