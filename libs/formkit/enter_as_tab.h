#pragma once
// The rules by which a dialog turns Enter into Tab: not on a push button (which Enter presses),
// not in a combo box with its list open (where Enter chooses the highlighted entry),
// and, in a dialog with the caption's OK button, only when it has a field to move to.

#include "platform/core/types.h"

namespace olza::formkit {

// Whether the focus window is a child of the dialog that Enter should press: a push, default
// push or owner-drawn button, or an edit field with the id IDOK.
bool focus_is_push_button(HWND dialog);
// The first visible, enabled button, edit field or combo box among the dialog's children
// (depth first, descending only into children that are not such controls themselves).
HWND find_input_child(HWND dialog);
// Whether Enter becomes Tab in the dialog now.
bool enter_moves_focus(HWND dialog);

} // namespace olza::formkit
