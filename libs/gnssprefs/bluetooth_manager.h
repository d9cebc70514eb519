#pragma once
// The device's Bluetooth manager (the control-panel host with the Bluetooth panel), which the
// port screens open so that the user can pair a receiver without leaving them.

#include "platform/core/types.h"

#include <functional>
#include <string>

namespace olza::gnssprefs {

// The image of the program that owns a window, as a device path. Every window here belongs to
// this process; tests put a manager window of another program in its place.
using WindowImageLookup = std::function<std::u16string(HWND)>;
void set_window_image_lookup(WindowImageLookup lookup); // empty: the default

// The first top-level window of the control-panel host or the shell whose top ancestor is
// captioned "Bluetooth Manager" or "Inquiry Running..."; nullptr when there is none.
HWND find_bluetooth_manager();

// How long the screen waits for the manager at most.
inline constexpr DWORD kManagerWaitLimitMs = 10 * 60 * 1000;
// How long a manager just started may take to show its window.
inline constexpr DWORD kManagerAppearLimitMs = 10 * 1000;

// Starts the manager unless one is open, waits for its window to appear (a manager just started
// shows it only after a while), brings it to the foreground and waits until it has closed. The wait
// dispatches this thread's messages with `owner` disabled, and it ends when the owner goes, when the
// application quits (WM_QUIT is posted again) or after the wait limit.
void run_bluetooth_manager(HWND owner);

} // namespace olza::gnssprefs
