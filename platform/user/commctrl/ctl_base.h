#pragma once
// Private to the common controls: the state object behind a control's HWND, WM_NOTIFY to the
// parent, and the few drawing helpers they share.

#include "platform/gdi/gdi.h"
#include "platform/user/control_kit.h"
#include "platform/user/state_slot.h"
#include "platform/user/user.h"

#include <memory>

namespace olza::commctrl {

inline constexpr int kStateSlot = olza::kStateSlotOffset;
inline constexpr int kStateExtra = olza::kStateSlotExtra;
using olza::StateSlot;

// Fills hwndFrom, idFrom and code, and sends WM_NOTIFY to the parent; returns its answer
// (0 when there is no parent).
LRESULT send_notify(HWND hwnd, UINT code, NMHDR* header);

using control_kit::Arrow;
using control_kit::client_rect;
using control_kit::contains;
using control_kit::enabled;
using control_kit::fill;
using control_kit::frame;
using control_kit::PaintDc;
using control_kit::point_of;
using control_kit::style_of;

// Invalidates the whole control, background erased.
void redraw(HWND hwnd);

// A small filled triangle centred in the box.
void draw_arrow(HDC dc, const RECT& box, Arrow direction, COLORREF colour);

// The procedure of every class turns exceptions (allocation failures) into a 0 answer, so
// none leaves a window procedure.
template <LRESULT (*Proc)(HWND, UINT, WPARAM, LPARAM)>
LRESULT guarded(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        return Proc(hwnd, message, wparam, lparam);
    } catch (...) {
        return 0;
    }
}

} // namespace olza::commctrl
