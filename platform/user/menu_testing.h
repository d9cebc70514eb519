#pragma once
// For tests (platform/testkit/menu_ui.h wraps these): a look inside the popup menu open on the
// calling thread, and a hook that runs inside its loop.

#include "platform/core/types.h"

#include <functional>
#include <vector>

namespace olza {

// Called once per TrackPopupMenu, on its thread, the first time its loop has nothing to do (the
// menu is shown and painted); gets the menu TrackPopupMenu was given. An empty hook removes it.
using MenuIdleHook = std::function<void(HMENU)>;
void menu_set_idle_hook(MenuIdleHook hook);

// The menu TrackPopupMenu was given on this thread, NULL when no menu is open.
HMENU menu_tracked();
// The open levels on the screen, the first level first.
std::vector<RECT> menu_open_rects();
// Where item `position` of `menu` is shown (the deepest open level showing that menu); false when
// it is not shown.
bool menu_item_screen_rect(HMENU menu, UINT position, RECT* rect);
// The index of the highlighted item of the level showing `menu`, -1 for none or when not shown.
int menu_highlighted(HMENU menu);

// Menus alive in the table, for leak checks.
size_t menu_count();

} // namespace olza
