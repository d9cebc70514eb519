#pragma once
// The windows that want the keypad's input mode (WM_INPSTATE): the suite's screens register
// through TSLINKSetInpDialog, the library's own screens directly. The status bar sends each of
// them the mode when it changes.

#include "platform/core/types.h"

#include <vector>

void RegisterInputStateWindow(HWND window, bool on);
std::vector<HWND> InputStateWindows();
