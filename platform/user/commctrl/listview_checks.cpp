// The check boxes of LVS_EX_CHECKBOXES: the two pictures the control makes and the toggle.

#include "platform/user/commctrl/listview_internal.h"

#include "platform/user/commctrl/imagelist.h"

namespace olza::commctrl::lv {
namespace {

// Draws the clear and ticked boxes into an image list and keeps each item's tick purely as a state
// image index in its state bits. Turning the style on installs the pictures unless the list
// already has state images, then resets the items; initial_check gives later items their box.
// Toggling goes through change_state, so the parent can refuse it. own_checks marks a list made
// here, and turning the style off destroys no other.
constexpr int kBox = 16;                    // each picture
constexpr COLORREF kKey = RGB(255, 0, 255); // transparent around the box
// State image indexes count from 1, and 0 means no image, so picture 0 is index 1 and picture 1 is
// index 2.
constexpr UINT kClear = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kTicked = INDEXTOSTATEIMAGEMASK(2);

void draw_tick(HDC dc, const RECT& box, COLORREF colour) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, colour));
    DcSelect sel(dc, pen.get());
    // For a box of 1, 1, 14, 14 the stroke runs from (4, 7) through (6, 10) towards (11, 4).
    int x = box.left + 3;
    int y = box.top + (box.bottom - box.top) / 2;
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + 2, y + 3);
    LineTo(dc, box.right - 3, box.top + 3);
}

// Picture 0 a clear box, picture 1 a ticked one: 13 x 13 boxes in the window colours.
HIMAGELIST make_check_boxes() {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    GdiObject<HBITMAP> strip(CreateBitmap(2 * kBox, kBox, 1, 32, nullptr));
    if (!dc || !strip)
        return nullptr;
    {
        // The inner block ends this selection before ImageList_AddMasked reads the strip, which
        // must not be selected into a DC by then.
        DcSelect sel(dc, strip.get());
        fill(dc, RECT{0, 0, 2 * kBox, kBox}, kKey);
        for (int i = 0; i < 2; ++i) {
            // For i = 1 this spans x 17 to 30 and y 1 to 14, leaving a border in the key colour
            // that the mask turns transparent.
            RECT box{i * kBox + 1, 1, i * kBox + 14, 14};
            fill(dc, box, GetSysColor(COLOR_WINDOW));
            frame(dc, box, GetSysColor(COLOR_WINDOWFRAME));
            if (i == 1)
                draw_tick(dc, box, GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    HIMAGELIST list = ImageList_Create(kBox, kBox, ILC_COLOR32 | ILC_MASK, 2, 0);
    if (list && ImageList_AddMasked(list, strip.get(), kKey) < 0) {
        ImageList_Destroy(list);
        return nullptr;
    }
    return list;
}

} // namespace

void checkboxes_switched(HWND hwnd, ListView& l, bool on) {
    if (on) {
        if (!l.state_images) {
            l.state_images = make_check_boxes();
            l.own_checks = l.state_images;
        }
        // Whatever state images the items had, every box starts clear.
        for (Item& item : l.items)
            item.state = (item.state & ~LVIS_STATEIMAGEMASK) | kClear;
    } else if (l.own_checks && l.own_checks == l.state_images) {
        ImageList_Destroy(l.own_checks);
        l.own_checks = nullptr;
        l.state_images = nullptr;
    }
    clamp_scroll(hwnd, l);
    redraw(hwnd);
}

UINT initial_check(const ListView& l, UINT state) {
    // The index bits must be empty before the OR: adding index 1 to an item already at 2 would
    // give 3.
    if ((l.ex_style & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK))
        return state | kClear;
    return state;
}

void toggle_check(HWND hwnd, ListView& l, int index) {
    if (!valid(l, index))
        return;
    UINT now = l.items[static_cast<size_t>(index)].state & LVIS_STATEIMAGEMASK;
    if (now != kClear && now != kTicked)
        return; // no box to tick
    change_state(hwnd, l, index, now == kClear ? kTicked : kClear, LVIS_STATEIMAGEMASK);
}

} // namespace olza::commctrl::lv
