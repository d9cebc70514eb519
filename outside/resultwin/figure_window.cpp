/*
 * Puts a figure on the screen as a child window and paints its model there. Link or LinkRect
 * creates the window and stores the Figure pointer in its user data, where FigureProc finds it for
 * painting, taps and the strip's buttons. Draw fits the view if needed and sets drawn; until then
 * only the empty frame is painted. Nothing else paints directly: Draw, Changed, ChangePoint and
 * the buttons invalidate, and WM_PAINT does the work. LegendOf, LabelOf and PointBox serve both
 * painting and measuring, so what a fit or a partial redraw reserves follows what is drawn.
 */
#include "outside/resultwin/figure_window.h"

#include "outside/resultwin/resultwin.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/position.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace olza::resultwin {

namespace {

constexpr const char16_t* kClassName = u"OlzaResultFigure";
constexpr int kStripHeight = 18;
constexpr double kZoomStep = 1.5;
constexpr double kPanShare = 0.25; // of the area's size per tap

struct ButtonDef {
    int id;
    const char16_t* text;
};
// The strip shows the buttons from left to right in this order.
constexpr ButtonDef kButtons[] = {{kZoomIn, u"+"},  {kZoomOut, u"-"},  {kPanLeft, u"←"}, {kPanUp, u"↑"},
                                  {kPanDown, u"↓"}, {kPanRight, u"→"}, {kFitAll, u"全"}};

// Null while the window is being created and after Destroy or WM_DESTROY has cleared the user
// data, so each use in FigureProc checks it.
Figure* FigureOf(HWND window) {
    return reinterpret_cast<Figure*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void DrawSymbol(HDC dc, const PointStyle& s, int x, int y) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, s.colour));
    GdiObject<HBRUSH> brush(CreateSolidBrush(s.colour));
    // The selections are declared after the pen and the brush, so they end before those two are
    // destroyed.
    DcSelect usePen(dc, pen.get());
    DcSelect useBrush(dc, brush.get());
    const int r = s.size;
    switch (s.shape) {
    case Shape::Circle:
        Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
        break;
    case Shape::Square:
        Rectangle(dc, x - r, y - r, x + r + 1, y + r + 1);
        break;
    case Shape::Triangle: {
        const POINT p[3] = {{x, y - r}, {x - r, y + r}, {x + r, y + r}};
        Polygon(dc, p, 3);
        break;
    }
    case Shape::Diamond: {
        const POINT p[4] = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
        Polygon(dc, p, 4);
        break;
    }
    case Shape::Cross:
        MoveToEx(dc, x - r, y - r, nullptr);
        // LineTo leaves out its end pixel, so it aims one pixel further to make both strokes of
        // the cross equally long on each side.
        LineTo(dc, x + r + 1, y + r + 1);
        MoveToEx(dc, x + r, y - r, nullptr);
        LineTo(dc, x - r - 1, y + r + 1);
        break;
    case Shape::Dot:
        // A dot is 3 by 3 pixels whatever size its style gives.
        Rectangle(dc, x - 1, y - 1, x + 2, y + 2);
        break;
    }
}

constexpr int kLegendTop = 3; // pixels above the legend's first row
constexpr int kLegendRow = 13;

// The titled kinds that have points, in the legend's order.
std::vector<std::pair<int, std::u16string>> LegendOf(const FigureModel& m) {
    std::vector<std::pair<int, std::u16string>> out;
    for (const auto& [kind, title] : m.Titles())
        if (std::any_of(m.Points().begin(), m.Points().end(),
                        [&kind = kind](const Point& p) { return p.kind == kind; }))
            out.emplace_back(kind, title);
    // The titles come from a map, so the rows stand in ascending order of kind.
    return out;
}

// The label of a point as the style word asks: its shown number, its name. A shown number 0 is
// no number (a point not numbered yet) and shows none.
std::u16string LabelOf(const Figure& f, const Point& p) {
    std::u16string label;
    if ((f.style & KAKWIN_SHOW_NUMBERS) && p.shownNo != 0)
        label = format(u"%d", p.shownNo);
    // With both style bits set, number 12 and name A give "12 A"; without a number the name stands
    // alone, with no space before it.
    if ((f.style & KAKWIN_SHOW_NAMES) && !p.name.empty())
        label += (label.empty() ? u"" : u" ") + p.name;
    return label;
}

// The pixels at the area's top the legend takes, which a fit keeps free of the drawing.
int LegendHeight(const FigureModel& m) {
    const size_t rows = LegendOf(m).size();
    // Two rows take 3 + 2 * 13 = 29 pixels; without rows the fit gets the whole height.
    return rows == 0 ? 0 : kLegendTop + static_cast<int>(rows) * kLegendRow;
}

