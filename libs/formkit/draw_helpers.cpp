/*
 * Draws a one-pixel frame with GDI fills, and an image-list image through a function found at run
 * time.
 */
#include "libs/formkit/draw_helpers.h"

#include "platform/gdi/draw.h"
#include "platform/kernel/module.h"
#include "platform/mfc/exception.h"

#include <cstdint>

namespace olza::formkit {

BOOL FrameRectEdges(HDC dc, const RECT* rect, HBRUSH brush) {
    const RECT& r = *rect;
    // FillRect leaves out the right and bottom borders: for (0, 0, 10, 5) the right edge is column
    // 9 and the bottom edge row 4.
    const RECT edges[4] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.right - 1, r.top, r.right, r.bottom},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top, r.left + 1, r.bottom},
    };
    for (const RECT& e : edges)
        if (FillRect(dc, &e, brush) == 0)
            return FALSE;
    return TRUE;
}

BOOL DrawImageListItem(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    using DrawFn = BOOL (*)(HIMAGELIST, int, HDC, int, int, UINT);
    // The address is looked up once and kept; the library is not freed after success, so the
    // pointer stays valid. A failed lookup leaves it null, and the next call tries again.
    static DrawFn draw = nullptr;
    if (draw == nullptr) {
        HMODULE core = LoadLibrary(u"coredll.dll");
        FARPROC found = core != nullptr ? GetProcAddressA(core, "ImageList_Draw") : nullptr;
        if (found == nullptr)
            AfxThrowNotSupportedException();
        // Through an integer: a direct cast between function pointer types is not portable.
        draw = reinterpret_cast<DrawFn>(reinterpret_cast<uintptr_t>(found));
    }
    return draw(list, index, dc, x, y, style);
}

} // namespace olza::formkit
