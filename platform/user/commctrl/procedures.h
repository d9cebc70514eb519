#pragma once
// Private to the common controls: their window procedures, for the class registration.

#include "platform/user/messages.h"

namespace olza::commctrl {

WNDPROC tab_procedure();
WNDPROC progress_procedure();
WNDPROC trackbar_procedure();
WNDPROC updown_procedure();
WNDPROC listview_procedure();

} // namespace olza::commctrl
