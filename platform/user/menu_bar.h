#pragma once
// For menu bars (the command bar's): a popup of a bar title, tracked like TrackPopupMenuEx, that
// also tells the bar when the user leaves it for a neighbouring title.

#include "platform/user/menu.h"

namespace olza {

struct MenuBarTrack {
    // -1 or +1 when Left on the first level, or Right on an item without a submenu, closed the
    // menu to open the title on that side.
    int step = 0;
    // The menu closed for a tap outside it, at `tap` (screen coordinates): on another title,
    // the bar opens that one.
    bool tapped_outside = false;
    POINT tap{};
};

// TrackPopupMenuEx, with `how` (reset first) filled in as above.
BOOL track_menu_bar_popup(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params,
                          MenuBarTrack* how);

} // namespace olza
