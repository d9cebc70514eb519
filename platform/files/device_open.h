#pragma once
// Private to platform/files: dispatch of device names ("COM1:") to their openers.

#include "platform/core/types.h"

#include <string_view>

namespace olza::files_detail {

// Three letters, one or more digits and a colon, nothing else.
bool is_device_name(std::u16string_view name);
// The registered opener's handle, or INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when none is.
HANDLE open_device(std::u16string_view name, DWORD access, DWORD share, DWORD creation, DWORD flags);

} // namespace olza::files_detail
