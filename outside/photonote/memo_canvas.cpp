/*
 * Runs the single editing session and its canvas window. Button and move messages are mapped from
 * client points to picture pixels and build a pending stroke, which goes to the document as one
 * step when the stylus lifts or the capture is lost. Drawing changes the document's view, the
 * canvas is invalidated, and painting then shows that view scaled into the window. The session
 * lives in one static slot; the window procedure acts on input only while its window is that
 * session's canvas.
 */
#include "outside/photonote/memo_canvas.h"

#include "outside/photonote/memo_marks.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/focus.h"
#include "platform/user/paint.h"
#include "platform/user/user.h"

#include <algorithm>

namespace olza::photonote {

namespace {

constexpr char16_t kCanvasClass[] = u"PhotonoteCanvas";

std::optional<Session>& session_slot() {
    static std::optional<Session> s;
    return s;
}

Placement placement_of(HWND canvas, const Document& doc) {
    RECT rc{};
    GetClientRect(canvas, &rc);
    return place_picture(doc.width(), doc.height(), rc.right - rc.left, rc.bottom - rc.top);
}

// The picture pixel under a client point; nullopt outside the picture.
std::optional<POINT> to_picture(HWND canvas, const Document& doc, POINT p, bool clamp) {
    const Placement pl = placement_of(canvas, doc);
    if (pl.width <= 0 || pl.height <= 0)
        return std::nullopt;
    // With a 640 x 480 picture shown at (0, 70) as 240 x 180, client point (120, 160) gives x =
    // 120 * 640 / 240 = 320 and y = 90 * 480 / 180 = 240.
    long x = static_cast<long>(p.x - pl.x) * doc.width() / pl.width;
    long y = static_cast<long>(p.y - pl.y) * doc.height() / pl.height;
    // A stroke in progress is clamped, so a stylus dragged outside draws along the picture's edge;
    // a first touch outside gives nullopt and starts nothing.
    if (clamp) {
        x = std::clamp<long>(x, 0, doc.width() - 1);
        y = std::clamp<long>(y, 0, doc.height() - 1);
    } else if (p.x < pl.x || p.y < pl.y || x >= doc.width() || y >= doc.height()) {
        return std::nullopt;
    }
    return POINT{static_cast<int>(x), static_cast<int>(y)};
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    if (Session* s = session(); s && s->canvas == hwnd) {
        const Document& doc = s->document;
        const Placement pl = placement_of(hwnd, doc);
        if (pl.width == doc.width() && pl.height == doc.height())
            BitBlt(dc, pl.x, pl.y, pl.width, pl.height, doc.view().dc(), 0, 0, SRCCOPY);
        else
            StretchBlt(dc, pl.x, pl.y, pl.width, pl.height, doc.view().dc(), 0, 0, doc.width(), doc.height(),
                       SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

void stylus_down(Session& s, POINT at) {
    const auto p = to_picture(s.canvas, s.document, at, false);
    if (!p)
        return;
    const Settings& set = settings();
    Stroke stroke;
    stroke.tool = s.tool;
    stroke.points = {*p};
    // A stamp is complete at the first touch: it goes straight into the history without a pending
    // stroke or capture, so the moves and the release that follow find nothing to do.
    if (s.tool == kStamp) {
        stroke.colour = palette_colour(set.colour);
        stroke.stamp = set.stamp;
        stroke.stamp_size = set.stamp_size;
        // Stamp 0 carries the date. The text is taken now because undo and redo draw the stroke
        // again and must not pick up a later date.
        if (set.stamp == 0)
            stroke.date = date_text();
        s.document.add(std::move(stroke));
        refresh_canvas();
        return;
    }
    if (s.tool == kEraser) {
        stroke.width = set.erase_size;
    } else {
        stroke.width = set.width;
        stroke.colour = palette_colour(set.colour);
    }
    s.pending = std::move(stroke);
    // With the capture, moves and the release still arrive when the stylus leaves the canvas.
    SetCapture(s.canvas);
    // Equal end points put a dot on the view at once, before any move.
    s.document.extend_pending(*s.pending, *p, *p);
    refresh_canvas();
}

void stylus_move(Session& s, POINT at) {
    if (!s.pending)
        return;
    const POINT p = *to_picture(s.canvas, s.document, at, true);
    Stroke& st = *s.pending;
    const POINT last = st.points.back();
    if (p.x == last.x && p.y == last.y)
        return;
    // A line holds just its start and current end. The line shown before must vanish, so the view
    // is rebuilt from the committed picture; curves need the same, as a new point changes their
    // smoothed end. Pencil and eraser only add a segment.
    if (st.tool == kLine) {
        st.points = {st.points.front(), p};
        s.document.show_pending(&st);
    } else {
        st.points.push_back(p);
        if (st.tool == kPencil || st.tool == kEraser)
            s.document.extend_pending(st, last, p);
        else
            s.document.show_pending(&st);
    }
    refresh_canvas();
}

void stylus_up(Session& s, POINT at) {
    if (!s.pending)
        return;
    // Takes in the release point, which may differ from the last move; the same point again adds
    // nothing.
    stylus_move(s, at);
    Stroke done = std::move(*s.pending);
    // Emptied before ReleaseCapture, which sends WM_CAPTURECHANGED at once: with a stroke still
    // pending, that handler would add a second step.
    s.pending.reset();
    ReleaseCapture();
    s.document.add(std::move(done));
    refresh_canvas();
}

LRESULT CALLBACK canvas_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Session* s = session();
    // False while CreateWindowEx is still running, when the session's canvas is null, and after
    // end_session has emptied the slot.
    const bool ours = s && s->canvas == hwnd;
    switch (message) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // paint() fills the whole client area itself, so erasing first would only flicker.
        return 1;
    case WM_LBUTTONDOWN:
        if (ours && s->tool >= 0)
            stylus_down(*s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
    case WM_MOUSEMOVE:
        if (ours)
            stylus_move(*s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
    case WM_LBUTTONUP:
        if (ours)
            stylus_up(*s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
    case WM_CAPTURECHANGED:
        // A stroke cut short by another window keeps what was drawn of it.
        if (ours && s->pending && reinterpret_cast<HWND>(lparam) != hwnd) {
            Stroke done = std::move(*s->pending);
            s->pending.reset();
            s->document.add(std::move(done));
            refresh_canvas();
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

bool register_canvas() {
    WNDCLASS wc{};
    // The class stays registered after a session ends, and registering the same name again would
    // fail.
    if (GetClassInfo(nullptr, kCanvasClass, &wc))
        return true;
    wc.lpfnWndProc = canvas_proc;
    wc.lpszClassName = kCanvasClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClass(&wc) != 0;
}

} // namespace

Settings& settings() {
    static Settings s;
    return s;
}

Session* session() {
    auto& s = session_slot();
    return s ? &*s : nullptr;
}

Placement place_picture(int pw, int ph, int cw, int ch) {
    if (pw <= 0 || ph <= 0 || cw <= 0 || ch <= 0)
        return {0, 0, 0, 0};
    int w = pw, h = ph;
    // For 640 x 480 in 240 x 320, 640 * 320 = 204800 exceeds 480 * 240 = 115200, so the width
    // decides: 240 wide, 480 * 240 / 640 = 180 high, placed at (0, 70). The floor of 1 keeps a
    // very thin picture from vanishing.
    if (pw > cw || ph > ch) {
        // Shrunk by the tighter of the two ratios, the aspect kept.
        if (static_cast<long>(pw) * ch > static_cast<long>(ph) * cw) {
            w = cw;
            h = std::max(1, static_cast<int>(static_cast<long>(ph) * cw / pw));
        } else {
            h = ch;
            w = std::max(1, static_cast<int>(static_cast<long>(pw) * ch / ph));
        }
    }
    return {(cw - w) / 2, (ch - h) / 2, w, h};
}

bool start_session(HWND area, Document document) {
    // Tested before the old session is ended, so a bad area leaves that session running.
    if (!IsWindow(area) || !register_canvas())
        return false;
    end_session();
    // Built in place because Picture has no move assignment, so a Session cannot be assigned. The
    // canvas stays null until the window exists.
    session_slot().emplace(Session{std::move(document), kPencil, nullptr, std::nullopt});
    RECT rc{};
    GetClientRect(area, &rc);
    HWND canvas = CreateWindowEx(0, kCanvasClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, rc.right - rc.left,
                                 rc.bottom - rc.top, area, nullptr, nullptr, nullptr);
    // The previous session is already gone here, so this failure leaves no session at all.
    if (!canvas) {
        session_slot().reset();
        return false;
    }
    session_slot()->canvas = canvas;
    return true;
}

void end_session() {
    auto& s = session_slot();
    if (!s)
        return;
    // The handle is copied and the slot emptied first, so messages sent during DestroyWindow find
    // no session. The canvas may already have been destroyed along with its parent, hence the
    // IsWindow test. A pending stroke is dropped.
    HWND canvas = s->canvas;
    s.reset();
    if (IsWindow(canvas))
        DestroyWindow(canvas);
}

void refresh_canvas() {
    if (Session* s = session())
        InvalidateRect(s->canvas, nullptr, FALSE);
}

} // namespace olza::photonote
