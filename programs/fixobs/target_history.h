#pragma once
// The target-height history of the program (`Fs0` to `Fs4`), offered in a target-height combo
// box and written back from its list when the screen closes.

class TComboDbl;

namespace olza::fixobs {

void FixLoadTargetHistory(TComboDbl& combo);
void FixSaveTargetHistory(TComboDbl& combo);

} // namespace olza::fixobs
