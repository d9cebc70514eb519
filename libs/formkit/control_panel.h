#pragma once
// Opens a control-panel applet of "cplmain.cpl" by name ("Power", "Volume & Sounds",
// "Keyboard"; compared without regard to case) on a short-lived thread of its own, so the
// caller's window keeps working while the applet runs; nothing waits for the thread.

#include "libs/formkit/formkit_export.h"

namespace olza::formkit {

FORMKIT_API void OpenControlPanelApplet(const char16_t* name);

} // namespace olza::formkit
