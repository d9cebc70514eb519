// The window's exports over the one map window of the process.
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/store/redraw.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/window_state.h"

#include "platform/mfc/wait_cursor.h"
#include "platform/user/cursor.h"
#include "platform/user/position.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace geopane {

// Keeps the process's one view, point index and map window in a static state object and lets plain
// exported functions act on them. MapWin_Crt replaces whatever is there and MapWin_Del takes it
// down; both go through drop_window, which fixes the order of teardown. Exports that need the
// window or view look it up afresh, and without it they do nothing or return 0 or -1. Setters for
// the angle, the layers and the margins leave the picture as it is until the next redraw.
WindowState& window_state() {
    static WindowState state;
    return state;
}

bool background_image_loaded() {
    return window_state().wnd && window_state().wnd->back_image().loaded();
}

namespace {

MapWnd* wnd() {
    return window_state().wnd.get();
}

// The store's two pointers to the window are cleared first, so no store call can reach a window
// being destroyed. The window goes before the points and the view because it holds references to
// both, and its destructor still runs. Calling this with nothing created is harmless.
void drop_window() {
    WindowState& st = window_state();
    set_map_redraw(nullptr);
    set_map_file_window(nullptr);
    if (st.wnd) {
        st.wnd->DestroyWindow();
        st.wnd.reset();
    }
    st.points.reset();
    st.view.reset();
}

} // namespace
} // namespace geopane

using namespace geopane;

GEOPANE_API int32_t MapWin_Crt(CWnd* parent, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t fresh) {
    WindowState& st = window_state();
    drop_window();
    st.view = std::make_unique<MapView>();
    // One open count for the window, however often it is made again: the last MapWin_Del
    // must close the store for good.
    if (!st.store_held) {
        // A failed open leaves only the view in place and store_held false, so a later MapWin_Del
        // does not close a store that was not opened.
        if (Mapdb_Opn(fresh) != 0)
            return -1;
        st.store_held = true;
    }
    st.points = std::make_unique<PointIndex>(*st.view);
    // With a nonzero fresh the index starts empty; otherwise it is filled from the points already
    // stored.
    if (fresh == 0)
        st.points->build_from_store();
    st.wnd = std::make_unique<MapWnd>(*st.view, *st.points);
    set_map_redraw(st.wnd.get());
    set_map_file_window(st.wnd.get());
    RECT r{left, top, right, bottom};
    // On failure the objects stay in the state until the next MapWin_Crt or MapWin_Del drops them.
    if (!st.wnd->create(parent, r))
        return -1;
    return 0;
}

GEOPANE_API int32_t MapWin_Del() {
    WindowState& st = window_state();
    drop_window();
    if (st.store_held) {
        // Clearing the flag makes a second MapWin_Del skip the close, so the open count drops
        // once.
        st.store_held = false;
        Mapdb_Cls();
    }
    return 0;
}

GEOPANE_API int32_t MapWin_EvtWnd(CWnd* host) {
    if (MapWnd* w = wnd())
        w->set_event_window(host);
    return 0;
}

GEOPANE_API void MapWin_SetSysBtn(int32_t show) {
    if (MapWnd* w = wnd())
        w->set_left_strip(show != 0);
}

GEOPANE_API void MapWin_SetSysEdge(int32_t right) {
    if (MapWnd* w = wnd())
        w->set_strip_edge(right);
}

GEOPANE_API void MapWin_SetMapBtn(int32_t show) {
    if (MapWnd* w = wnd())
        w->set_column(show != 0);
}

GEOPANE_API int32_t MapWin_GetMapBtn() {
    MapWnd* w = wnd();
    return w && w->column_shown() ? 1 : 0;
}

GEOPANE_API int32_t MapWin_DrwFlg(int32_t on) {
    set_immediate_redraw(on != 0);
    return 0;
}

GEOPANE_API int32_t MapWin_Drw() {
    if (MapWnd* w = wnd())
        w->redraw();
    return 0;
}

