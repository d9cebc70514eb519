#pragma once
// The device set-up and the checks the main program runs at every start, before its windows
// exist: font link, ClearType off (which needs a soft reset), the input panels registered, the
// wallpaper, the free space of "\Disk" and the clock, and the taskbar made to stay on top and
// hide itself.

#include <string>
#include <vector>

namespace olza::shell {

// The input panels registered at every start, in order.
std::vector<std::u16string> default_input_panels();

// Writes the device's values; registers each panel library that loads (DllRegisterServer once
// each, missing ones skipped). Returns true when the ClearType key was there and has been
// deleted: the caller then shows the notice, starts the soft reset and ends.
bool DeviceSetUp(const std::vector<std::u16string>& panels);

// Loads the library, calls its DllRegisterServer when it has one (result ignored) and frees it.
void RegisterInputPanel(const std::u16string& path);

// The soft-reset notice (modal, closed from its caption), then the soft-reset program.
void ShowSoftResetNoticeAndReset();

// Each asks whether to end the program when the check fails; true = go on.
bool CheckFreeSpace();
bool CheckClock();

// Ticks "Always on top" and "Auto hide" in the taskbar's properties dialog, as the user would.
void SetUpTaskbar();

} // namespace olza::shell
