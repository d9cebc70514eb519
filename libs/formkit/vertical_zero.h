#pragma once
// The refusal of a recalculation whose stored vertical angles were read under another
// vertical-zero setting than the instrument's now (the note of common/records/vertical_zero.h).

#include "libs/formkit/formkit_export.h"

#include <cstdint>
#include <string>

namespace olza::formkit {

// The box text that refuses the recalculation, or empty when the note is the setting now (item
// 10 of the instrument) or the record is older than the note.
FORMKIT_API std::u16string VerticalZeroRefusal(uint8_t noted, int setting);

} // namespace olza::formkit
