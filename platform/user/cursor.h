#pragma once
// Cursors. The device has no mouse pointer: the only cursor anybody sees is the wait cursor,
// which the screen draws in its middle while it is set. The suite sets it around long work and
// puts back what SetCursor returned.

#include "platform/core/types.h"

// System cursors for LoadCursor(NULL, ...).
#define IDC_ARROW (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32512)))
#define IDC_IBEAM (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32513)))
#define IDC_WAIT (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32514)))
#define IDC_CROSS (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32515)))

// With instance NULL one of the IDC_ cursors; anything else is not a cursor here (NULL with
// ERROR_RESOURCE_NAME_NOT_FOUND).
HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name);
// Returns the previous cursor (NULL at first: no cursor is shown).
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace olza {
// Whether the wait cursor is showing.
bool cursor_is_wait();
} // namespace olza
