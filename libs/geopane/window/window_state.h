#pragma once
// The library-wide window state: the view, the point index and the window, made by MapWin_Crt
// and dropped by MapWin_Del, and whether the window holds an open count of the store.

#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/visible.h"

#include <memory>

namespace geopane {

struct WindowState {
    std::unique_ptr<MapView> view;
    std::unique_ptr<PointIndex> points;
    std::unique_ptr<MapWnd> wnd;
    bool store_held = false;
};

GEOPANE_VISIBLE WindowState& window_state();
// Whether the window shows a background image (MapdbHai_Cnt counts it when there are no
// background records).
GEOPANE_VISIBLE bool background_image_loaded();

} // namespace geopane
