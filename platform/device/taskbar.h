#pragma once
// The taskbar stand-in: the shell's "HHTaskBar" window, a strip kTaskbarHeight high at the
// bottom of the screen. While it shows, the work area ends above it. WM_COMMAND 31 opens its
// properties dialog (modeless, window class "Dialog", titled "Taskbar Properties" on major
// version 3 of the system, else "Taskbar and Start Menu Properties") with the check boxes
// "Always on &top" and "A&uto hide"; WM_COMMAND IDOK to the dialog applies them and closes
// it, IDCANCEL closes it unchanged. Always on top puts the strip in the topmost band; auto hide
// hides it and gives its strip back to the work area.
//
// The dialog opens before WM_COMMAND 31 returns, so a sender on the same thread finds it
// without running a message loop.

#include "platform/core/types.h"

#include <string>

#define TASKBAR_WINDOW_CLASS u"HHTaskBar"
#define TASKBAR_DIALOG_CLASS u"Dialog"
#define IDM_TASKBAR_PROPERTIES 31
#define IDC_TASKBAR_ON_TOP 1001
#define IDC_TASKBAR_AUTO_HIDE 1002

namespace olza {

inline constexpr int kTaskbarHeight = 26;

struct TaskbarSettings {
    bool always_on_top = true;
    bool auto_hide = false;
};

// Makes the taskbar on the calling thread (the shell's GUI thread) with the settings a new
// device has, and returns it; when it already runs, returns the running one.
HWND start_taskbar();
// Destroys it (and an open properties dialog).
void stop_taskbar();
// nullptr when it does not run.
HWND taskbar_window();
// The open properties dialog, or nullptr.
HWND taskbar_properties_dialog();

TaskbarSettings taskbar_settings();
// What the dialog's OK applies; also for tests.
void set_taskbar_settings(const TaskbarSettings& settings);

// The properties dialog's title on this system version.
std::u16string taskbar_properties_title();

} // namespace olza
