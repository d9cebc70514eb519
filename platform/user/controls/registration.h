#pragma once
// Private to the standard controls: their window procedures, for the class registration.

#include "platform/user/messages.h"

namespace olza::controls {

WNDPROC button_procedure();
WNDPROC static_procedure();
WNDPROC edit_procedure();
WNDPROC listbox_procedure();
WNDPROC combobox_procedure();
WNDPROC scrollbar_procedure();

// The class of a combo box's drop-down list: a pop-up list box.
#define WC_COMBOLBOX u"ComboLBox"

} // namespace olza::controls
