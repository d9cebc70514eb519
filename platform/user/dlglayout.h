#pragma once
// The layout rules every dialog template keeps, so that screens stay readable on the device:
// unique control ids, no overlapping controls, nothing outside the dialog or off the screen.
// Tests run this over every template of a library.

#include "platform/core/types.h"
#include "platform/user/dlgtemplate.h"

#include <string>
#include <vector>

namespace olza {

// The dialog font's base units in pixels, as GetDialogBaseUnits reports them: x is the average
// character width, y the character height. A horizontal dialog unit is x / 4 pixels, a vertical
// one y / 8.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// Dialog units to pixels, each edge rounded on its own as MapDialogRect does.
RECT map_dialog_rect(const RECT& dialog_units, DialogBaseUnits units);

struct LayoutProblem {
    enum class Kind { duplicate_id, overlap, outside_dialog, off_screen };
    Kind kind;
    int first = -1;   // index of the control; -1 for the dialog itself
    int second = -1;  // the other control of a duplicate id or an overlap
    std::string text; // for the test's failure message, e.g. "controls 1002 and 1003 overlap"
};

// Checks in pixels, as the dialog manager will place the controls:
// - every control id except IDC_STATIC (0xFFFF) appears once;
// - no two controls overlap, except that a group box may enclose others;
// - every control lies inside the dialog's client area;
// - with a screen size, the dialog fits the screen (and lies on it, unless it is centred
//   (DS_CENTER) or a child placed by its parent).
// A drop-down combo box's template height includes its dropped list; it counts with its closed
// height, one line of at most 14 dialog units, because the list opens over other controls.
std::vector<LayoutProblem> check_dialog_layout(const DialogTemplate& dialog, DialogBaseUnits units,
                                               SIZE screen = {0, 0});

} // namespace olza
