/*
 * Links DC handles and surfaces both ways: it makes a DC for a surface, narrows that DC's visible
 * area, and finds the surface behind a DC or bitmap handle. Rectangles from callers pass through
 * one helper that normalises them before they are united. Handles are looked up first, and a
 * failed lookup ends in FALSE or an empty result.
 */
#include "platform/gdi/surface_dc.h"

#include "platform/gdi/dc_lookup.h"

#include <algorithm>
#include <vector>

using namespace olza::gdi;

namespace olza {
namespace {

RectSet union_of(std::span<const RECT> rects) {
    std::vector<RECT> normalised(rects.size());
    std::transform(rects.begin(), rects.end(), normalised.begin(), rect_normalised);
    return RectSet::union_of(normalised);
}

} // namespace

HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, const RECT& visible) {
    return create_surface_dc(std::move(surface), origin, std::span<const RECT>(&visible, 1));
}

HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, std::span<const RECT> visible) {
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return handle_cast<HDC__>(
        insert(std::make_shared<DeviceContext>(std::move(surface), origin, union_of(visible))));
}

BOOL restrict_dc_clip(HDC dc, std::span<const RECT> rects) {
    auto p = dc_from(dc);
    // A memory DC draws into its selected bitmap and has no window area to narrow.
    if (!p || p->memory())
        return FALSE;
    p->restrict_system_clip(union_of(rects));
    return TRUE;
}

BOOL restrict_dc_clip(HDC dc, const RECT& rect) {
    return restrict_dc_clip(dc, std::span<const RECT>(&rect, 1));
}

DcTarget dc_target(HDC dc) {
    auto p = dc_from(dc);
    if (!p)
        return {};
    if (p->memory()) {
        Bitmap* b = p->bitmap();
        if (!b)
            return {};
        // Brings the whole bitmap up to date before its surface is handed out, since the caller
        // reads the pixels directly.
        b->sync_in(RECT{0, 0, b->width(), b->height()});
        return DcTarget{b->shared_surface(), POINT{0, 0}};
    }
    return DcTarget{p->shared_surface(), p->origin()};
}

std::shared_ptr<Surface> bitmap_surface(HBITMAP bitmap) {
    auto b = object_from<Bitmap>(bitmap);
    if (!b)
        return nullptr;
    b->sync_in(RECT{0, 0, b->width(), b->height()});
    return b->shared_surface();
}

} // namespace olza
