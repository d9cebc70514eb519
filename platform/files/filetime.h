#pragma once
// FILETIME (100 ns since 1601-01-01 UTC) from and to Linux times.

#include "platform/core/types.h"

#include <ctime>

namespace olza {

// Times before 1601 become 0.
FILETIME filetime_from_timespec(const timespec& t);
timespec timespec_from_filetime(const FILETIME& ft);

} // namespace olza