namespace {

// The view fitted to all data from the map's client row `top` down, and everything redrawn.
int32_t draw_all(MapWnd& w, int32_t top) {
    // The wait cursor covers both the fit and the drawing, and each way out puts the old cursor
    // back.
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (!w.fit_to_data(top)) {
        SetCursor(old);
        return -1;
    }
    w.redraw(true);
    SetCursor(old);
    return 0;
}

} // namespace

GEOPANE_API int32_t MapWin_DrwAll() {
    MapWnd* w = wnd();
    return w ? draw_all(*w, 0) : -1;
}

GEOPANE_API int32_t MapWin_DrwAllBelow(int32_t top) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    // The row arrives in screen coordinates. With the map's client area starting at screen row
    // 100, a top of 160 becomes client row 60, while 80 becomes -20 and is raised to 0.
    POINT edge{0, top};
    ScreenToClient(w->m_hWnd, &edge);
    return draw_all(*w, std::max<int32_t>(0, edge.y));
}

// Changes the view only; the caller has to ask for a redraw to see the new angle.
GEOPANE_API int32_t MapWin_SetAng(int32_t degrees) {
    WindowState& st = window_state();
    return st.view ? st.view->set_rotation(degrees) : -1;
}

GEOPANE_API int32_t MapWin_GetAng(int32_t* degrees) {
    WindowState& st = window_state();
    if (degrees)
        *degrees = st.view ? st.view->rotation : 0;
    return 0;
}

GEOPANE_API void MapWin_Pan(double x, double y) {
    WindowState& st = window_state();
    if (!st.view)
        return;
    st.view->set_centre(x, y);
    if (MapWnd* w = wnd())
        w->redraw();
}

GEOPANE_API void MapWin_Zom(double x1, double y1, double x2, double y2) {
    WindowState& st = window_state();
    if (!st.view)
        return;
    // Either corner may come first.
    st.view->zoom_to_rect(std::fabs(y2 - y1), std::fabs(x2 - x1), (x1 + x2) / 2, (y1 + y2) / 2);
    if (MapWnd* w = wnd())
        w->redraw();
}

// Null outputs are skipped. Without a window the four values are 0 and the result is -1, so a
// caller must test the result before using the extent.
GEOPANE_API int32_t MapWin_GetMinMax(double* minX, double* minY, double* maxX, double* maxY) {
    double a = 0, b = 0, c = 0, d = 0;
    MapWnd* w = wnd();
    bool any = w && w->data_extent(a, b, c, d);
    if (minX)
        *minX = a;
    if (minY)
        *minY = b;
    if (maxX)
        *maxX = c;
    if (maxY)
        *maxY = d;
    return any ? 0 : -1;
}

// The return value is 0 in either case; the answer is in inside, and the computed screen position
// is dropped.
GEOPANE_API int32_t MapWin_ChkCrd(double x, double y, int32_t* inside) {
    WindowState& st = window_state();
    int32_t sx, sy;
    bool in = st.view && st.view->is_on_screen(x, y, 0, sx, sy);
    if (inside)
        *inside = in ? 1 : 0;
    return 0;
}

// The array must hold kLayers (21) entries. Each keeps its low byte as a signed value, so 1 stays
// 1, 255 becomes -1 and 256 becomes 0.
GEOPANE_API void MapWin_SetLay(const int32_t* layers) {
    MapWnd* w = wnd();
    if (!w || !layers)
        return;
    for (int i = 0; i < kLayers; ++i)
        w->painter().layers[i] = static_cast<int8_t>(layers[i] & 0xFF);
}

GEOPANE_API void MapWin_GetLay(int32_t* layers) {
    MapWnd* w = wnd();
    if (!w || !layers)
        return;
    for (int i = 0; i < kLayers; ++i)
        layers[i] = w->painter().layers[i];
}

// Each image column and row is paired with the map coordinate it lies on; two such pairs are
// handed on for placing the image.
GEOPANE_API int32_t MapdbHai_Bmp(const char16_t* path, int32_t column1, int32_t row1, double x1, double y1,
                                 int32_t column2, int32_t row2, double x2, double y2) {
    MapWnd* w = wnd();
    if (!w || !path)
        return -1;
    return w->place_background_image({{column1, row1, x1, y1, column2, row2, x2, y2}, path});
}
