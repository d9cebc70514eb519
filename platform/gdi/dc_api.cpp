/*
 * The public DC functions: each turns a handle into a DeviceContext and passes the work to that
 * object or its DcState. A failed lookup sets ERROR_INVALID_HANDLE and yields the function's
 * failure value. Setters and getters of simple attributes share one template, and setters with a
 * limited range of modes check the mode before the lookup. The shared pointer from the lookup
 * keeps the DC alive until the call ends.
 */
#include "platform/gdi/dc.h"

#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/gdi_settings.h"

#include <utility>

using namespace olza::gdi;

// The argument is only checked for validity; null is accepted, and the new DC takes nothing from
// the one given.
HDC CreateCompatibleDC(HDC dc) {
    if (dc && !dc_from(dc))
        return nullptr;
    return handle_cast<HDC__>(insert(std::make_shared<DeviceContext>()));
}

// Takes the DC out of the handle table; its selections are given back by the DeviceContext
// destructor once the last reference goes.
BOOL DeleteDC(HDC dc) {
    if (!dc_from(dc))
        return FALSE;
    remove(handle_value(dc));
    return TRUE;
}

int SaveDC(HDC dc) {
    auto p = dc_from(dc);
    // A successful save returns a depth of at least 1, so 0 can only mean failure.
    return p ? p->save() : 0;
}

BOOL RestoreDC(HDC dc, int saved) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    // A refused level leaves both the current state and the saved ones as they were.
    if (!p->restore(saved)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    // Both looked up under one lock: a map selects a pen at nearly every element.
    auto [found, item] = get_two(handle_value(dc), handle_value(object));
    // The kind has to be tested before the static cast below, which checks nothing itself.
    if (!found || found->kind() != Kind::Dc || !item) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto p = std::static_pointer_cast<DeviceContext>(std::move(found));
    // select() writes this only for a region, so a value still at -1 means that an ordinary object
    // was handled.
    int region_result = -1;
    uintptr_t previous = p->select(std::move(item), handle_value(object), &region_result);
    if (region_result >= 0)
        return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(region_result));
    if (!previous)
        SetLastError(ERROR_INVALID_PARAMETER); // a bitmap on a window DC, or one in use elsewhere
    return handle_cast<HGDIOBJ__>(previous);
}

// A window DC draws on a surface, not on a selected bitmap, so asking for its bitmap gives NULL
// without setting an error.
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    auto p = dc_from(dc);
    if (!p)
        return nullptr;
    if (type == OBJ_BITMAP && !p->memory())
        return nullptr;
    return handle_cast<HGDIOBJ__>(p->current(type));
}

int GetDeviceCaps(HDC dc, int index) {
    auto p = dc_from(dc);
    if (!p)
        return 0;
    const olza::ScreenCaps caps = olza::screen_caps();
    int width = caps.width;
    int height = caps.height;
    if (!p->memory()) {
        width = p->surface().width();
        height = p->surface().height();
    }
    // dpi is a divisor below, so a zero or negative setting gives way to the default.
    const int dpi = caps.dpi > 0 ? caps.dpi : olza::ScreenCaps{}.dpi;
    switch (index) {
    case DRIVERVERSION:
        return 0x0100;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Pixels to millimetres at 25.4 per inch, scaled by ten to stay in integers; adding half
        // the divisor rounds to nearest. 1000 pixels at 96 dpi: (254000 + 480) / 960 = 265, from
        // 264.58.
        return (width * 254 + dpi * 5) / (dpi * 10);
    case VERTSIZE:
        return (height * 254 + dpi * 5) / (dpi * 10);
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    default:
        return 0;
    }
}

namespace {

// Runs `apply` on the DC's state and returns its result, or `failed` for a bad handle. Setters
// pass std::exchange, which stores the new value and hands back the old one in one step.
template <typename V, typename F>
V set_attribute(HDC dc, V failed, F&& apply) {
    auto p = dc_from(dc);
    if (!p)
        return failed;
    return apply(p->state());
}

} // namespace

// The top byte is cut off, so 0xFF123456 is stored as 0x00123456. CLR_INVALID can thus never be a
// stored colour, and returning it is an unambiguous failure.
COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return set_attribute(dc, CLR_INVALID,
                         [&](DcState& s) { return std::exchange(s.bk_color, colour & 0xFFFFFFu); });
}
COLORREF GetBkColor(HDC dc) {
    return set_attribute(dc, CLR_INVALID, [](DcState& s) { return s.bk_color; });
}
COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return set_attribute(dc, CLR_INVALID,
                         [&](DcState& s) { return std::exchange(s.text_color, colour & 0xFFFFFFu); });
}
COLORREF GetTextColor(HDC dc) {
    return set_attribute(dc, CLR_INVALID, [](DcState& s) { return s.text_color; });
}

int SetBkMode(HDC dc, int mode) {
    // Neither accepted mode is 0, which leaves 0 free as the failure value; a bad mode on a bad DC
    // reports the parameter, not the handle.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return set_attribute(dc, 0, [&](DcState& s) { return std::exchange(s.bk_mode, mode); });
}
int GetBkMode(HDC dc) {
    return set_attribute(dc, 0, [](DcState& s) { return s.bk_mode; });
}

int SetROP2(HDC dc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return set_attribute(dc, 0, [&](DcState& s) { return std::exchange(s.rop2, mode); });
}
int GetROP2(HDC dc) {
    return set_attribute(dc, 0, [](DcState& s) { return s.rop2; });
}

// Any flag combination is stored unchecked.
UINT SetTextAlign(HDC dc, UINT align) {
    return set_attribute(dc, GDI_ERROR, [&](DcState& s) { return std::exchange(s.text_align, align); });
}
UINT GetTextAlign(HDC dc) {
    return set_attribute(dc, GDI_ERROR, [](DcState& s) { return s.text_align; });
}

int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return set_attribute(dc, 0, [&](DcState& s) { return std::exchange(s.stretch_mode, mode); });
}
int GetStretchBltMode(HDC dc) {
    return set_attribute(dc, 0, [](DcState& s) { return s.stretch_mode; });
}

int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return set_attribute(dc, 0, [&](DcState& s) { return std::exchange(s.poly_fill_mode, mode); });
}
int GetPolyFillMode(HDC dc) {
    return set_attribute(dc, 0, [](DcState& s) { return s.poly_fill_mode; });
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    // The old position must be copied out before the next line replaces it.
    if (previous)
        *previous = p->state().pos;
    p->state().pos = POINT{x, y};
    // The style position restarts with each move, as it does when a pen is selected.
    p->state().style_pos = 0;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
    auto p = dc_from(dc);
    // A null `position` fails without setting an error; only a bad handle sets one.
    if (!p || !position)
        return FALSE;
    *position = p->state().pos;
    return TRUE;
}
