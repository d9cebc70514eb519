// The exports of picking, selection, temporary elements, memo and measuring, the moving marker
// and vertex entry, over the one map window of the process. Without a window they answer -1.
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/window_state.h"

#include "platform/device/play_sound.h"

#include <algorithm>

namespace geopane {
namespace {

// The pointer is borrowed from the window state and is null while no window exists, so each export
// fetches it anew and tests it before use.
MapWnd* wnd() {
    return window_state().wnd.get();
}

// The slot of a temporary id while a window exists; none for ids outside the ten.
std::optional<int> temp_slot(int32_t id) {
    // A slot in hand also proves that the window exists, which is why the temporary exports call
    // wnd() again without a test once they have one.
    return wnd() ? TempTable::slot_of(id) : std::nullopt;
}

// Common start of lines, circles, polylines and arcs: shape 1 goes with a filled vertices list,
// while MapdbTmp_Pnt leaves shape at its default and uses x and y instead.
TempElement vertex_list(int32_t colour, int32_t type, int32_t width) {
    TempElement e;
    e.shape = 1;
    e.colour = colour;
    e.style = type;
    e.size = width;
    return e;
}

// The attributes vertex entry stores a CAD polyline with (a store global, as the window comes
// and goes).
struct VoAttrs {
    CadPlyAttr attrs{};
    bool given = false;
};
VoAttrs& vo_attrs() {
    static VoAttrs a;
    return a;
}

} // namespace
} // namespace geopane

using namespace geopane;

GEOPANE_API void MapWin_SetPicEvt(int32_t elementCommand, int32_t coordinateCommand, int32_t mode,
                                  int32_t mask) {
    if (MapWnd* w = wnd())
        w->arm_picking(elementCommand, coordinateCommand, mode, mask);
}

// Each picked coordinate can be fetched once: the call takes the pending flag down even when x and
// y are null, and answers -1 until the flag is set again.
GEOPANE_API int32_t MapWin_GetPicCrd(double* x, double* y) {
    MapWnd* w = wnd();
    if (!w || !w->pick.coordinate_pending)
        return -1;
    w->pick.coordinate_pending = false;
    if (x)
        *x = w->pick.X;
    if (y)
        *y = w->pick.Y;
    return 0;
}

// Unlike its neighbours this answers 0 without a window too, with a count of 0.
GEOPANE_API int32_t MapWin_GetPicCnt(int32_t* count) {
    MapWnd* w = wnd();
    if (count)
        *count = w ? int32_t(w->pick_list.size()) : 0;
    return 0;
}

// No buffer size is passed, so ids must have room for as many entries as MapWin_GetPicCnt reports.
GEOPANE_API int32_t MapWin_GetPicId(int32_t* ids) {
    MapWnd* w = wnd();
    if (w && ids)
        std::copy(w->pick_list.begin(), w->pick_list.end(), ids);
    return 0;
}

// Positions count from 0: with three picks, 0 to 2 are answered and 3 gives -1, leaving id
// untouched.
GEOPANE_API int32_t MapWin_GetPicIdxId(int32_t position, int32_t* id) {
    MapWnd* w = wnd();
    if (!w || position < 0 || size_t(position) >= w->pick_list.size())
        return -1;
    if (id)
        *id = w->pick_list[size_t(position)];
    return 0;
}

// Both outputs are written even on failure, as 0.0, so only the result tells a vertex at the
// origin from one that was not found.
GEOPANE_API int32_t MapWin_GetElmCrd(int32_t vertexId, double* x, double* y) {
    double X = 0, Y = 0;
    MapWnd* w = wnd();
    const bool found = w && w->picks().vertex_position(vertexId, X, Y);
    if (x)
        *x = found ? X : 0.0;
    if (y)
        *y = found ? Y : 0.0;
    return found ? 0 : -1;
}

// With keep 0 the picks replace the selection, otherwise they join it. An empty pick list with
// keep 0 still clears the selection.
GEOPANE_API int32_t MapWin_SetSelPicId(int32_t keep) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    if (keep == 0)
        w->clear_selection();
    if (!w->pick_list.empty()) {
        // The ids are handed over from a copy, so that select_ids does not read from pick_list
        // itself while it changes the window's state.
        std::vector<int32_t> ids = w->pick_list;
        w->select_ids(ids.data(), int32_t(ids.size()));
    }
    return 0;
}

// The result is that of sndPlaySound, passed on as it is, not the 0 or -1 of the neighbouring
// calls. Flag 0 asks for synchronous play, so the caller waits until the sound ends.
GEOPANE_API int32_t MapWin_PicWav() {
    return sndPlaySound(u"Pic.wav", 0);
}

