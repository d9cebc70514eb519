// The windows of popup menus: their size, their look and where their input goes.

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/user/focus.h"
#include "platform/user/menu.h"
#include "platform/user/menu_tracker.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/screen_font.h"
#include "platform/user/window.h"

#include <algorithm>
#include <mutex>

namespace olza::user::menus {

// Measures, draws and feeds input to the windows of an open popup menu. layout_level stores a
// client rectangle in each item; paint_level and paint_item later draw from those rectangles, so a
// level has to be laid out before it is painted, with the same font and column widths in both. The
// window procedure keeps no state: on each message it asks for the current Tracker and passes
// input on, stylus points turned into screen coordinates. register_menu_class has to run before a
// window of the class can be created.
const WCHAR kMenuClass[] = u"#32768";

namespace {

// Rows tall enough to hit with the stylus; a column for the tick and one for a submenu's arrow.
constexpr int kFrame = kMenuFrame;
constexpr int kPadY = kMenuPadY;
constexpr int kRowExtra = 10;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 20;
constexpr int kAcceleratorGap = 16;
constexpr int kArrowColumn = 16;
// Only layout_level counts this; paint_item does not subtract it, so the text rectangle ends up 4
// pixels wider than the widest row needs.
constexpr int kRightPad = 4;
constexpr int kMenuMinWidth = 80;
// Shared by measuring and drawing so that the widths agree. DT_VCENTER works only together with
// DT_SINGLELINE.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER;

bool is_separator(const ShownItem& item) {
    return (item.flags & MF_SEPARATOR) != 0;
}

// The text before the first tab, and the accelerator after it (right-aligned).
std::u16string_view label_of(const ShownItem& item) {
    // With no tab, find gives npos and substr returns the whole text. "Stake\tF2" gives "Stake".
    std::u16string_view t = item.text;
    return t.substr(0, t.find(u'\t'));
}

std::u16string_view accelerator_of(const ShownItem& item) {
    std::u16string_view t = item.text;
    size_t tab = t.find(u'\t');
    return tab == std::u16string_view::npos ? std::u16string_view{} : t.substr(tab + 1);
}

// The screen's dialog font, as the screens the menu opens over.
HFONT menu_font() {
    return screen_dialog_font();
}

// The length is passed explicitly because a label's view may end at a tab, not at a terminator.
// Empty text measures 0, which layout_level takes as "no accelerator".
int text_width(HDC dc, std::u16string_view text) {
    if (text.empty())
        return 0;
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.data(), static_cast<int>(text.size()), &r, kTextFormat | DT_CALCRECT);
    return r.right - r.left;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush);
}

void draw_tick(HDC dc, const RECT& row, COLORREF colour) {
    // For a row at left 0, from 0 to 34, the centre is (10, 17) and the tick runs (5, 17), (8,
    // 20), (14, 13), inside the 20-pixel column.
    int cx = row.left + kCheckColumn / 2;
    int cy = (row.top + row.bottom) / 2;
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, colour));
    DcSelect keep(dc, pen);
    const POINT tick[] = {{cx - 5, cy}, {cx - 2, cy + 3}, {cx + 4, cy - 4}};
    Polyline(dc, tick, 3);
}

void draw_arrow(HDC dc, const RECT& row, COLORREF colour) {
    int x = row.right - kArrowColumn + 4;
    int cy = (row.top + row.bottom) / 2;
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    // Declared after the pen and brush, so these selections end before the objects they use are
    // destroyed.
    DcSelect keep_pen(dc, pen);
    DcSelect keep_brush(dc, brush);
    const POINT arrow[] = {{x, cy - 4}, {x + 4, cy}, {x, cy + 4}};
    Polygon(dc, arrow, 3);
}

