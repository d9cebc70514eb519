// Where popup menus go on the screen.

#include "platform/user/menu.h"
#include "platform/user/menu_tracker.h"

#include <algorithm>

namespace olza::user::menus {
namespace {

bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One axis: the start of a span of `size` anchored at `at` (start, centre or end), kept between
// lo and hi. A span that runs off one side opens on the other side of its anchor when it fits
// there (a menu at the right edge opens to the left of the point), else it is pushed inside.
LONG fit(LONG at, LONG size, int anchor, LONG lo, LONG hi) {
    LONG start = anchor == 0 ? at : anchor == 1 ? at - size / 2 : at - size;
    if (start + size > hi && anchor == 0 && at - size >= lo)
        start = at - size;
    if (start < lo && anchor == 2 && at + size <= hi)
        start = at;
    return std::max(lo, std::min(start, hi - size));
}

} // namespace

RECT place_popup(SIZE size, int x, int y, UINT flags, const RECT* exclude, const RECT& screen) {
    int h_anchor = (flags & TPM_RIGHTALIGN) ? 2 : (flags & TPM_CENTERALIGN) ? 1 : 0;
    int v_anchor = (flags & TPM_BOTTOMALIGN) ? 2 : (flags & TPM_VCENTERALIGN) ? 1 : 0;
    LONG left = fit(x, size.cx, h_anchor, screen.left, screen.right);
    LONG top = fit(y, size.cy, v_anchor, screen.top, screen.bottom);
    RECT r{left, top, left + size.cx, top + size.cy};
    if (exclude && overlaps(r, *exclude)) {
        // Beside the excluded rectangle: after it when there is room, else before it; across
        // for TPM_VERTICAL, sideways otherwise.
        if (flags & TPM_VERTICAL) {
            top = exclude->bottom + size.cy <= screen.bottom ? exclude->bottom : exclude->top - size.cy;
            top = std::max(screen.top, std::min(top, screen.bottom - size.cy));
        } else {
            left = exclude->right + size.cx <= screen.right ? exclude->right : exclude->left - size.cx;
            left = std::max(screen.left, std::min(left, screen.right - size.cx));
        }
        r = RECT{left, top, left + size.cx, top + size.cy};
    }
    return r;
}

RECT place_submenu(SIZE size, const RECT& parent, const RECT& item, const RECT& screen) {
    // Overlapping the parent's border by two pixels, its first item level with the item.
    constexpr LONG kOverlap = 2;
    LONG left = parent.right - kOverlap;
    if (left + size.cx > screen.right)
        left = parent.left + kOverlap - size.cx;
    if (left < screen.left)
        left = std::max(screen.left, screen.right - size.cx);
    LONG top = item.top - (kMenuFrame + kMenuPadY);
    top = std::max(screen.top, std::min(top, screen.bottom - size.cy));
    return RECT{left, top, left + size.cx, top + size.cy};
}

} // namespace olza::user::menus
