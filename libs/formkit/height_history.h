#pragma once
// The target-height history of a combo box, kept in the common settings as "Fs0" … "Fs4":
// filled from them when a screen opens and written back from the list as it stands.

#include "libs/formkit/formkit_export.h"

class TCombo;

namespace olza::formkit {

FORMKIT_API void FillHeightHistory(TCombo& combo);
FORMKIT_API void SaveHeightHistory(TCombo& combo);

} // namespace olza::formkit
