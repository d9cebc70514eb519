// Picking: arming, what a release hands over does in single and multiple mode, the snap of a
// coordinate pick, and the candidate chooser (list 452, buttons 437 and 440).
#include "libs/geopane/window/map_wnd.h"

#include "libs/tableprefs/tableprefs.h"
#include "platform/core/format.h"
#include "platform/user/beep.h"

#include <algorithm>
#include <limits>

namespace geopane {
namespace {

// Integer division keeps the leading digits of an id as its family: 800000001, the first vertex
// pick id, gives 8, and every id from 0 to 99999999 gives 0.
int32_t kind_of(int32_t id) {
    return id / 100000000;
}

constexpr int32_t kVertexKind = 8;
constexpr int32_t kTempKind = 10;

double squared(double dx, double dy) {
    return dx * dx + dy * dy;
}

// The vertex nearest to (X, Y), the first of equals; false when there is none.
bool nearest_vertex(const std::vector<geom::Vec>& v, double X, double Y, double& outX, double& outY) {
    // Starting at infinity lets the first vertex at a finite distance win; with an empty list outX
    // and outY stay untouched.
    double best = std::numeric_limits<double>::infinity();
    bool any = false;
    for (const geom::Vec& p : v) {
        double d = squared(p.x - X, p.y - Y);
        if (d < best) {
            best = d;
            outX = p.x;
            outY = p.y;
            any = true;
        }
    }
    return any;
}

// Map point ids as world vertices; points that cannot be read are skipped.
std::vector<geom::Vec> point_vertices(const std::vector<int32_t>& ids) {
    // The result can be shorter than ids, or empty, in which case nearest_vertex() returns false
    // and the snap fails.
    std::vector<geom::Vec> v;
    MapPntRec p;
    for (int32_t id : ids)
        if (MapdbPnt_Get(id, &p) == 0)
            v.push_back({p.x, p.y});
    return v;
}

// The nearer end; the second on a tie.
void nearer_end(double X1, double Y1, double X2, double Y2, double X, double Y, double& outX, double& outY) {
    if (squared(X1 - X, Y1 - Y) < squared(X2 - X, Y2 - Y)) {
        outX = X1;
        outY = Y1;
    } else {
        outX = X2;
        outY = Y2;
    }
}

// Turns a picked id into a world position according to its family. Vertex picks are answered by
// the pick index, which gave out their ids; the other families handled here are read from the
// store. On false the caller must not use outX and outY.
bool snap_to(int32_t id, const PickIndex& picks, double X, double Y, double& outX, double& outY) {
    int32_t count = 0;
    switch (kind_of(id)) {
    case 0: {
        MapPntRec p;
        if (MapdbPnt_Get(id, &p) != 0)
            return false;
        outX = p.x;
        outY = p.y;
        return true;
    }
    case 5: {
        CadPntRec p;
        if (MapdbCdPnt_Get(id, &p) != 0)
            return false;
        outX = p.x;
        outY = p.y;
        return true;
    }
    case 1: {
        MapLinRec l;
        MapPntRec a, b;
        // The line is read first because its record supplies the ids of its two end points; the
        // chain stops at the first read that fails.
        if (MapdbLin_Get(id, &l) != 0 || MapdbPnt_Get(l.start, &a) != 0 || MapdbPnt_Get(l.end, &b) != 0)
            return false;
        nearer_end(a.x, a.y, b.x, b.y, X, Y, outX, outY);
        return true;
    }
    case 6: {
        CadLinRec l;
        if (MapdbCdLin_Get(id, &l) != 0)
            return false;
        nearer_end(l.x1, l.y1, l.x2, l.y2, X, Y, outX, outY);
        return true;
    }
    case 2: {
        MapPlyAttr a;
        // The list call further down takes only a pointer, so the count from this call must size
        // the buffer first. A count of zero or less ends here, before a buffer is made.
        if (MapdbPly_Get(id, &count, &a) != 0 || count <= 0)
            return false;
        std::vector<int32_t> ids(static_cast<size_t>(count));
        MapdbPly_GetLst(ids.data());
        return nearest_vertex(point_vertices(ids), X, Y, outX, outY);
    }
    case 9: {
        GenHeadRec h;
        MapTimeRec t;
        if (MapdbGen_Get(id, &count, &h, &t) != 0 || count <= 0)
            return false;
        std::vector<int32_t> ids(static_cast<size_t>(count));
        MapdbGen_GetLst(ids.data());
        return nearest_vertex(point_vertices(ids), X, Y, outX, outY);
    }
    case 7: {
        CadPlyAttr a;
        if (MapdbCdPly_Get(id, &count, &a) != 0 || count <= 0)
            return false;
        std::vector<double> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
        MapdbCdPly_GetLst(xs.data(), ys.data());
        std::vector<geom::Vec> v(static_cast<size_t>(count));
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = {xs[i], ys[i]};
        return nearest_vertex(v, X, Y, outX, outY);
    }
    case 3: {
        MapStrRec s;
        if (MapdbStr_Get(id, &s) != 0)
            return false;
        outX = s.x;
        outY = s.y;
        return true;
    }
    case kVertexKind:
        return picks.vertex_position(id, outX, outY);
    default:
        return false; // temporaries snap to the tap itself
    }
}

// The chooser's label of a candidate; temporaries and vertex picks count in a family of their
// own, so that every entry says what it is.
std::u16string label_of(int32_t id, int (&counters)[6]) {
    // The caller keeps the counters for one filling of the chooser, so numbers run on within a
    // family. Temporaries and vertex picks share counters[5]: a temporary followed by a vertex
    // reads 仮1, 頂2.
    switch (kind_of(id)) {
    case 0: {
        MapPntRec p;
        // Counted before the read, so a point whose record cannot be read still takes its number
        // and is merely shown without the point number.
        int n = ++counters[0];
        if (MapdbPnt_Get(id, &p) == 0)
            return olza::format(u"点%d(%5d)", n, p.number);
        return olza::format(u"点%d", n);
    }
    case 5:
        return olza::format(u"点%d", ++counters[0]);
    case 1:
    case 6:
        return olza::format(u"線%d", ++counters[1]);
    case 2:
    case 7:
        return olza::format(u"連%d", ++counters[2]);
    case 3:
        return olza::format(u"文%d", ++counters[3]);
    case 9:
        return olza::format(u"現%d", ++counters[4]);
    case kTempKind:
        return olza::format(u"仮%d", ++counters[5]);
    default:
        return olza::format(u"頂%d", ++counters[5]);
    }
}

} // namespace

void MapWnd::arm_picking(int32_t element_cmd, int32_t coordinate_cmd, int32_t mode, int32_t mask) {
    pick.element_cmd = element_cmd;
    pick.mode = mode;
    pick.candidate = 0;
    // Arming again with the same mask leaves the pick lists as they are; only a changed mask
    // causes a refill.
    if (mask != m_painter.pick_mask) {
        // Texts are measured on the image's font state.
        HDC dc = m_image_dc ? m_image_dc : nullptr;
        if (dc) {
            m_points.recompute();
            m_painter.refill_picks(dc, mask);
        } else {
            // With no image there is nothing to measure texts on, so the mask is only noted.
            m_painter.pick_mask = mask;
        }
    }
    pick.coordinate_cmd = coordinate_cmd;
    pick.coordinate_pending = false;
}

void MapWnd::post_event(int32_t cmd) {
    // The message is queued, not sent, so the caller goes on before the command is handled.
    // Whatever the handler reads, such as pick_list or pick.X and pick.Y, must outlive this call.
    // A command of 0 posts nothing.
    if (m_event && cmd != 0 && m_event->GetSafeHwnd())
        m_event->PostMessage(WM_COMMAND, WPARAM(cmd), 0);
}

// X and Y receive the tap's own world position first, so each early exit, and a snap_to() that
// fails, leaves a usable coordinate. Only the first id found is tried.
void MapWnd::snap(int32_t x, int32_t y, double& X, double& Y) {
    double tapX, tapY;
    m_view.screen_to_world(x, y, tapX, tapY);
    X = tapX;
    Y = tapY;
    std::vector<int32_t> found;
    if (!m_picks.nearest(x, y, kPickReach, false, found) || found.empty())
        return;
    double sx, sy;
    if (snap_to(found.front(), m_picks, tapX, tapY, sx, sy)) {
        X = sx;
        Y = sy;
    }
}

void MapWnd::release_to_picking(int32_t x, int32_t y, int32_t press_x, int32_t press_y) {
    if (!m_event)
        return;
    // A non-zero mode settles on a single element or coordinate for each release; mode 0 hands
    // over everything found by a tap or a rectangle.
    if (pick.mode != 0) {
        pick_list.clear();
        bool element = pick.element_cmd != 0;
        // With both commands armed the snap setting decides: 1 picks an element, anything else a
        // coordinate. With one command armed the setting is not asked.
        if (pick.coordinate_cmd != 0 && element)
            element = JknGetSnap() == 1;
        if (pick.coordinate_cmd != 0 && !element) {
            // The position is stored before the event is posted, since the handler of the
            // coordinate command comes to it later.
            snap(x, y, pick.X, pick.Y);
            pick.coordinate_pending = true;
            post_event(pick.coordinate_cmd);
            return;
        }
        if (!element)
            return;
        m_picks.nearest(x, y, kPickReach, true, pick_list);
        if (pick_list.empty()) {
            // An open chooser would go on choosing from a list that is gone: it closes as
            // on cancel.
            if (chooser_shown())
                close_chooser(false);
            return;
        }
        // A single hit needs no choice. close_chooser(false) empties pick_list, so the hit is
        // copied first and put back before the event goes out.
        if (pick_list.size() == 1) {
            std::vector<int32_t> one = pick_list;
            if (chooser_shown()) {
                close_chooser(false);
                pick_list = one;
            }
            post_event(pick.element_cmd);
            return;
        }
        // With several candidates no event is posted yet; close_chooser(true) posts it once one is
        // accepted.
        open_chooser();
        return;
    }
    if (pick.element_cmd == 0)
        return;
    pick_list.clear();
    // A rectangle needs 10 pixels each way: a stroke under 10 in x or in y is a tap at the
    // release.
    const bool tap = std::abs(x - press_x) < kTapLimit || std::abs(y - press_y) < kTapLimit;
    // A stroke from (100, 100) to (160, 105) moves only 5 pixels in y, so it is searched as a tap
    // at (160, 105). For a rectangle, min and max order the corners whichever way it was dragged.
    if (tap)
        m_picks.nearest(x, y, kPickReach, true, pick_list);
    else
        m_picks.in_rect(std::min(x, press_x), std::min(y, press_y), std::max(x, press_x),
                        std::max(y, press_y), pick_list);
    // Finding nothing posts no event, yet the previous pick_list is already gone.
    if (!pick_list.empty())
        post_event(pick.element_cmd);
}

// The controls are placed from the right and bottom edges of the client area: with W = 800 the
// list spans x 634 to 724. They are created without WS_VISIBLE and stay hidden until
// open_chooser() shows them. The first failure returns false.
bool MapWnd::create_chooser() {
    const int32_t W = m_client.right, H = m_client.bottom;
    RECT list{W - 166, H - 22, W - 76, 300};
    if (!m_chooser.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, list, this, 452))
        return false;
    RECT ok{W - 76, H - 22, W - 54, H};
    if (!m_chooser_ok.Create(u"", WS_CHILD | BS_OWNERDRAW, ok, this, 437) ||
        !m_chooser_ok.LoadBitmaps(437, 438, 437, 439))
        return false;
    RECT cancel{W - 56, H - 22, W - 34, H};
    if (!m_chooser_cancel.Create(u"", WS_CHILD | BS_OWNERDRAW, cancel, this, 440) ||
        !m_chooser_cancel.LoadBitmaps(440, 441, 440, 442))
        return false;
    m_chooser_ok.SizeToContent();
    m_chooser_cancel.SizeToContent();
    return true;
}