// Depends on the view, not on the window: without a view the length is set to 0.0 and the answer
// is -1.
GEOPANE_API int32_t MapWin_GetDblLen(int32_t pixels, double* metres) {
    WindowState& st = window_state();
    if (!st.view) {
        if (metres)
            *metres = 0.0;
        return -1;
    }
    if (metres)
        *metres = st.view->metres_from_pixels(pixels);
    return 0;
}

GEOPANE_API int32_t MapWin_SetSelId(int32_t count, const int32_t* ids) {
    MapWnd* w = wnd();
    return w ? w->select_ids(ids, count) : -1;
}

GEOPANE_API int32_t MapWin_ClrSelId() {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    w->clear_selection();
    return 0;
}

GEOPANE_API int32_t MapWin_DelSelId(int32_t count, const int32_t* ids) {
    MapWnd* w = wnd();
    return w ? w->unselect_ids(ids, count) : -1;
}

// When no id is free, or no window exists, id receives 0 and the result is -1.
GEOPANE_API int32_t MapdbTmp_Put(int32_t* id) {
    MapWnd* w = wnd();
    std::optional<int32_t> free = w ? w->temporaries.free_id() : std::nullopt;
    if (id)
        *id = free.value_or(0);
    return free ? 0 : -1;
}

GEOPANE_API int32_t MapdbTmp_Pnt(int32_t id, int32_t colour, int32_t mark, int32_t size, double x, double y) {
    std::optional<int> slot = temp_slot(id);
    if (!slot)
        return -1;
    TempElement e;
    e.colour = colour;
    e.style = mark;
    e.size = size;
    e.x = x;
    e.y = y;
    wnd()->set_temporary(*slot, std::move(e));
    return 0;
}

GEOPANE_API int32_t MapdbTmp_Lin(int32_t id, int32_t colour, int32_t lineType, int32_t width, double x1,
                                 double y1, double x2, double y2) {
    std::optional<int> slot = temp_slot(id);
    if (!slot)
        return -1;
    TempElement e = vertex_list(colour, lineType, width);
    e.vertices = {{x1, y1}, {x2, y2}};
    wnd()->set_temporary(*slot, std::move(e));
    return 0;
}

GEOPANE_API int32_t MapdbTmp_Cir(int32_t id, int32_t colour, int32_t lineType, int32_t width, double x,
                                 double y, double radius) {
    std::optional<int> slot = temp_slot(id);
    if (!slot)
        return -1;
    TempElement e = vertex_list(colour, lineType, width);
    // The circle is stored as vertices, so from here on it is a vertex list like any other and its
    // centre and radius are not kept.
    geom::circle_vertices({x, y}, radius, e.vertices);
    wnd()->set_temporary(*slot, std::move(e));
    return 0;
}

GEOPANE_API int32_t MapdbTmp_Ply(int32_t id, int32_t colour, int32_t lineType, int32_t width, int32_t count,
                                 const double* x, const double* y) {
    std::optional<int> slot = temp_slot(id);
    // A count of 0 is accepted even with null arrays and stores an element without vertices; null
    // arrays are refused only when there is something to read.
    if (!slot || count < 0 || (count > 0 && (!x || !y)))
        return -1;
    TempElement e = vertex_list(colour, lineType, width);
    for (int32_t i = 0; i < count; ++i)
        e.vertices.push_back({x[i], y[i]});
    wnd()->set_temporary(*slot, std::move(e));
    return 0;
}

GEOPANE_API int32_t MapdbTmp_Arc(int32_t id, int32_t colour, int32_t lineType, int32_t width, double x1,
                                 double y1, double x2, double y2, double radius) {
    std::optional<int> slot = temp_slot(id);
    if (!slot)
        return -1;
    TempElement e = vertex_list(colour, lineType, width);
    geom::two_point_arc({x1, y1}, {x2, y2}, radius, e.vertices);
    wnd()->set_temporary(*slot, std::move(e));
    return 0;
}

// Deletes by id without asking about protection, which counts only in MapdbTmp_DelAll. A slot that
// is not in use gives -1.
GEOPANE_API int32_t MapdbTmp_Del(int32_t id) {
    std::optional<int> slot = temp_slot(id);
    if (!slot || !wnd()->temporaries.used(*slot))
        return -1;
    // The erase comes before the clear, while the slot still holds the element to be taken off the
    // map.
    wnd()->erase_temporary(*slot);
    wnd()->temporaries.clear(*slot);
    return 0;
}

// Returns the id it was given, whether or not a window was there to note the protection.
GEOPANE_API int32_t MapdbTmp_UnDelSet(int32_t id) {
    if (MapWnd* w = wnd())
        w->temporaries.protect(id);
    return id;
}

