#pragma once
// The observation area: its rectangle from the settings and its frame on the map.

#include <array>

namespace olza::tableobs {

struct AreaSegment {
    double x1, y1, x2, y2;
};

// The four sides in drawing order; kind 1 takes the point as the centre, else as the origin. The
// rectangle runs along +Y for the width and along +X for the height.
std::array<AreaSegment, 4> area_frame_sides(int kind, double x, double y, int width, int height);

// Deletes every temporary element and, with the display switch on, draws the frame as four
// protected temporary lines; then fits the view.
void ShowAreaFrame();

} // namespace olza::tableobs
