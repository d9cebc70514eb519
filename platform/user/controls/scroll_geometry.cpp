/*
 * Works out where the parts of a scroll bar lie, tells which part a point hits, and paints them.
 * scroll_geometry turns a rectangle and a ScrollState into part rectangles, and the hit test, the
 * drag calculation and the drawing start from that result, so it must be made anew when the state
 * or the size changes. Nothing is kept between calls. scroll_position_at reverses the thumb
 * placement of scroll_geometry, to within rounding, so both must take their span from
 * scroll_limit.
 */
#include "platform/user/controls/scroll_geometry.h"

#include "platform/user/controls/control_base.h"

#include <algorithm>

namespace olza::controls {
namespace {

constexpr int kMinThumb = 8;

int along(const RECT& r, bool vertical) {
    return vertical ? r.bottom - r.top : r.right - r.left;
}

} // namespace

// Pages 0 and 1 both leave max reachable. 0..99 with page 10 gives 99 - 9 = 90; a page larger than
// the range gives min, so the result is never below min.
int scroll_limit(const ScrollState& s) {
    return std::max(s.min, s.max - std::max(s.page - 1, 0));
}

ScrollGeometry scroll_geometry(const RECT& bar, bool vertical, const ScrollState& s) {
    ScrollGeometry g;
    g.vertical = vertical;
    int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    int length = along(bar, vertical);
    // On a bar too short for two square arrows each takes half the length, so they cannot overlap.
    int arrow = std::min(thick, length / 2);
    if (vertical) {
        g.back = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
        g.forward = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
        g.track = RECT{bar.left, g.back.bottom, bar.right, g.forward.top};
    } else {
        g.back = RECT{bar.left, bar.top, bar.left + arrow, bar.bottom};
        g.forward = RECT{bar.right - arrow, bar.top, bar.right, bar.bottom};
        g.track = RECT{g.back.right, bar.top, g.forward.left, bar.bottom};
    }
    int track = along(g.track, vertical);
    int range = s.max - s.min + 1;
    if (s.max <= s.min || track <= 0 || (s.page > 0 && s.page >= range))
        return g;
    // A 16 by 100 upright bar has a track of 68; 0..99 with page 10 gives 68 * 10 / 100 = 6,
    // raised to 8. Position 45 then puts the thumb at (68 - 8) * 45 / 90 = 30.
    int thumb = s.page > 0 ? std::max(kMinThumb, track * s.page / range) : std::min(thick, track);
    thumb = std::min(thumb, track);
    int span = scroll_limit(s) - s.min;
    int offset = span > 0 ? (track - thumb) * (std::clamp(s.pos, s.min, scroll_limit(s)) - s.min) / span : 0;
    if (vertical)
        g.thumb = RECT{g.track.left, g.track.top + offset, g.track.right, g.track.top + offset + thumb};
    else
        g.thumb = RECT{g.track.left + offset, g.track.top, g.track.left + offset + thumb, g.track.bottom};
    return g;
}

ScrollPart scroll_hit(const ScrollGeometry& g, POINT pt) {
    if (contains(g.back, pt))
        return ScrollPart::arrow_back;
    if (contains(g.forward, pt))
        return ScrollPart::arrow_forward;
    if (!contains(g.track, pt))
        return ScrollPart::none;
    if (contains(g.thumb, pt))
        return ScrollPart::thumb;
    // With no thumb its rectangle is still all zero, and a tap on the track must not page.
    if (g.thumb.left == g.thumb.right)
        return ScrollPart::none;
    bool before = g.vertical ? pt.y < g.thumb.top : pt.x < g.thumb.left;
    return before ? ScrollPart::page_back : ScrollPart::page_forward;
}

int scroll_position_at(const ScrollGeometry& g, const ScrollState& s, int edge) {
    int track = along(g.track, g.vertical);
    int thumb = along(g.thumb, g.vertical);
    int room = track - thumb;
    int span = scroll_limit(s) - s.min;
    if (room <= 0 || span <= 0)
        return s.min;
    int start = g.vertical ? g.track.top : g.track.left;
    int offset = std::clamp(edge - start, 0, room);
    // Adding half the room rounds to the nearest position: offset 30, span 90, room 60 give (2700
    // + 30) / 60 = 45.
    return s.min + (offset * span + room / 2) / room;
}

void draw_scroll_bar(HDC dc, const ScrollGeometry& g, HBRUSH track, ScrollPart pressed, bool enabled) {
    const bool thumb = g.thumb.left < g.thumb.right && g.thumb.top < g.thumb.bottom;
    // The thumb is painted over whole: the track goes around it.
    fill_around(dc, g.track, thumb ? std::span<const RECT>(&g.thumb, 1) : std::span<const RECT>(), track);
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 2; ++i) {
        const RECT& r = i == 0 ? g.back : g.forward;
        bool down = pressed == (i == 0 ? ScrollPart::arrow_back : ScrollPart::arrow_forward);
        fill(dc, r, GetSysColor(down ? COLOR_BTNSHADOW : COLOR_BTNFACE));
        frame(dc, r, line);
        Arrow a = g.vertical ? (i == 0 ? Arrow::up : Arrow::down) : (i == 0 ? Arrow::left : Arrow::right);
        draw_arrow(dc, r, a, ink);
    }
    if (thumb) {
        fill(dc, g.thumb, GetSysColor(COLOR_BTNFACE));
        frame(dc, g.thumb, line);
    }
}

} // namespace olza::controls
