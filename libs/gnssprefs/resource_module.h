#pragma once
// This library's own module, which holds its screens' templates and bitmaps.

#include "platform/core/types.h"

namespace olza::gnssprefs {

HMODULE gnssprefs_module();

} // namespace olza::gnssprefs
