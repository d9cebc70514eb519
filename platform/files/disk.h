#pragma once
// Free space of the disk that holds a device folder.

#include "platform/core/errors.h"
#include "platform/core/types.h"

#include <cstdint>
#include <optional>

// statvfs of the host folder the device folder maps to (null means "\"); the folder must exist.
BOOL GetDiskFreeSpaceEx(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                        PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes);

namespace olza {
// For tests: every folder reports this many free bytes (nullopt: the real figure again).
void set_free_space_override(std::optional<uint64_t> free_bytes);
} // namespace olza
