#pragma once
// A program's number settings as its screens read them: the text under the program number (or
// the common settings), read as a number, with a fallback when the key is missing.

#include "libs/formkit/formkit_export.h"

namespace olza::formkit {

FORMKIT_API double SettingDouble(int programNo, const char16_t* key, double fallback);
FORMKIT_API int SettingInt(int programNo, const char16_t* key, int fallback);

} // namespace olza::formkit