// The pixels right of a point its widest label reaches (drawn 6 pixels right of the point),
// which a fit keeps inside the area.
int LabelRoom(const Figure& f, const FigureModel& m) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    // The font must be the one PaintFigure draws with, or the measured widths would not match the
    // labels.
    DcSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    int widest = 0;
    for (const Point& p : m.Points()) {
        const std::u16string label = LabelOf(f, p);
        SIZE size{};
        // The 6 is the label's offset from the point and the 2 a little spare room; a label 40
        // pixels wide needs 48.
        if (!label.empty() && GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &size))
            widest = std::max<int>(widest, 6 + size.cx + 2);
    }
    return widest;
}

// A black bar of a round length at the bottom left of the area, labelled in metres.
void PaintScaleBar(const FigureModel& m, HDC dc, const RECT& area) {
    // Written so that a NaN scale is turned away too, since the division below needs a positive
    // number.
    if (!(m.Scale() > 0))
        return;
    // The roundest of 1, 2 and 5 times a power of ten that stays within a quarter of the area.
    const double most = (area.right - area.left) / 4.0 / m.Scale();
    // An area 240 pixels wide at scale 2 allows 30 units: the power of ten is 10, 50 is too long,
    // 20 fits, and the bar becomes 40 pixels wide.
    double length = std::pow(10.0, std::floor(std::log10(most)));
    for (double k : {5.0, 2.0})
        if (length * k <= most) {
            length *= k;
            break;
        }
    const int x = area.left + 6, y = area.bottom - 6;
    const int w = static_cast<int>(std::lround(length * m.Scale()));
    const RECT bar{x, y - 2, x + w, y};
    FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const std::u16string label = format(u"%gm", length);
    TextOut(dc, x, y - 16, label.c_str(), static_cast<int>(label.size()));
}

// The pixels a point's symbol and label may cover in the view shown (a label's characters
// taken at their widest).
RECT PointBox(const Figure& f, const FigureModel& m, const Point& p) {
    constexpr int kLabelChar = 14, kLabelHeight = 16;
    const Pixel px = m.ToPixel(p.v1, p.v2);
    const int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
    // The 2 gives room for the symbol's edges. With size 5 and a label of two characters, r is 7
    // and the right side is the larger of x + 8 and x + 36.
    const int r = std::max(PointStyleOf(p.kind).size, 1) + 2;
    const size_t chars = LabelOf(f, p).size();
    const int right =
        chars == 0 ? x + r + 1 : std::max(x + r + 1, x + 6 + kLabelChar * static_cast<int>(chars) + 2);
    // Top and bottom cover both the symbol and the text, which starts 6 pixels above the point.
    // Anything drawn for a point must stay inside this box, or a partial redraw leaves remains of
    // it behind.
    return RECT{x - r - 1, std::min(y - r, y - 7) - 1, right, std::max(y + r, y - 6 + kLabelHeight) + 2};
}

