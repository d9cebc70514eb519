#pragma once
// The local clock split into its fields, as the observation programs stamp their records.

#include "libs/formkit/formkit_export.h"

#include <cstdint>

namespace olza::formkit {

// The year with four digits.
FORMKIT_API void SplitLocalTime(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour,
                                uint16_t* minute, uint16_t* second);

} // namespace olza::formkit
