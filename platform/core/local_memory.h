#pragma once
// Local heap blocks: the buffers that some platform calls allocate for their caller, who frees
// them with LocalFree.

#include "platform/core/types.h"

#include <cstddef>

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// A fixed block of bytes (zeroed with LMEM_ZEROINIT); null when no memory is left.
HLOCAL LocalAlloc(UINT uFlags, size_t uBytes);
// Frees a block of LocalAlloc; null on success.
HLOCAL LocalFree(HLOCAL hMem);