namespace {

// With ids 3 and 5 in use and 5 protected, all = false removes 3 and keeps 5, while all = true
// removes both and then drops the protection marks, so that a later element under id 5 starts
// unprotected.
int32_t delete_temporaries(bool all) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    for (int32_t id : w->temporaries.used_ids()) {
        if (!all && w->temporaries.is_protected(id))
            continue;
        // The ids come from the table's own list of used ones, so slot_of is expected to find a
        // slot and is not tested.
        int slot = *TempTable::slot_of(id);
        w->erase_temporary(slot);
        w->temporaries.clear(slot);
    }
    if (all)
        w->temporaries.forget_protection();
    return 0;
}

} // namespace

GEOPANE_API int32_t MapdbTmp_DelAll() {
    return delete_temporaries(false);
}

GEOPANE_API int32_t MapdbTmp_DelAllMax() {
    return delete_temporaries(true);
}

GEOPANE_API void MapWin_MemOn() {
    if (MapWnd* w = wnd())
        w->memo(true);
}

GEOPANE_API void MapWin_MemOff() {
    if (MapWnd* w = wnd())
        w->memo(false);
}

GEOPANE_API void MapWin_MesOn(CWnd* readout) {
    if (MapWnd* w = wnd())
        w->measuring_on(readout);
}

GEOPANE_API void MapWin_MesOff() {
    if (MapWnd* w = wnd())
        w->measuring_off();
}

GEOPANE_API int32_t MapdbMvPnt_Stt(int32_t colour, int32_t mark, int32_t size) {
    MapWnd* w = wnd();
    // A palette index outside the 37 entries is refused, never read.
    if (!w || colour < 0 || colour > 36)
        return -1;
    MarkerState& m = w->marker;
    // The whole state is reset, including the rubber flag and its anchor, so MapdbMvPnt_Rub has to
    // be called after this function, not before.
    m = MarkerState{};
    // The pen is the wanted colour XORed with palette colour 7. Drawn with XOR over colour 7 it
    // gives the wanted colour, since c ^ c7 ^ c7 = c, and drawing it a second time restores what
    // was there.
    m.pen = w->painter().colour(colour) ^ w->painter().colour(7);
    m.kind = mark;
    m.size = size;
    return 0;
}

// Only notes the anchor for the rubber line and draws nothing itself; the anchor stays until the
// next MapdbMvPnt_Stt or another call here.
GEOPANE_API int32_t MapdbMvPnt_Rub(double x, double y) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    w->marker.rubber = true;
    w->marker.anchor_X = x;
    w->marker.anchor_Y = y;
    return 0;
}

GEOPANE_API int32_t MapdbMvPnt_Mov(double x, double y) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    w->marker_move(x, y);
    return 0;
}

GEOPANE_API int32_t MapdbMvPnt_End() {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    w->marker_end();
    return 0;
}

namespace {

// Point id 0 marks a vertex entered by bare coordinates, as opposed to one taken from a stored
// point by MapdbGen_VoAdd.
int32_t vo_add(double x, double y) {
    MapWnd* w = wnd();
    return w ? w->vertex_add(x, y, 0) : -1;
}

int32_t vo_del() {
    MapWnd* w = wnd();
    return w ? w->vertex_remove_last() : -1;
}

int32_t vo_count(int32_t* count) {
    MapWnd* w = wnd();
    if (count)
        *count = w ? int32_t(w->vertices.list.size()) : 0;
    return w ? 0 : -1;
}

// Writes every vertex in order of entry, so each array given must hold as many entries as vo_count
// reports. Null arrays are skipped, which lets the variants without ids share this loop.
int32_t vo_list(int32_t* ids, double* x, double* y) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    size_t i = 0;
    for (const VoVertex& v : w->vertices.list) {
        if (ids)
            ids[i] = v.point_id;
        if (x)
            x[i] = v.x;
        if (y)
            y[i] = v.y;
        ++i;
    }
    return 0;
}

// The index counts from 0, and a refused index leaves all outputs as they were.
int32_t vo_index(int32_t index, int32_t* id, double* x, double* y) {
    MapWnd* w = wnd();
    if (!w || index < 0 || size_t(index) >= w->vertices.list.size())
        return -1;
    const VoVertex& v = w->vertices.list[size_t(index)];
    if (id)
        *id = v.point_id;
    if (x)
        *x = v.x;
    if (y)
        *y = v.y;
    return 0;
}

// Start and end alike: the attributes forgotten, the rubber line taken off, the lists freed.
int32_t vo_end() {
    // Done ahead of the window test, because the attributes outlive the window and must be
    // forgotten even when there is none.
    vo_attrs().given = false;
    MapWnd* w = wnd();
    if (!w)
        return -1;
    w->vertex_end();
    return 0;
}

} // namespace

