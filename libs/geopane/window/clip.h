#pragma once
// Cutting screen segments to the map window's pixel rectangle (0, 0)-(width, height), edges
// included. Ends are 64-bit so that far ends at high zoom keep their direction; the products
// are formed in 128 bits and cannot overflow. What comes back lies on the rectangle.

#include <cstdint>
#include "libs/geopane/window/visible.h"

namespace geopane {

struct ScreenSeg {
    int64_t x1, y1, x2, y2;
};

// Set by the view whenever its size changes; one rectangle per process.
GEOPANE_VISIBLE void set_clip_rect(int32_t width, int32_t height);
GEOPANE_VISIBLE bool point_in_clip_rect(int64_t x, int64_t y);
// Crossing point of AB with CD; false when they do not meet or are parallel.
GEOPANE_VISIBLE bool segment_intersect(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy, int64_t dx,
                       int64_t dy, int64_t& ix, int64_t& iy);
// True when part of the segment lies in the rectangle; the ends then bound that part. Two
// crossings come back in side order (top, right, bottom, left), not in the segment's direction.
GEOPANE_VISIBLE bool clip_segment(ScreenSeg& s);
// As clip_segment with the inside flags known (at least one end outside).
GEOPANE_VISIBLE bool clip_segment_known(bool inside1, bool inside2, ScreenSeg& s);

} // namespace geopane
