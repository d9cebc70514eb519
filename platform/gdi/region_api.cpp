/*
 * Creates, changes and queries regions held behind handles, and narrows a device context's clip
 * with them. Each call looks its handles up first, works on a RectSet value, and stores the result
 * with set() or set_app_clip(). The calls that return int give the complexity of the resulting
 * set, or ERROR when a look-up fails. For the clip calls that figure comes from device_clip(), not
 * from the application's clip just stored.
 */
#include "platform/gdi/region.h"

#include "platform/gdi/dc_lookup.h"

using namespace olza::gdi;

namespace {

RectSet rect_set(int left, int top, int right, int bottom) {
    return RectSet(rect_normalised(RECT{left, top, right, bottom}));
}

// The clip region the application has, or "no limit" when it has none.
RectSet app_clip(const DeviceContext& dc) {
    return dc.state().clip ? *dc.state().clip : RectSet::everything();
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return handle_cast<HRGN__>(insert(std::make_shared<Region>(rect_set(left, top, right, bottom))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    auto r = object_from<Region>(region);
    if (!r)
        return FALSE;
    r->set(rect_set(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    auto d = object_from<Region>(destination);
    auto a = object_from<Region>(source1);
    if (!d || !a)
        return ERROR;
    // Handled before source2 is looked up, because a copy has no second operand and callers may
    // pass null there.
    if (mode == RGN_COPY) {
        d->set(a->set());
        return d->set().complexity();
    }
    auto b = object_from<Region>(source2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND:
        // The combined set is worked out before d->set() stores it, so the destination may also be
        // one of the sources.
        d->set(a->set().intersect(b->set()));
        break;
    case RGN_OR:
        d->set(a->set().unite(b->set()));
        break;
    case RGN_XOR:
        d->set(a->set().exclusive_or(b->set()));
        break;
    case RGN_DIFF:
        // The one mode where the order of the sources counts: source1 less source2.
        d->set(a->set().subtract(b->set()));
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    return d->set().complexity();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    auto r = object_from<Region>(region);
    if (!r)
        return ERROR;
    r->set(r->set().offset(dx, dy));
    return r->set().complexity();
}

int GetRgnBox(HRGN region, LPRECT rect) {
    auto r = object_from<Region>(region);
    if (!r || !rect)
        return ERROR;
    *rect = r->set().bounds();
    return r->set().complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto r = object_from<Region>(region);
    return r && r->set().contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    auto r = object_from<Region>(region);
    return r && rect && r->set().intersects(rect_normalised(*rect)) ? TRUE : FALSE;
}

int SelectClipRgn(HDC dc, HRGN region) {
    auto p = dc_from(dc);
    if (!p)
        return ERROR;
    if (!region) {
        // A null region removes the limit, after which app_clip() gives everything again. A bad
        // handle returns before the clip is touched.
        p->set_app_clip(std::nullopt);
    } else {
        auto r = object_from<Region>(region);
        if (!r)
            return ERROR;
        p->set_app_clip(r->set());
    }
    return p->device_clip().complexity();
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto p = dc_from(dc);
    if (!p)
        return ERROR;
    // With no clip set, app_clip() is everything, so the first call leaves just the given
    // rectangle.
    p->set_app_clip(app_clip(*p).intersect(rect_set(left, top, right, bottom)));
    return p->device_clip().complexity();
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto p = dc_from(dc);
    if (!p)
        return ERROR;
    p->set_app_clip(app_clip(*p).subtract(rect_set(left, top, right, bottom)));
    return p->device_clip().complexity();
}

int GetClipBox(HDC dc, LPRECT rect) {
    auto p = dc_from(dc);
    if (!p || !rect)
        return ERROR;
    const RectSet& clip = p->device_clip();
    RECT b = clip.bounds();
    if (!clip.empty()) {
        // The clip is in device coordinates and the caller wants logical ones, so the origin is
        // taken off: device left 110 with origin 100 gives 10. The bounds of an empty clip are
        // passed on unshifted.
        const POINT o = p->origin();
        b = RECT{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
    }
    *rect = b;
    return clip.complexity();
}
