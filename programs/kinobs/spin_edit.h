#pragma once
// A whole-number edit with its spin button, as the check dialogs use them: the spin steps the
// edit's value within a range and an empty edit keeps what it stood for.

#include "platform/mfc/wnd.h"

#include <optional>

namespace olza::kinobs {

// The edit's number; none when it is empty or not a number.
std::optional<int> EditNumber(CWnd& dialog, int edit);
// Puts value into the edit and the spin's position.
void SetEditNumber(CWnd& dialog, int edit, int spin, int value);
// Readies the spin (base 10, its range) and the edit (at most `digits` characters) with value.
void InitSpinEdit(CWnd& dialog, int edit, int spin, int value, int digits, int spinLow, int spinHigh);
// A spin step: the edit's value plus delta, clamped to low..high; nothing for an empty edit.
void StepSpinEdit(CWnd& dialog, int edit, int spin, int delta, int low, int high);

} // namespace olza::kinobs
