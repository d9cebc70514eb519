#pragma once
// Private to platform/screen: the wait cursor, a plain hourglass in the middle of the screen.

#include "platform/gdi/surface.h"

namespace olza {

inline constexpr int kWaitCursorWidth = 17;
inline constexpr int kWaitCursorHeight = 21;

// Draws it centred on the picture: black outline and sand, white glass.
void draw_wait_cursor(Surface& picture);

} // namespace olza
