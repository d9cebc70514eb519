#pragma once
// Private to platform/user: update regions and window DCs. Under the layer lock unless noted.

#include "platform/user/user_state.h"

namespace olza::user {

// The window has a frame (its client area is smaller than the window).
bool has_frame(const Window& w);
bool needs_paint(const Window& w);
// Marks the frame for repainting (nothing for a window without a frame).
void invalidate_frame(Window& w);
// Adds `r` (client coordinates) to the update region.
void invalidate_client(Window& w, const RECT& r, bool erase);
// The whole window: client with erase, and the frame; with children, every descendant too.
void invalidate_whole(Window& w, bool children);
// Everything that shows within `screen_rect` in `root` and its descendants (root included when
// asked): client parts with erase, frame parts as dirty frames.
void invalidate_subtree(Window& root, const RECT& screen_rect, bool include_root);
// A DC for w's client area or whole window, clipped to what is visible; NULL when w has no
// surface.
HDC make_window_dc(Window& w, bool client_area);

} // namespace olza::user
