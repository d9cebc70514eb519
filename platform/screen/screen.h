#pragma once
// The device screen: its size, the work area, and the picture put together from the windows.
//
// The picture is the desktop with every visible top-level window on it, from the bottom of the
// z-order to the top, and the wait cursor in the middle while it is set. Each window keeps its
// own surface (platform/user/compositing.h), so composing needs no repaint; pump the windows'
// messages first so that what they have to paint is painted. Call these on the GUI thread.

#include "platform/gdi/surface.h"

#include <memory>
#include <string>

namespace olza {

// Default 480 x 640. Also sets the display metrics (GetSystemMetrics, a work area of the whole
// screen) and what GetDeviceCaps answers.
void screen_set_size(int width, int height);
SIZE screen_size();
// The screen minus what the suite docks (taskbar, instrument status bar): SPI_GETWORKAREA.
void screen_set_work_area(const RECT& area);
RECT screen_work_area();

// Puts the picture together now and returns it (valid until the next call).
std::shared_ptr<const Surface> screen_compose();
// One pixel of a freshly composed picture, as COLORREF; CLR_INVALID off the screen.
COLORREF screen_pixel(int x, int y);
// Composes and writes the picture as PNG to a host path; false when it cannot be written.
bool screen_save_png(const std::string& host_path);

// 480 x 640, the whole screen as work area, the headless front end.
void screen_reset_for_tests();

} // namespace olza
