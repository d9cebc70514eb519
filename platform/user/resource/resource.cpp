/*
 * Implements the Win32 resource calls on top of the registry of compiled-in tables. An HRSRC is
 * the address of a registry entry and an HGLOBAL the address of its data, so nothing is copied and
 * there is nothing to free. LoadStringW skips the handles and asks the registry for a string block
 * directly.
 */
#include "platform/user/resource.h"

#include "registry.h"

#include <algorithm>

using olza::ResourceEntry;
using namespace olza::resource_detail;

namespace {

const ResourceEntry* entry_of(HRSRC resource) {
    const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    // The registry compares addresses only, so a stale or null handle is refused before anything
    // reads through it.
    if (!is_registered(entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

} // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(find_entry(module, name, type)));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    const ResourceEntry* entry = entry_of(resource);
    return entry ? const_cast<void*>(entry->data) : nullptr;
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const ResourceEntry* entry = entry_of(resource);
    return entry ? entry->size : 0;
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size) {
    if (buffer == nullptr || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Strings live in blocks of 16: block id / 16 + 1 holds them as a length and its units each.
    const ResourceEntry* block =
        id <= 0xFFFF ? find_entry(module, MAKEINTRESOURCE((id >> 4) + 1), RT_STRING) : nullptr;
    // No look-up ran for such an id, so the error is set here.
    if (id > 0xFFFF)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    const char16_t* text = nullptr;
    size_t length = 0;
    if (block != nullptr) {
        const auto* p = static_cast<const char16_t*>(block->data);
        const char16_t* end = p + block->size / sizeof(char16_t);
        for (UINT i = 0; p < end; ++i) {
            // Each slot is a length unit followed by that many units, with no terminator. Id 37 is
            // in block 3, slot 5, so five strings are stepped over.
            size_t n = *p++;
            // A length that overruns the block ends the search, and the string counts as missing.
            if (n > static_cast<size_t>(end - p))
                break;
            if (i == (id & 15)) {
                text = p;
                length = n;
                break;
            }
            p += n;
        }
        if (length == 0)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    if (length == 0) {
        if (size > 0)
            buffer[0] = 0;
        return 0;
    }
    // With size 0 the buffer receives a pointer to the text in place, which is not terminated; the
    // caller must use the returned length.
    if (size == 0) {
        *reinterpret_cast<LPCWSTR*>(buffer) = text;
        return static_cast<int>(length);
    }
    // One unit is kept for the terminator: 8 units into a buffer of 5 copies 4 and returns 4.
    size_t copied = std::min(length, static_cast<size_t>(size) - 1);
    std::copy(text, text + copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
