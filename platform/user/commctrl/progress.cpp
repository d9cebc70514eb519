// The "msctls_progress32" control.

#include "platform/user/commctrl/progress.h"

#include "platform/user/commctrl/ctl_base.h"
#include "platform/user/commctrl/procedures.h"

#include <algorithm>
#include <cstdint>

namespace olza::commctrl {
namespace {

// Keeps a range, a position and a step for each progress window and paints the bar from them.
// Messages reach procedure, which finds the window's state and changes it; position changes pass
// through set_pos, which clamps and repaints. The rest relies on low being below high and the
// position lying between them, which set_range preserves. Sums and spans are taken in 64 bits so
// that extreme ranges do not overflow.
struct Progress {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
};
using Slot = StateSlot<Progress>;

COLORREF or_system(COLORREF c, int index) {
    return c == CLR_DEFAULT ? GetSysColor(index) : c;
}

// Takes 64 bits so that a caller's sum can pass the int limits and still clamp correctly. An
// unchanged position causes no repaint.
void set_pos(HWND hwnd, Progress& p, int64_t pos) {
    int clamped = static_cast<int>(std::clamp<int64_t>(pos, p.low, p.high));
    if (clamped != p.pos) {
        p.pos = clamped;
        redraw(hwnd);
    }
}

LRESULT set_range(HWND hwnd, Progress& p, int low, int high) {
    if (low >= high)
        return 0;
    // Only the low 16 bits of each end fit in the answer.
    LRESULT old = MAKELONG(static_cast<WORD>(p.low), static_cast<WORD>(p.high));
    p.low = low;
    p.high = high;
    // The position must move into the new range before the next paint, or the bar would run
    // outside its frame.
    p.pos = std::clamp(p.pos, low, high);
    redraw(hwnd);
    return old;
}

void paint(HWND hwnd, const Progress& p) {
    PaintDc dc(hwnd);
    RECT r = client_rect(hwnd);
    fill(dc, r, or_system(p.back, COLOR_BTNFACE));
    frame(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // Never zero, because low stays below high; it is the divisor below.
    int64_t span = int64_t{p.high} - p.low;
    // With range 0 to 100, position 25 and 200 pixels inside the frame, the bar is 200 * 25 / 100
    // = 50 pixels long. Multiplying first keeps the fraction from being cut to zero.
    int64_t done = int64_t{p.pos} - p.low;
    RECT bar = inside;
    if (style_of(hwnd) & PBS_VERTICAL)
        bar.top = inside.bottom - static_cast<LONG>((inside.bottom - inside.top) * done / span);
    else
        bar.right = inside.left + static_cast<LONG>((inside.right - inside.left) * done / span);
    if (bar.right > bar.left && bar.bottom > bar.top)
        fill(dc, bar, or_system(p.bar, COLOR_HIGHLIGHT));
}

LRESULT procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto state = Slot::for_message(hwnd, message);
    if (!state)
        return DefWindowProc(hwnd, message, wparam, lparam);
    Progress& p = *state;
    switch (message) {
    case WM_NCDESTROY:
        // The state must not be used after this; the message still goes on to DefWindowProc.
        Slot::destroy(hwnd);
        break;
    case WM_PAINT:
        paint(hwnd, p);
        return 0;
    case PBM_SETRANGE:
        return set_range(hwnd, p, LOWORD(lparam), HIWORD(lparam));
    case PBM_SETRANGE32:
        return set_range(hwnd, p, static_cast<int>(wparam), static_cast<int>(lparam));
    case PBM_GETRANGE: {
        // The structure is optional; the return value answers with one end either way.
        if (auto* out = reinterpret_cast<PBRANGE*>(lparam))
            *out = PBRANGE{p.low, p.high};
        return wparam ? p.low : p.high;
    }
    case PBM_SETPOS: {
        int old = p.pos;
        set_pos(hwnd, p, static_cast<int>(wparam));
        return old;
    }
    case PBM_DELTAPOS: {
        int old = p.pos;
        set_pos(hwnd, p, int64_t{p.pos} + static_cast<int>(wparam));
        return old;
    }
    case PBM_GETPOS:
        return p.pos;
    case PBM_SETSTEP: {
        int old = p.step;
        p.step = static_cast<int>(wparam);
        return old;
    }
    case PBM_STEPIT: {
        int old = p.pos;
        int64_t span = int64_t{p.high} - p.low;
        // Worked out as a distance from the low end, so the wrap also holds for ranges that do not
        // start at 0.
        int64_t next = int64_t{p.pos} + p.step - p.low;
        // In a range of 0 to 100, 95 plus 10 gives 105 and wraps to 5, while exactly 100 stays and
        // shows a full bar. A negative step wraps the other way: 5 minus 10 gives -5 and lands on
        // 95.
        if (next > span)
            next = (next - span) % span;
        else if (next < 0)
            next = span - (-next % span);
        set_pos(hwnd, p, p.low + next);
        return old;
    }
    case PBM_SETBARCOLOR: {
        COLORREF old = p.bar;
        p.bar = static_cast<COLORREF>(lparam);
        redraw(hwnd);
        return static_cast<LRESULT>(old);
    }
    case PBM_SETBKCOLOR: {
        COLORREF old = p.back;
        p.back = static_cast<COLORREF>(lparam);
        redraw(hwnd);
        return static_cast<LRESULT>(old);
    }
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

WNDPROC progress_procedure() {
    return guarded<procedure>;
}

} // namespace olza::commctrl