void paint_item(HDC dc, const ShownItem& item, bool hot) {
    const RECT& r = item.rect;
    if (is_separator(item)) {
        int y = (r.top + r.bottom) / 2;
        fill(dc, RECT{r.left + 4, y, r.right - 4, y + 1}, GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    if (hot)
        fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    // Grey wins over the highlight: a greyed item under the highlight keeps the highlight's
    // background but has grey text.
    COLORREF colour = (item.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                      : hot                    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                               : GetSysColor(COLOR_MENUTEXT);
    SetTextColor(dc, colour);
    if (item.flags & MF_CHECKED)
        draw_tick(dc, r, colour);
    // Label and accelerator share this rectangle, one from each end; layout_level made room for
    // both and the gap.
    RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    std::u16string_view label = label_of(item);
    DrawText(dc, label.data(), static_cast<int>(label.size()), &text, kTextFormat | DT_LEFT);
    if (std::u16string_view acc = accelerator_of(item); !acc.empty())
        DrawText(dc, acc.data(), static_cast<int>(acc.size()), &text, kTextFormat | DT_RIGHT);
    if (item.flags & MF_POPUP)
        draw_arrow(dc, r, colour);
}

POINT screen_point(HWND hwnd, LPARAM lparam) {
    // The macros keep the sign, so a point left of or above the window, as a captured stylus can
    // give, maps correctly.
    POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ClientToScreen(hwnd, &pt);
    return pt;
}

LRESULT CALLBACK menu_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Tracker* t = current_tracker();
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the background is erased; paint_level fills the whole window anyway, and erasing
        // first would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        // Begin and end run even when no level is found, since otherwise the area stays invalid
        // and WM_PAINT keeps coming.
        HDC dc = BeginPaint(hwnd, &ps);
        if (const Level* level = t ? t->level_of(hwnd) : nullptr)
            paint_level(dc, *level);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (t)
            t->stylus_down(screen_point(hwnd, lparam));
        return 0;
    case WM_MOUSEMOVE:
        if (t)
            t->stylus_move(screen_point(hwnd, lparam));
        return 0;
    case WM_LBUTTONUP:
        if (t)
            t->stylus_up(screen_point(hwnd, lparam));
        return 0;
    case WM_KEYDOWN:
        if (t)
            t->key(wparam);
        return 0;
    case WM_CHAR:
        if (t)
            t->character(static_cast<WCHAR>(wparam));
        return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // Someone else took the stylus: the menu gives up, as it would for a tap outside.
        if (t && !t->closing() && t->level_of(hwnd))
            t->cancel();
        return 0;
    case WM_DESTROY:
        if (t)
            t->window_destroyed(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

void register_menu_class() {
    // Menus may open on several threads; the first call registers the class and the others wait
    // for it.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = menu_procedure;
        wc.lpszClassName = kMenuClass;
        RegisterClass(&wc);
    });
}

SIZE layout_level(Level& level) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect font(dc, menu_font());
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    int row = tm.tmHeight + kRowExtra;
    int widest = 0;
    for (const ShownItem& item : level.items) {
        if (is_separator(item))
            continue;
        int w = text_width(dc, label_of(item));
        if (int acc = text_width(dc, accelerator_of(item)); acc > 0)
            w += kAcceleratorGap + acc;
        widest = std::max(widest, w);
    }
    // With a widest row of 60 this is 20 + 60 + 4 + 16 = 100 plus both frames. The tick and arrow
    // columns are counted even when no item uses them.
    int width = std::max(kMenuMinWidth, 2 * kFrame + kCheckColumn + widest + kRightPad + kArrowColumn);
    int y = kFrame + kPadY;
    for (ShownItem& item : level.items) {
        int h = is_separator(item) ? kSeparatorHeight : row;
        item.rect = RECT{kFrame, y, width - kFrame, y + h};
        y += h;
    }
    return SIZE{width, y + kPadY + kFrame};
}

void paint_level(HDC dc, const Level& level) {
    RECT all{0, 0, level.rect.right - level.rect.left, level.rect.bottom - level.rect.top};
    fill(dc, all, GetSysColor(COLOR_WINDOW));
    GdiObject<HBRUSH> frame(CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME)));
    FrameRect(dc, &all, frame);
    DcSelect font(dc, menu_font());
    // Transparent text leaves the highlight visible behind the letters. The old mode is put back
    // because the DC is the caller's.
    int mode = SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < level.items.size(); ++i)
        paint_item(dc, level.items[i], static_cast<int>(i) == level.hot);
    SetBkMode(dc, mode);
}

} // namespace olza::user::menus