void PaintFigure(const Figure& f, HDC dc, const RECT& update) {
    RECT client{};
    GetClientRect(f.window, &client);
    // The device context from BeginPaint is clipped to the part being redrawn, so filling the
    // whole client area wipes nothing outside it. That is what lets the points outside be skipped
    // further down.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECT area = f.Area();
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!f.drawn)
        return;
    const FigureModel& m = f.Shown();
    // One pixel in from the area on each side, so the drawing never covers the frame.
    HRGN clip = CreateRectRgn(area.left + 1, area.top + 1, area.right - 1, area.bottom - 1);
    SelectClipRgn(dc, clip);
    // SelectClipRgn works with a copy, so the region can be deleted at once.
    DeleteObject(clip);
    auto pixel = [&](const Point& p) {
        const Pixel px = m.ToPixel(p.v1, p.v2);
        return POINT{static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y))};
    };
    for (const Line& l : m.Lines()) {
        const Point* a = m.Find(l.a);
        const Point* b = m.Find(l.b);
        if (!a || !b)
            continue;
        const LineStyle s = LineStyleOf(l.kind);
        GdiObject<HPEN> pen(CreatePen(s.pen, s.width, s.colour));
        DcSelect use(dc, pen.get());
        const POINT pa = pixel(*a), pb = pixel(*b);
        MoveToEx(dc, pa.x, pa.y, nullptr);
        LineTo(dc, pb.x, pb.y);
    }
    PaintElements(m, dc);
    DcSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const Point& p : m.Points()) {
        // A point wholly outside the part being redrawn is left as it stands.
        const RECT box = PointBox(f, m, p);
        // The right and bottom sides are not part of a rectangle, so boxes that merely touch do
        // not overlap.
        if (box.right <= update.left || update.right <= box.left || box.bottom <= update.top ||
            update.bottom <= box.top)
            continue;
        const POINT at = pixel(p);
        DrawSymbol(dc, PointStyleOf(p.kind), at.x, at.y);
        const std::u16string label = LabelOf(f, p);
        if (!label.empty())
            TextOut(dc, at.x + 6, at.y - 6, label.c_str(), static_cast<int>(label.size()));
    }
    if (!f.show3d)
        PaintTrailAndRubber(m, f.marker, dc);
    // Drawn after the points, so the marker stays visible when it stands on one of them.
    if (!f.show3d && f.marker.started && f.marker.at) {
        const Pixel px = m.ToPixel(f.marker.at->v1, f.marker.at->v2);
        DrawSymbol(dc, PointStyleOf(f.marker.kind), static_cast<int>(std::lround(px.x)),
                   static_cast<int>(std::lround(px.y)));
    }
    // The legend: the titled kinds that have points, top left, where the fit leaves room.
    int y = area.top + kLegendTop;
    // Placed from the area's corner and not through ToPixel, so zoom and pan leave the legend
    // where it is. It comes after the drawing and lies over anything moved beneath it.
    for (const auto& [kind, title] : LegendOf(m)) {
        DrawSymbol(dc, PointStyleOf(kind), area.left + 8, y + 6);
        TextOut(dc, area.left + 16, y, title.c_str(), static_cast<int>(title.size()));
        y += kLegendRow;
    }
    if (f.scaleBar)
        PaintScaleBar(m, dc, area);
    SelectClipRgn(dc, nullptr);
}

LRESULT CALLBACK FigureProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    Figure* f = FigureOf(window);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        if (f)
            PaintFigure(*f, dc, ps.rcPaint);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, because PaintFigure fills it itself; erasing it here
        // as well would flicker.
        return 1;
    case WM_LBUTTONDOWN:
        // LOWORD and HIWORD are unsigned; the cast to short keeps negative coordinates negative.
        if (f)
            f->Tap(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        return 0;
    case WM_COMMAND: {
        if (!f || HIWORD(w) != BN_CLICKED)
            break;
        const RECT a = f->Area();
        // The step is in pixels, so it looks the same at any scale: 100 pixels for an area 400
        // wide.
        const double panX = (a.right - a.left) * kPanShare, panY = (a.bottom - a.top) * kPanShare;
        switch (LOWORD(w)) {
        case kZoomIn:
            f->Shown().Zoom(kZoomStep);
            break;
        case kZoomOut:
            // The reciprocal of the zoom in, so one step each way returns to the same scale apart
            // from rounding.
            f->Shown().Zoom(1 / kZoomStep);
            break;
        case kPanLeft:
            // Pan moves the figure, the button moves the view: looking left means shifting the
            // figure right. The other three follow the same rule.
            f->Shown().Pan(panX, 0);
            break;
        case kPanRight:
            f->Shown().Pan(-panX, 0);
            break;
        case kPanUp:
            f->Shown().Pan(0, panY);
            break;
        case kPanDown:
            f->Shown().Pan(0, -panY);
            break;
        case kFitAll:
            // Reserves the same legend and label room as Draw, so both give the same view for the
            // same content.
            f->Shown().Fit(a.right - a.left, a.bottom - a.top, LegendHeight(f->Shown()),
                           LabelRoom(*f, f->Shown()));
            break;
        default:
            return 0;
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_DESTROY:
        // The window can also go down with its owner, without a call to Destroy; the figure must
        // not keep a handle to it then.
        if (f)
            f->window = nullptr;
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, w, l);
}

void RegisterFigureClass() {
    static bool registered = false;
    if (registered)
        return;
    // A class left by an earlier load of this library names a procedure that went with it.
    UnregisterClass(kClassName, nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = FigureProc;
    wc.lpszClassName = kClassName;
    // Stays false when registering fails, so the next link tries again.
    registered = RegisterClass(&wc) != 0;
}

} // namespace

bool Figure::Link(HWND owner, int id, int styleWord) {
    HWND control = GetDlgItem(owner, id);
    if (!control)
        return false;
    RECT r{};
    GetWindowRect(control, &r);
    // A RECT is two points in a row, so both corners are turned from screen to owner coordinates
    // in one call.
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&r), 2);
    if (!LinkRect(owner, r, styleWord))
        return false;
    // The figure takes over the control's id. The control is hidden only now, so it stays visible
    // when the link fails.
    SetWindowLongPtr(window, GWLP_ID, id);
    ShowWindow(control, SW_HIDE);
    return true;
}

