#pragma once
// Private to platform/user: the frame, drawn flat and plain: a border line, a dialog frame in
// the border colour, the caption bar in the (in)active caption colour with the title on the
// left and, on the right, the close button (WS_SYSMENU) and left of it the OK button
// (WS_EX_CAPTIONOKBTN), each a square of the caption's height.

#include "platform/user/user_state.h"

namespace olza::user {

// The hit code of the caption's OK button (WM_NCHITTEST, WM_NCLBUTTONDOWN).
inline constexpr int kHitOkButton = 100;

struct CaptionButtons {
    RECT caption{}; // window coordinates
    RECT close{};
    RECT ok{};
};
// Under the lock.
CaptionButtons caption_layout(const Window& w);
// Under the lock. What DefWindowProc answers to WM_NCHITTEST.
int default_hit_test(const Window& w, POINT screen);
// Not under the lock: draws the frame into the window DC now.
void paint_frame(HWND hwnd);

} // namespace olza::user
