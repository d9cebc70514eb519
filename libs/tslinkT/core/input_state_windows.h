#pragma once
// The windows that want the keypad's input mode (WM_INPSTATE): the suite's screens join through
// TSLINKSetInpDialog, the library's own screens when they initialise. Each is told the mode at
// once when it joins, and the status bar tells them all when it changes.

#include "platform/core/types.h"

#include <vector>

// Adds the window and sends it the keypad's present mode.
void JoinInputStateWindows(HWND window);
void RegisterInputStateWindow(HWND window, bool on);
std::vector<HWND> InputStateWindows();

// The keypad's input mode as the windows are told it: 0 digits ("12"), 1 capitals ("AB"),
// 2 small letters ("ab").
int KeypadInputMode();
