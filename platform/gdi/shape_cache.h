#pragma once
// Private to platform/gdi. The coverage masks of small ellipses and rounded boxes, kept by their
// size and pen: a plot of satellites or a column of radio buttons draws the same shape many times
// in different places, and cairo's rasterising is most of each drawing. A shape moved by whole
// pixels covers the same pixels moved, so a kept mask is moved to where the shape is drawn.

#include "platform/gdi/mask.h"

#include <functional>

namespace olza::gdi {

struct ShapeKey {
    int width = 0; // the box's corner distances, right - left and bottom - top
    int height = 0;
    double ew = 0; // the corners' ellipse
    double eh = 0;
    int pen_width = 0; // 0: the brush's area; else a solid pen's outline
    bool operator==(const ShapeKey&) const = default;
};

// Shapes up to this size, and outlines of pens up to this width, are kept.
constexpr int kMaxCachedShape = 64;
constexpr int kMaxCachedPen = 8;

// The mask of the shape whose box has its top-left corner at `at` (device coordinates).
// `draw` makes the mask with the corner at (0, 0) when it is not kept yet.
Mask cached_shape(const ShapeKey& key, POINT at, const std::function<Mask()>& draw);

} // namespace olza::gdi
