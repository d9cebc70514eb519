#pragma once
// The keypad input-mode label at the right of a dialog's title bar: "12", "AB" or "ab".

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

class CWnd;
class CFont;

namespace olza::formkit {

// The label's text for an input-mode index; null for 3 and above (no label).
FORMKIT_API const WCHAR* input_mode_text(UINT index);
// Where the label's square lies, in window coordinates, before it is shrunk for drawing.
FORMKIT_API RECT input_mode_label_square(HWND dialog);
// Draws the label on the title bar when the dialog is the active window.
FORMKIT_API void draw_input_mode_label(CWnd& dialog, UINT index, CFont& font);

} // namespace olza::formkit
