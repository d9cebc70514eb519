#pragma once
// The box every program shows when the data store refused a write: "書き込みエラー" with the
// stop icon, owned by `owner` (none: no owner).

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

namespace olza::formkit {

FORMKIT_API int WriteErrorBox(HWND owner = nullptr);

} // namespace olza::formkit
