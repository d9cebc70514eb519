#pragma once
// The seam for the window layer and the screen: device contexts that draw into a surface, and
// the surface behind a bitmap.
//
// The window layer makes its GetDC, GetWindowDC and BeginPaint DCs here: the screen's surface,
// the window's (or its client area's) top-left corner on the screen as the origin, and the part
// of the window that is visible on the screen (clipped by its parents and by what covers it) as
// the visible area. BeginPaint then narrows it to the update region with restrict_dc_clip.
// Every such DC starts with default attributes and objects (black pen, white brush, system
// font, OPAQUE white background, black text, R2_COPYPEN) and is released with DeleteDC
// (ReleaseDC and EndPaint call it). SelectClipRgn and the other clip calls work within the
// visible area and can never draw outside it.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

#include <memory>
#include <span>

namespace olza {

// Logical (0, 0) is surface pixel `origin`; `visible` is in surface coordinates and is limited
// to the surface. NULL for a null surface.
HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, const RECT& visible);
HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, std::span<const RECT> visible);

// Narrows a surface DC's visible area to the union of `rects` (logical coordinates of the DC),
// e.g. the rectangles of the update region. Several calls intersect. FALSE for a memory DC or
// a bad handle.
BOOL restrict_dc_clip(HDC dc, std::span<const RECT> rects);
BOOL restrict_dc_clip(HDC dc, const RECT& rect);

// The surface a DC draws into right now and where its logical (0, 0) lies on it: the window
// DC's surface, or the selected bitmap's. Null for a bad handle.
struct DcTarget {
    std::shared_ptr<Surface> surface;
    POINT origin{0, 0};
};
DcTarget dc_target(HDC dc);

// A bitmap's pixels as a surface (a DIB section's bits are brought in first). Writing to it
// changes a device bitmap; for a DIB section other than 32 bits per pixel it is a copy that
// GDI refreshes from the bits, so write through GDI calls instead. Null for a bad handle.
std::shared_ptr<Surface> bitmap_surface(HBITMAP bitmap);

} // namespace olza
