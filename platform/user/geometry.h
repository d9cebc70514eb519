#pragma once
// Private to platform/user: positions of windows and the areas they may draw in. Everything here
// runs under the layer lock.

#include "platform/user/user_state.h"

#include <vector>

namespace olza::user {

POINT window_origin_screen(const Window& w);
POINT client_origin_screen(const Window& w);
RECT window_rect_screen(const Window& w);
RECT client_rect_screen(const Window& w);
// The client rectangle in the parent's client coordinates (the screen for a top-level window).
RECT client_rect_in_parent(const Window& w);
// The top-level window that w belongs to (w itself for a top-level window or the desktop).
Window& top_level_of(Window& w);
// Where w's window rectangle starts on the surface of its top-level window.
POINT window_origin_in_surface(const Window& w);
// w and all its ancestors have WS_VISIBLE.
bool visible_chain(const Window& w);
// Neither w nor an ancestor has WS_DISABLED.
bool enabled_chain(const Window& w);
// w is `ancestor` or lies inside it.
bool within(const Window& w, const Window& ancestor);
// The client rectangle (window coordinates) that the styles give a window of that size.
RECT default_client(DWORD style, DWORD ex_style, int width, int height);
// The part of w (its client area, or the whole window) that it may draw in, as disjoint
// rectangles on its top-level window's surface: inside every ancestor's client area, outside
// the visible siblings above it and above each ancestor, outside its own visible children.
std::vector<RECT> visible_area(const Window& w, bool client_area);

} // namespace olza::user
