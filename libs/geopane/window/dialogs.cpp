// Commands 401 and 429: the display settings and angle dialogs.
#include "libs/geopane/window/map_wnd.h"

namespace geopane {

void MapWnd::settings_dialog() {
    SetFocus();
}

void MapWnd::angle_dialog() {
    SetFocus();
}

} // namespace geopane
