/*
 * Cuts segments against one shared rectangle, which set_clip_rect must have set to the window's
 * size before the tests mean anything. clip_segment passes a segment with both ends inside
 * unchanged and hands the rest to clip_segment_known, which crosses it with the four sides in turn
 * through segment_intersect.
 */
#include "libs/geopane/window/clip.h"

namespace geopane {
namespace {

struct Corner {
    int64_t x, y;
};
Corner g_corners[4] = {{0, 0}, {199, 0}, {199, 100}, {0, 100}};

} // namespace

void set_clip_rect(int32_t width, int32_t height) {
    g_corners[0] = {0, 0};
    g_corners[1] = {width, 0};
    g_corners[2] = {width, height};
    g_corners[3] = {0, height};
}

bool point_in_clip_rect(int64_t x, int64_t y) {
    return x >= 0 && x <= g_corners[2].x && y >= 0 && y <= g_corners[2].y;
}

bool segment_intersect(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy, int64_t dx,
                       int64_t dy, int64_t& ix, int64_t& iy) {
    using W = __int128;
    W abx = W(bx) - ax, aby = W(by) - ay;
    W cdx = W(dx) - cx, cdy = W(dy) - cy;
    W acx = W(ax) - cx, acy = W(ay) - cy;
    W den = cdx * aby - cdy * abx;
    if (den == 0)
        return false;
    W sgn = den > 0 ? 1 : -1;
    W d = sgn * den;
    // t / d is the place of the crossing along AB and u / d along CD, tested without dividing. AB
    // (0,0)-(10,0) with CD (4,-5)-(4,5) gives d 100 and t 40, so ix is 4.
    W t = sgn * (acx * cdy - acy * cdx);
    if (t < 0 || t > d)
        return false;
    W u = sgn * (acx * aby - acy * abx);
    if (u < 0 || u > d)
        return false;
    // One side of the rectangle is at most 2^31 long, so t * AB stays far inside 128 bits.
    ix = int64_t(W(ax) + t * abx / d);
    iy = int64_t(W(ay) + t * aby / d);
    return true;
}

bool clip_segment(ScreenSeg& s) {
    bool in1 = point_in_clip_rect(s.x1, s.y1), in2 = point_in_clip_rect(s.x2, s.y2);
    if (in1 && in2)
        return true;
    return clip_segment_known(in1, in2, s);
}

bool clip_segment_known(bool inside1, bool inside2, ScreenSeg& s) {
    int64_t px[2], py[2];
    int kept = 0;
    for (int i = 0; i < 4 && kept < 2; ++i) {
        const Corner& a = g_corners[i];
        const Corner& b = g_corners[(i + 1) % 4];
        int64_t ix, iy;
        if (!segment_intersect(a.x, a.y, b.x, b.y, s.x1, s.y1, s.x2, s.y2, ix, iy))
            continue;
        // A segment through a corner meets two sides at the same point, which must count as one
        // crossing.
        bool seen = false;
        for (int k = 0; k < kept; ++k)
            seen = seen || (px[k] == ix && py[k] == iy);
        if (!seen) {
            px[kept] = ix;
            py[kept] = iy;
            ++kept;
        }
    }
    // With one crossing the inside end stays and the other moves to the edge. If the crossing is
    // the inside end itself, the segment only touches the edge and is dropped.
    if (kept == 1) {
        if (inside1 && (px[0] != s.x1 || py[0] != s.y1)) {
            s.x2 = px[0];
            s.y2 = py[0];
            return true;
        }
        if (inside2 && (px[0] != s.x2 || py[0] != s.y2)) {
            s.x1 = px[0];
            s.y1 = py[0];
            return true;
        }
        return false;
    }
    if (kept == 2) {
        s = {px[0], py[0], px[1], py[1]};
        return true;
    }
    return false;
}

} // namespace geopane
