#pragma once
// Opens a control-panel applet of "cplmain.cpl" by name on a thread of its own, so the main
// window stays usable while it runs; nothing waits for the thread.

namespace olza::shell {

void OpenControlPanelApplet(const char16_t* name);

} // namespace olza::shell
