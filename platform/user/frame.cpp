// The frame: layout, hit testing and drawing.

#include "platform/user/frame.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/frame_metrics.h"
#include "platform/user/geometry.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/paint_internal.h"
#include "platform/user/position.h"
#include "platform/user/rects.h"
#include "platform/user/screen_font.h"
#include "platform/user/window.h"

#include <algorithm>
#include <string>

namespace olza::user {
namespace {

// Lays out the caption and frame of a window, tells which part of it a screen point hits, and
// draws it. The rectangles come from caption_layout, which painting, hit testing and the olza
// functions for the title room and the OK button share, so a button is tapped where it is drawn.
// Layout works in window coordinates, and callers that deal in screen points shift by the window's
// screen origin. Functions that read a Window do so under the lock; paint_frame copies what it
// needs there and draws after letting go.
int outer_frame(DWORD style, DWORD ex_style) {
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (ex_style & WS_EX_DLGMODALFRAME))
        return kDialogFrame;
    return (style & WS_BORDER) ? kBorder : 0;
}

RECT shrink(RECT r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

void fill(HDC dc, RECT r, int colour) {
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// The cell r is what hit testing uses; the visible face is 2 pixels smaller on each side, so taps
// just beside the face still count. An empty cell stands for a button the window lacks and draws
// nothing.
void draw_button(HDC dc, RECT r, bool pressed, bool ok) {
    if (rect_is_empty(r))
        return;
    RECT face = shrink(r, 2);
    fill(dc, face, pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (ok) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ old_font = SelectObject(dc, screen_dialog_font());
        DrawText(dc, u"OK", 2, &face, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old_font);
        return;
    }
    // A plain cross, square in the middle of the face, its strokes as heavy as the font's.
    const int side = std::min(face.right - face.left, face.bottom - face.top);
    // For a 57 by 28 cell at (0, 0) the face is {2, 2, 55, 26}, so side is 24, m is 7, left is 16
    // and top is 2. The strokes then run from (23, 9) towards (33, 19) and from (32, 9) towards
    // (22, 19), with a pen 2 wide.
    const int m = side / 4 + 1;
    const int left = (face.left + face.right - side) / 2;
    const int top = (face.top + face.bottom - side) / 2;
    HPEN pen = CreatePen(PS_SOLID, std::max(2, side / 10), GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(pen));
    MoveToEx(dc, left + m, top + m, nullptr);
    LineTo(dc, left + side - m, top + side - m);
    // LineTo leaves out its end point, so the second stroke starts and ends one pixel further left
    // to mirror the first.
    MoveToEx(dc, left + side - m - 1, top + m, nullptr);
    LineTo(dc, left + m - 1, top + side - m);
    // The pen must leave the DC before it is deleted, as GDI does not delete a selected object
    // properly.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The caption's title starts this far into the caption bar.
constexpr int kTitleInset = 4;

// Where the caption's title is drawn: from its inset to the first of the caption's buttons.
RECT title_area(const CaptionButtons& b) {
    // OK is tested first because it lies left of the close button and so ends the title earlier.
    // Without either button the title runs to the caption's right end. Without a caption the right
    // edge falls left of the inset, which caption_title_room treats as empty.
    RECT text = b.caption;
    text.left += kTitleInset;
    if (!rect_is_empty(b.ok))
        text.right = b.ok.left;
    else if (!rect_is_empty(b.close))
        text.right = b.close.left;
    return text;
}

} // namespace

// All rectangles stay empty without a caption, and a button's stays empty without its style. With
// a frame of 3, a width of 240, a caption 28 high and buttons 57 wide, the caption is {3, 3, 237,
// 31}, close {180, 3, 237, 31} and OK {123, 3, 180, 31}.
CaptionButtons caption_layout(const Window& w) {
    CaptionButtons b;
    if (!has_caption(w.style))
        return b;
    int f = outer_frame(w.style, w.ex_style);
    int width = w.rect.right - w.rect.left;
    b.caption = RECT{f, f, width - f, f + caption_height()};
    const int button = caption_button_width();
    int right = b.caption.right;
    if (w.style & WS_SYSMENU) {
        b.close = RECT{right - button, b.caption.top, right, b.caption.bottom};
        // Moves OK to the left of the close button; without WS_SYSMENU it takes the right end
        // itself.
        right -= button;
    }
    if (w.ex_style & WS_EX_CAPTIONOKBTN)
        b.ok = RECT{right - button, b.caption.top, right, b.caption.bottom};
    return b;
}

int default_hit_test(const Window& w, POINT screen) {
    RECT wr = window_rect_screen(w);
    if (!rect_contains(wr, screen))
        return HTNOWHERE;
    // The client rectangle and the caption layout both count from the window's own corner, not the
    // screen's.
    POINT local{screen.x - wr.left, screen.y - wr.top};
    if (rect_contains(w.client, local))
        return HTCLIENT;
    CaptionButtons b = caption_layout(w);
    // The buttons lie inside the caption's rectangle, so they have to be tested before it.
    if (rect_contains(b.close, local))
        return HTCLOSE;
    if (rect_contains(b.ok, local))
        return kHitOkButton;
    if (rect_contains(b.caption, local))
        return HTCAPTION;
    return HTBORDER;
}

void paint_frame(HWND hwnd) {
    DWORD style = 0;
    DWORD ex = 0;
    RECT window{};
    RECT client{};
    bool active = false;
    int pressed = 0;
    std::u16string title;
    CaptionButtons buttons;
    HDC dc = nullptr;
    {
        // Everything drawn below is copied in this one locked block, so style, title and layout
        // belong to the same moment. The Window pointer is not used after it, since the window may
        // change or go once the lock is released.
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w || !has_frame(*w))
            return;
        style = w->style;
        ex = w->ex_style;
        window = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        client = w->client;
        active = w->nc_active;
        pressed = w->nc_pressed;
        title = w->text;
        buttons = caption_layout(*w);
        dc = make_window_dc(*w, false);
    }
    if (!dc)
        return;
    // Only the frame: the client area belongs to the window's own painting.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    // inner shrinks as each part is drawn and is what remains for the next. A frame of 3 gives one
    // line in the window frame colour and two in the border colour; a frame of 1 gives just the
    // first line.
    int f = outer_frame(style, ex);
    RECT inner = window;
    if (f > 0) {
        FrameRect(dc, &inner, GetSysColorBrush(COLOR_WINDOWFRAME));
        inner = shrink(inner, 1);
        for (int i = 1; i < f; ++i) {
            FrameRect(dc, &inner, GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
            inner = shrink(inner, 1);
        }
    }
    if (!rect_is_empty(buttons.caption)) {
        fill(dc, buttons.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        RECT text = title_area(buttons);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        HGDIOBJ old_font = SelectObject(dc, screen_dialog_font());
        DrawText(dc, title.c_str(), static_cast<int>(title.size()), &text,
                 DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old_font);
        // nc_pressed is compared with the hit codes default_hit_test gives, so at most one of the
        // two buttons is drawn pressed.
        draw_button(dc, buttons.ok, pressed == kHitOkButton, true);
        draw_button(dc, buttons.close, pressed == HTCLOSE, false);
        // The edges below go around the area under the caption, not around the caption too.
        inner.top = buttons.caption.bottom;
    }
    if (ex & WS_EX_CLIENTEDGE) {
        // BF_ADJUST shrinks inner by the edge drawn, so a static edge on the same window comes
        // inside the client edge.
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    if (ex & WS_EX_STATICEDGE) {
        DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    ReleaseDC(hwnd, dc);
}

} // namespace olza::user

// Answers in screen coordinates. The empty check comes before the shift, so a window without the
// button gives an all-zero rectangle, not an empty one at the window's position.
RECT olza::caption_ok_button(HWND hwnd) {
    auto lk = user::lock();
    const user::Window* w = user::find(hwnd);
    if (!w || !user::has_frame(*w))
        return RECT{};
    const RECT ok = user::caption_layout(*w).ok;
    if (user::rect_is_empty(ok))
        return RECT{};
    const RECT window = user::window_rect_screen(*w);
    return RECT{window.left + ok.left, window.top + ok.top, window.left + ok.right, window.top + ok.bottom};
}

RECT olza::caption_title_room(HWND hwnd) {
    auto lk = user::lock();
    const user::Window* w = user::find(hwnd);
    if (!w || !user::has_frame(*w))
        return RECT{};
    const RECT text = user::title_area(user::caption_layout(*w));
    if (user::rect_is_empty(text))
        return RECT{};
    const RECT window = user::window_rect_screen(*w);
    return RECT{window.left + text.left, window.top + text.top, window.left + text.right,
                window.top + text.bottom};
}

// Measures in the font paint_frame draws the title with, so the two must change together. It needs
// no window and takes no lock.
int olza::caption_title_width(std::u16string_view title) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, screen_dialog_font());
    SIZE size{};
    GetTextExtentPoint32(dc, title.data(), static_cast<int>(title.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

// Gives the window width at which the title just fits, or 0 for an unknown window or one without a
// caption. A 240 wide window with a frame of 3 and two buttons of 57 has its title between 7 and
// 123, so 116 of room and 124 besides; a title 150 wide then needs 274.
int olza::caption_width_for(HWND hwnd, std::u16string_view title) {
    RECT room{};
    RECT window{};
    {
        auto lk = user::lock();
        const user::Window* w = user::find(hwnd);
        if (!w || !user::has_frame(*w) || !user::has_caption(w->style))
            return 0;
        room = user::title_area(user::caption_layout(*w));
        window = w->rect;
    }
    // What the caption takes besides its title stays as the window's width changes.
    const int besides = (window.right - window.left) - (room.right - room.left);
    return besides + caption_title_width(title);
}

// Answers in client coordinates, worked out from the system metrics and the style bits, not from
// caption_layout. With a client width of 240 and metrics of 28, 3 and 57, left starts at 209 and
// drops to 152 with one button and to 95 with both.
RECT olza::caption_label_square(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int h = GetSystemMetrics(SM_CYCAPTION);
    int left = static_cast<int>(client.right - client.left) - h - GetSystemMetrics(SM_CXDLGFRAME);
    const int top = GetSystemMetrics(SM_CYBORDER);
    // Left of the caption's close and OK buttons, which are wider than the caption is high.
    const int button = GetSystemMetrics(SM_CXSIZE);
    if (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_SYSMENU)
        left -= button;
    if (static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN)
        left -= button;
    return RECT{left, top, left + h, top + h};
}

// Only stores the flag, without repainting; an unknown window is ignored.
void olza::set_caption_label(HWND hwnd, bool shown) {
    auto lk = user::lock();
    if (user::Window* w = user::find(hwnd))
        w->caption_label = shown;
}

bool olza::caption_label_shown(HWND hwnd) {
    auto lk = user::lock();
    const user::Window* w = user::find(hwnd);
    return w && w->caption_label;
}