// The MapdbVo, MapdbGen and MapdbCdPly families work on the same vertex list of the window, so
// starting or ending one of them also discards vertices entered through another.
GEOPANE_API int32_t MapdbVo_Stt() {
    return vo_end();
}
GEOPANE_API int32_t MapdbGen_VoStt() {
    return vo_end();
}
GEOPANE_API int32_t MapdbCdPly_VoStt() {
    return vo_end();
}

// Must follow MapdbCdPly_VoStt, which forgets the attributes. They are kept even when the answer
// is -1 for want of a window.
GEOPANE_API int32_t MapdbCdPly_VoInf(CadPlyAttr attrs) {
    vo_attrs().attrs = attrs;
    vo_attrs().given = true;
    return wnd() ? 0 : -1;
}

GEOPANE_API int32_t MapdbVo_Add(double x, double y) {
    return vo_add(x, y);
}
GEOPANE_API int32_t MapdbGen_VoAddXY(double x, double y) {
    return vo_add(x, y);
}
GEOPANE_API int32_t MapdbCdPly_VoAdd(double x, double y) {
    return vo_add(x, y);
}

// Adds the vertex at the stored point's coordinates and keeps the point's id with it, for
// MapdbGen_VoLst and MapdbGen_VoIdx to return. If the point cannot be read, the code of
// MapdbPnt_Get is passed on and no vertex is added.
GEOPANE_API int32_t MapdbGen_VoAdd(int32_t pointId) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    // A vertex at (0, 0) for an id that names no point would be a wrong vertex: refused.
    if (pointId <= 0)
        return -1;
    MapPntRec p;
    if (int32_t r = MapdbPnt_Get(pointId, &p); r != 0)
        return r;
    return w->vertex_add(p.x, p.y, pointId);
}

GEOPANE_API int32_t MapdbVo_Del() {
    return vo_del();
}
GEOPANE_API int32_t MapdbGen_VoDel() {
    return vo_del();
}
GEOPANE_API int32_t MapdbCdPly_VoDel() {
    return vo_del();
}
GEOPANE_API int32_t MapdbVo_Get(int32_t* count) {
    return vo_count(count);
}
GEOPANE_API int32_t MapdbGen_VoGet(int32_t* count) {
    return vo_count(count);
}
GEOPANE_API int32_t MapdbCdPly_VoGet(int32_t* count) {
    return vo_count(count);
}
GEOPANE_API int32_t MapdbVo_Lst(double* x, double* y) {
    return vo_list(nullptr, x, y);
}
GEOPANE_API int32_t MapdbCdPly_VoLst(double* x, double* y) {
    return vo_list(nullptr, x, y);
}
GEOPANE_API int32_t MapdbGen_VoLst(int32_t* ids, double* x, double* y) {
    return vo_list(ids, x, y);
}
GEOPANE_API int32_t MapdbVo_Idx(int32_t index, double* x, double* y) {
    return vo_index(index, nullptr, x, y);
}
GEOPANE_API int32_t MapdbGen_VoIdx(int32_t index, int32_t* pointId, double* x, double* y) {
    return vo_index(index, pointId, x, y);
}
GEOPANE_API int32_t MapdbVo_End() {
    return vo_end();
}
GEOPANE_API int32_t MapdbGen_VoEnd() {
    return vo_end();
}

// Last step of start, attributes, vertices, end. With store 0 the entry is dropped; otherwise the
// vertices become one CAD polyline. Every path that has a window ends the entry, also when storing
// fails, so a failed store cannot be repeated without entering the vertices again.
GEOPANE_API int32_t MapdbCdPly_VoEnd(int32_t store, int32_t* id) {
    MapWnd* w = wnd();
    if (!w)
        return -1;
    if (store == 0)
        return vo_end();
    const std::vector<VoVertex>& list = w->vertices.list;
    // Without attributes or vertices there is nothing to store: the entry is still closed, and the
    // caller gets -1.
    if (!vo_attrs().given || list.empty()) {
        w->vertex_end();
        return -1;
    }
    // list refers to the window's own vector, which vertex_end empties, so the coordinates are
    // copied out before that call.
    std::vector<double> xs, ys;
    for (const VoVertex& v : list) {
        xs.push_back(v.x);
        ys.push_back(v.y);
    }
    // The rubber line goes first, so that the stored polyline the store draws is not XORed.
    w->vertex_end();
    int32_t new_id = 0;
    int32_t r = MapdbCdPly_Put(&new_id, int32_t(xs.size()), xs.data(), ys.data(), vo_attrs().attrs);
    // The caller's id is written only after a successful store and otherwise keeps its old value.
    if (id && r == 0)
        *id = new_id;
    return r;
}
