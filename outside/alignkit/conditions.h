#pragma once
// The server's conditions, kept under HKLM "Software\Morvane\alignkit".

#include "outside/alignkit/alignkit.h"

namespace alignkit {

inline constexpr char16_t kConditionsKey[] = u"Software\\Morvane\\alignkit";

// The stored conditions; a value that is missing, of another type or out of range reads as its
// default ("IP", angles 1 decimal of a second half up, distances 4 decimals half up, pitch 20).
AlignConditions load_conditions();
AlignConditions default_conditions();

} // namespace alignkit
