#pragma once
// Private to the list box and the combo box: a combo box's drop-down list is a pop-up list box
// (class "ComboLBox", style LBS_COMBOBOX) that holds the items. The combo box forwards its CB_
// messages to it as LB_ messages and drives it while it is open; the list tells the combo box
// how it closed. Owner drawing, measuring and colours of the list go to the combo box's parent
// in the combo box's name (ODT_COMBOBOX).

#include "platform/core/types.h"

namespace olza::controls {

// Combo box side.
// The list closed: `chosen` with the item the user took, else cancelled (a tap elsewhere).
void combo_list_done(HWND combo, bool chosen, int index);

// List side.
// Shows the selection highlighted and takes the stylus.
void list_open(HWND list);
// Lets the stylus go.
void list_close(HWND list);
// The highlighted item while open.
int list_hot(HWND list);
// Moves the highlight by `delta` rows (clamped), or to the row starting with `ch` after it.
void list_move_hot(HWND list, int delta);
void list_hot_by_char(HWND list, char16_t ch);
// The height the list wants to show all its rows (plus its border), and one row's height.
int list_full_height(HWND list);
int list_row_height(HWND list);

} // namespace olza::controls
