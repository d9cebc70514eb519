#pragma once
// Private to platform/user: the sizes behind GetSystemMetrics, and the frame a style gives.

#include "platform/core/types.h"

namespace olza::user {

// The menu bar keeps its pixels.
inline constexpr int kMenuBarHeight = 26;
inline constexpr int kBorder = 1;
inline constexpr int kDialogFrame = 3;
inline constexpr int kEdge = 2;
inline constexpr int kScrollBar = 20;
inline constexpr int kIcon = 32;
inline constexpr int kSmallIcon = 16;
inline constexpr int kDoubleTapBox = 12;
inline constexpr UINT kDoubleTapTime = 500;
// The caption takes the screen's resolution as the templates and the dialog font do: the 96-DPI
// screen's 15-pixel caption with its 30-pixel wide OK and close buttons are 28 and 57 pixels at
// 184 DPI, wide enough for a finger. Its title is in the screen's dialog font.
int caption_height();
int caption_button_width();
// Smallest size of a top-level window with a caption: its caption and its buttons' room.
int min_width();
int min_height();

// The thickness of the frame on each side (left, top, right, bottom).
RECT frame_insets(DWORD style, DWORD ex_style);
bool has_caption(DWORD style);

} // namespace olza::user
