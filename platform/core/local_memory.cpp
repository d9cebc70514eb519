/*
 * Puts the local heap calls on the C allocator; a zero-byte request asks for one byte, so null
 * means failure.
 */
#include "platform/core/local_memory.h"

#include "platform/core/errors.h"

#include <cstdlib>

HLOCAL LocalAlloc(UINT uFlags, size_t uBytes) {
    void* block =
        (uFlags & LMEM_ZEROINIT) ? std::calloc(1, uBytes ? uBytes : 1) : std::malloc(uBytes ? uBytes : 1);
    if (!block)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL hMem) {
    std::free(hMem);
    return nullptr;
}
