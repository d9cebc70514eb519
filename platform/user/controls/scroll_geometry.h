#pragma once
// Private to the controls: the parts of a scroll bar (the ScrollBar control and the list box's
// own bar) and their drawing.

#include "platform/gdi/gdi_types.h"

namespace olza::controls {

struct ScrollState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

enum class ScrollPart { none, arrow_back, arrow_forward, page_back, page_forward, thumb };

struct ScrollGeometry {
    bool vertical = true;
    RECT back{};    // the up or left arrow
    RECT forward{}; // the down or right arrow
    RECT track{};   // between the arrows
    RECT thumb{};   // inside the track; empty when there is nothing to scroll
};

// The highest position the state allows: max - (page - 1) with a page.
int scroll_limit(const ScrollState& s);
ScrollGeometry scroll_geometry(const RECT& bar, bool vertical, const ScrollState& s);
ScrollPart scroll_hit(const ScrollGeometry& g, POINT pt);
// The position that puts the thumb's leading edge at `edge` (pixels along the track).
int scroll_position_at(const ScrollGeometry& g, const ScrollState& s, int edge);
void draw_scroll_bar(HDC dc, const ScrollGeometry& g, HBRUSH track, ScrollPart pressed, bool enabled);

} // namespace olza::controls
