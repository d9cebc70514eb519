#pragma once
// Process-wide settings that the drawing layer takes from the layers above it: the screen's
// size and resolution (set by the screen), and the system colours (the window layer installs
// its GetSysColor). Both start with working defaults, so GDI alone is usable in tests.

#include "platform/core/types.h"

namespace olza {

struct ScreenCaps {
    int width = 480;
    int height = 640;
    // LOGPIXELSX and LOGPIXELSY: the device's VGA screen shows the screens drawn for the 240 x 320
    // screen at about twice their size, so that a 132 x 176-unit screen fills the width and the
    // work area above the instrument's status strip. Point-sized fonts (the dialog font among
    // them, hence dialog units) follow; font heights given in pixels stay in pixels.
    // platform/README.md gives the reasons.
    int dpi = 184;
};

// What GetDeviceCaps answers for memory DCs (a surface DC answers its surface's size).
void set_screen_caps(const ScreenCaps& caps);
ScreenCaps screen_caps();

// The system colour of an index (COLOR_BTNFACE = 15 and so on). GDI asks it for DrawEdge,
// DrawFrameControl and the "(HBRUSH)(COLOR_x + 1)" brushes of FillRect. nullptr restores the
// built-in defaults (classic grey 3-D colours, white window, black text).
using SysColorSource = COLORREF (*)(int index);
void set_sys_color_source(SysColorSource source);
COLORREF sys_color(int index);

} // namespace olza
