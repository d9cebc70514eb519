#pragma once
// Private to platform/user: the sizes behind GetSystemMetrics, and the frame a style gives.

#include "platform/core/types.h"

namespace olza::user {

inline constexpr int kCaptionHeight = 26;
inline constexpr int kBorder = 1;
inline constexpr int kDialogFrame = 3;
inline constexpr int kEdge = 2;
inline constexpr int kScrollBar = 20;
inline constexpr int kIcon = 32;
inline constexpr int kSmallIcon = 16;
inline constexpr int kDoubleTapBox = 12;
inline constexpr UINT kDoubleTapTime = 500;
// Smallest size of a top-level window with a caption: its caption and three buttons' room.
inline constexpr int kMinWidth = 3 * kCaptionHeight + 2 * kDialogFrame;
inline constexpr int kMinHeight = kCaptionHeight + 2 * kDialogFrame;

// The thickness of the frame on each side (left, top, right, bottom).
RECT frame_insets(DWORD style, DWORD ex_style);
bool has_caption(DWORD style);

} // namespace olza::user
