#pragma once
// Map points for the tests of the plane-table program's plug-ins: put straight into the map
// store, read back by number, and tapped on the map window as a surveyor taps them.

#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/window_state.h"
#include "platform/testkit/ui.h"
#include "platform/user/position.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::tableobs::testing {

inline int32_t put_map_point(int32_t number, double x, double y, double z = 0.0, bool zKnown = false,
                             const char16_t* name = u"") {
    MapPntRec p{};
    p.number = number;
    std::u16string(name).copy(p.name, 19);
    p.x = x;
    p.y = y;
    p.z = z;
    p.zKnown = zKnown ? 1 : 0;
    int32_t id = -1;
    EXPECT_EQ(MapdbPnt_Put(&id, p), 0);
    return id;
}

inline bool map_point(int32_t number, MapPntRec* p) {
    int32_t id = 0;
    return MapdbPnt_GetId(number, &id) == 0 && MapdbPnt_Get(id, p) == 0;
}

// A tap on the map where the world point X, Y lies (the view centred on it first).
inline void tap_map(double x, double y) {
    MapWin_Pan(x, y);
    testkit::pump();
    geopane::WindowState& map = geopane::window_state();
    int32_t px = 0, py = 0;
    map.view->world_to_screen(x, y, px, py);
    POINT at{px, py};
    ClientToScreen(map.wnd->m_hWnd, &at);
    testkit::advance(1000); // never a double tap
    testkit::tap_at(at.x, at.y);
    testkit::pump();
}

} // namespace olza::tableobs::testing