bool MapWnd::chooser_shown() const {
    return m_chooser_open;
}

// Needs a pick_list that is not empty, as its front becomes the candidate; the caller comes here
// with at least two ids. Labels are added in list order, so row i stands for pick_list[i], which
// chooser_changed() relies on.
void MapWnd::open_chooser() {
    m_chooser.ResetContent();
    int counters[6] = {};
    for (int32_t id : pick_list)
        m_chooser.AddString(reinterpret_cast<LPCTSTR>(label_of(id, counters).c_str()));
    m_chooser.SetCurSel(0);
    // Read before the flag is set below. If the chooser was already open, the selection's
    // highlight has been taken off before and only the old candidate's must go.
    const bool was_shown = chooser_shown();
    if (pick.candidate != 0)
        highlight({pick.candidate}, false, 1);
    if (!was_shown)
        highlight(selection, false, selection.size());
    m_chooser_open = true;
    m_chooser.ShowWindow(SW_SHOW);
    m_chooser_ok.ShowWindow(SW_SHOW);
    m_chooser_cancel.ShowWindow(SW_SHOW);
    m_chooser.SetFocus();
    MessageBeep(MB_ICONQUESTION);
    pick.candidate = pick_list.front();
    highlight({pick.candidate}, true, 1);
}

void MapWnd::chooser_changed() {
    // GetCurSel() returns a negative value when no row is selected; such an index, or one past the
    // list, leaves the candidate as it is.
    int i = m_chooser.GetCurSel();
    if (i < 0 || size_t(i) >= pick_list.size())
        return;
    if (pick.candidate != 0)
        highlight({pick.candidate}, false, 1);
    pick.candidate = pick_list[size_t(i)];
    highlight({pick.candidate}, true, 1);
}

// Ends a choice either way: pick_list is left with just the accepted id, or empty on cancel. The
// event is posted last, when list and candidate are settled.
void MapWnd::close_chooser(bool accept) {
    m_chooser_open = false;
    m_chooser.ShowWindow(SW_HIDE);
    m_chooser_ok.ShowWindow(SW_HIDE);
    m_chooser_cancel.ShowWindow(SW_HIDE);
    // The candidate's highlight goes off before the selection's comes back, so an element that is
    // in both ends up highlighted.
    const int32_t chosen = pick.candidate;
    if (chosen != 0)
        highlight({chosen}, false, 1);
    highlight(selection, true, selection.size());
    pick_list.clear();
    if (accept && chosen != 0)
        pick_list.push_back(chosen);
    pick.candidate = 0;
    if (accept && chosen != 0)
        post_event(pick.element_cmd);
}

void MapWnd::chooser_accept() {
    // Without this test a command arriving while the chooser is closed would empty pick_list and
    // highlight the selection again.
    if (chooser_shown())
        close_chooser(true);
}

void MapWnd::chooser_cancel() {
    if (chooser_shown())
        close_chooser(false);
}

} // namespace geopane
