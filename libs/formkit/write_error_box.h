#pragma once
// The box every program shows when the data store refused a write: "書き込みエラー" with the
// stop icon, owned by `owner` (none: no owner).

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

namespace olza::formkit {

FORMKIT_API int WriteErrorBox(HWND owner = nullptr);
// Its text and caption, for screens that show their boxes their own way.
FORMKIT_API const char16_t* WriteErrorText();
FORMKIT_API const char16_t* WriteErrorCaption();

} // namespace olza::formkit