bool Figure::LinkRect(HWND owner, const RECT& r, int styleWord) {
    // A figure has one window at a time, so an earlier one goes first. The model, its view and
    // drawn are not reset, so content already drawn shows again in the new window.
    Destroy();
    RegisterFigureClass();
    style = styleWord;
    screen = owner;
    window = CreateWindowEx(0, kClassName, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    if (!window)
        return false;
    // Messages sent during CreateWindowEx arrive before this and find no figure. The pointer is
    // not owned by the window, so the Figure must stay at its address while linked.
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Above the control it stands for.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (style & KAKWIN_OWN_BUTTONS) {
        const int width = r.right - r.left, count = static_cast<int>(std::size(kButtons));
        for (int i = 0; i < count; ++i) {
            // Computing both edges from the full width spreads the remainder, with no gap at the
            // right: 200 pixels give edges at 0, 28, 57, 85, 114, 142, 171 and 200.
            const int left = width * i / count, right = width * (i + 1) / count;
            CreateWindowEx(0, u"BUTTON", kButtons[i].text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, left,
                           r.bottom - r.top - kStripHeight, right - left, kStripHeight, window,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(kButtons[i].id)), nullptr, nullptr);
        }
    }
    return true;
}

void Figure::Destroy() {
    if (window && IsWindow(window)) {
        // Cleared first, so messages sent while the window is destroyed no longer reach the
        // figure.
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    window = nullptr;
}

RECT Figure::Area() const {
    RECT r{};
    if (window)
        GetClientRect(window, &r);
    // The strip does not belong to the drawing area. In a window lower than the strip the area
    // becomes empty instead of turning upside down.
    if (style & KAKWIN_OWN_BUTTONS)
        r.bottom = std::max<LONG>(r.top, r.bottom - kStripHeight);
    return r;
}

void Figure::Draw(int mode) {
    const RECT a = Area();
    FigureModel& m = Shown();
    // Mode 0 always fits; other modes keep the user's zoom and pan, except that a model never
    // fitted has no usable view yet.
    if (mode == 0 || !m.Fitted())
        m.Fit(a.right - a.left, a.bottom - a.top, LegendHeight(m), LabelRoom(*this, m));
    drawn = true;
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

void Figure::Changed() {
    // Before the first Draw there is nothing to refresh, and with autoRedraw off the change waits
    // for the next Draw.
    if (autoRedraw && drawn && window)
        InvalidateRect(window, nullptr, FALSE);
}

// Applies a change to one point and redraws only what it touches: the point's box before and
// after, and the legend if its rows changed. The state before has to be taken ahead of the change,
// since the old box cannot be found afterwards. If change reports false, nothing is invalidated.
bool Figure::ChangePoint(int id, bool (*change)(FigureModel&, int, const void*), const void* what) {
    const bool partly = autoRedraw && drawn && window && !show3d;
    const Point* p = model.Find(id);
    // A point not entered yet has no box before; the empty rectangle adds nothing to the redraw.
    const RECT before = partly && p ? PointBox(*this, model, *p) : RECT{};
    const auto legend = partly ? LegendOf(model) : std::vector<std::pair<int, std::u16string>>{};
    if (!change(model, id, what))
        return false;
    if (!partly)
        return true;
    // The legend's rows (the fit keeps the drawing below them as they were at the last full draw).
    if (const auto now = LegendOf(model); now != legend) {
        const RECT a = Area();
        // The larger of the two row counts, so that a row which has gone is wiped as well.
        const int rows = static_cast<int>(std::max(now.size(), legend.size()));
        const RECT rowsRect{a.left, a.top, a.right, a.top + kLegendTop + rows * kLegendRow + 2};
        InvalidateRect(window, &rowsRect, FALSE);
    }
    InvalidateRect(window, &before, FALSE);
    // Looked up again, because the change may have added or removed points and left the earlier
    // pointer dangling.
    if ((p = model.Find(id)) != nullptr) {
        const RECT after = PointBox(*this, model, *p);
        InvalidateRect(window, &after, FALSE);
    }
    return true;
}

bool Visible(const Figure& figure, double v1, double v2) {
    if (!figure.drawn || !figure.model.Fitted())
        return false;
    const RECT a = figure.Area();
    const Pixel p = figure.model.ToPixel(v1, v2);
    // Tests the point itself, not its symbol or label; a point exactly on the right or bottom side
    // counts as outside.
    return p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom;
}

} // namespace olza::resultwin
