#pragma once
// A combo box's history kept in the settings as "<prefix>0" … "<prefix>4" of a program: filled
// from them when a screen opens and written back from the list as it stands. The target-height
// history is the common settings' "Fs0" … "Fs4".

#include "libs/formkit/formkit_export.h"

class TCombo;

namespace olza::formkit {

FORMKIT_API void FillComboHistory(TCombo& combo, int program, const char16_t* prefix);
FORMKIT_API void SaveComboHistory(TCombo& combo, int program, const char16_t* prefix);

FORMKIT_API void FillHeightHistory(TCombo& combo);
FORMKIT_API void SaveHeightHistory(TCombo& combo);

} // namespace olza::formkit
