// The colour table, the pen cache, point marks and line types.
#include "libs/geopane/window/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace geopane {
namespace {

constexpr int32_t kMaxPolylineCircle = 32;

constexpr COLORREF kPalette[33] = {
    RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(0, 255, 0),
    RGB(0, 255, 255),   RGB(255, 255, 0),   RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(128, 128, 0),
    RGB(192, 192, 192), RGB(255, 100, 100), RGB(255, 150, 150), RGB(255, 200, 200), RGB(255, 120, 0),
    RGB(255, 255, 100), RGB(255, 255, 150), RGB(255, 255, 200), RGB(255, 200, 150), RGB(140, 255, 100),
    RGB(180, 255, 150), RGB(220, 255, 200), RGB(240, 180, 240), RGB(100, 100, 255), RGB(150, 150, 255),
    RGB(200, 200, 255), RGB(220, 160, 255), RGB(200, 200, 200),
};

// The outline pixels of a circle of radius r (midpoint rule), in order round the centre, so that
// one closed polyline through them draws each once: far cheaper than an ellipse for the small
// circles of point marks, and within the same box.
const std::vector<POINT>& circle_outline(int32_t r) {
    static std::vector<std::vector<POINT>> cache(kMaxPolylineCircle + 1);
    std::vector<POINT>& pts = cache[size_t(r)];
    if (!pts.empty())
        return pts;
    std::vector<POINT> octant; // from the top going clockwise: x from 0 up to y
    int32_t x = 0, y = r, f = 1 - r;
    while (x <= y) {
        octant.push_back({x, -y});
        ++x;
        if (f < 0) {
            f += 2 * x + 1;
        } else {
            --y;
            f += 2 * (x - y) + 1;
        }
    }
    // Mirror the octant into the other seven, in order round the circle.
    auto add = [&](int32_t px, int32_t py) {
        if (pts.empty() || pts.back().x != px || pts.back().y != py)
            pts.push_back({px, py});
    };
    for (auto it = octant.begin(); it != octant.end(); ++it)
        add(it->x, it->y);
    for (auto it = octant.rbegin(); it != octant.rend(); ++it)
        add(-it->y, -it->x);
    for (auto it = octant.begin(); it != octant.end(); ++it)
        add(-it->y, it->x);
    for (auto it = octant.rbegin(); it != octant.rend(); ++it)
        add(it->x, -it->y);
    for (auto it = octant.begin(); it != octant.end(); ++it)
        add(-it->x, -it->y);
    for (auto it = octant.rbegin(); it != octant.rend(); ++it)
        add(it->y, it->x);
    for (auto it = octant.begin(); it != octant.end(); ++it)
        add(it->y, -it->x);
    for (auto it = octant.rbegin(); it != octant.rend(); ++it)
        add(-it->x, it->y);
    add(pts.front().x, pts.front().y);
    return pts;
}

} // namespace

COLORREF contrast_colour(COLORREF bg) {
    bg &= 0xFFFFFF;
    if (bg == 0)
        return 0xFFFFFF;
    if (bg == 0x808080)
        return 0;
    return ~bg & 0xFFFFFF;
}

LOGFONTW default_font() {
    LOGFONTW f{};
    f.lfHeight = 10;
    f.lfWeight = 400;
    f.lfCharSet = 128;
    const char16_t face[] = u"ＭＳ ゴシック";
    std::memcpy(f.lfFaceName, face, sizeof face);
    return f;
}

Painter::Painter(MapView& view, PointIndex& points, PickIndex& picks)
    : display_font(default_font()), m_view(view), m_points(points), m_picks(picks) {
    std::fill(std::begin(layers), std::end(layers), int8_t(1));
    set_settings(m_settings);
}

Painter::~Painter() {
    for (const PassPen& p : m_pens)
        DeleteObject(p.pen);
}

void Painter::set_settings(const MapDisplaySettings& s) {
    m_settings = s;
    m_settings.contrast = contrast_colour(s.background);
    std::copy(std::begin(kPalette), std::end(kPalette), m_colours);
    m_colours[kColourBackground] = s.background;
    m_colours[kColourHighlight] = kPalette[2];
    m_colours[kColourUnhighlight] = s.background;
    m_colours[kColourContrast] = m_settings.contrast;
}

COLORREF Painter::colour(int32_t number) const {
    // Element records hold 0-99; numbers without a colour draw black.
    return number >= 0 && number < 37 ? m_colours[number] : m_colours[0];
}

void Painter::use_pen(HDC dc, int32_t colour_number, int32_t width, int32_t style) {
    if (m_pen && colour_number == m_pen_colour && width == m_pen_width && style == m_pen_style)
        return;
    // The pens of a pass are kept until its end: elements in table order change colour all the
    // time, and making and deleting a pen for each costs more than drawing it.
    auto it = std::find_if(m_pens.begin(), m_pens.end(), [&](const PassPen& p) {
        return p.colour == colour_number && p.width == width && p.style == style;
    });
    flush_run(dc); // what waits is drawn in the pen it was made with
    flush_strokes(dc);
    if (it == m_pens.end())
        it = m_pens.insert(m_pens.end(), PassPen{colour_number, width, style,
                                                 CreatePen(style, width, colour(colour_number))});
    HGDIOBJ old = SelectObject(dc, it->pen);
    if (!m_pen)
        m_old_pen = old;
    m_pen = it->pen;
    m_pen_colour = colour_number;
    m_pen_width = width;
    m_pen_style = style;
}

void Painter::drop_pen(HDC dc) {
    end_run(dc);
    flush_strokes(dc);
    if (m_pen)
        SelectObject(dc, m_old_pen);
    for (const PassPen& p : m_pens)
        DeleteObject(p.pen);
    m_pens.clear();
    m_pen = nullptr;
    m_pen_colour = m_pen_width = m_pen_style = -1;
}

void Painter::stroke(HDC dc, POINT a, POINT b) {
    const bool solid = m_pen && m_pen_style == PS_SOLID;
    if (m_joining && solid && m_pen_width <= 1) {
        if (!m_run.empty() && m_run.back().x == a.x && m_run.back().y == a.y) {
            m_run.push_back(b);
            return;
        }
        flush_run(dc);
        m_run = {a, b};
        return;
    }
    flush_run(dc);
    if (solid) {
        const POINT pts[2] = {a, b};
        polyline(dc, pts, 2);
    } else {
        flush_strokes(dc);
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
    }
}

void Painter::begin_run() {
    m_joining = true;
}

void Painter::flush_run(HDC dc) {
    if (m_run.size() >= 2)
        polyline(dc, m_run.data(), int(m_run.size()));
    m_run.clear();
}

void Painter::polyline(HDC dc, const POINT* points, int count) {
    if (!gather_strokes || !m_pen || m_pen_style != PS_SOLID) {
        flush_strokes(dc);
        Polyline(dc, points, count);
        return;
    }
    // The buffers only grow: most polylines are a few points, copied by hand.
    if (m_batch.size() < m_batch_points + size_t(count))
        m_batch.resize(std::max(m_batch.size() * 2, m_batch_points + size_t(count)));
    if (m_batch_counts.size() == m_batch_lines)
        m_batch_counts.resize(std::max<size_t>(m_batch_counts.size() * 2, 16));
    POINT* to = m_batch.data() + m_batch_points;
    for (int i = 0; i < count; ++i)
        to[i] = points[i];
    m_batch_points += size_t(count);
    m_batch_counts[m_batch_lines++] = DWORD(count);
}

void Painter::flush_strokes(HDC dc) {
    if (m_batch_lines)
        PolyPolyline(dc, m_batch.data(), m_batch_counts.data(), DWORD(m_batch_lines));
    m_batch_points = m_batch_lines = 0;
}

void Painter::end_run(HDC dc) {
    flush_run(dc);
    m_joining = false;
}

void Painter::draw_segment(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // A segment of no length still covers its one pixel.
    stroke(dc, {x1, y1}, {x1 == x2 && y1 == y2 ? x1 + 1 : x2, y2});
}

void Painter::draw_world_segment(HDC dc, double X1, double Y1, double X2, double Y2) {
    int32_t x1, y1, x2, y2;
    m_view.world_to_screen(X1, Y1, x1, y1);
    m_view.world_to_screen(X2, Y2, x2, y2);
    draw_segment(dc, x1, y1, x2, y2);
}

void Painter::draw_mark(HDC dc, int32_t kind, int32_t size, int32_t x, int32_t y) {
    const int32_t s = std::max(size, 4);
    const int32_t d = s / 2;
    auto seg = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) { stroke(dc, {ax, ay}, {bx, by}); };
    auto circle = [&](int32_t r) {
        if (r > kMaxPolylineCircle || r < 1) {
            // Only an ellipse fills; lines never use the brush.
            flush_strokes(dc);
            HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
            SelectObject(dc, old_brush);
            return;
        }
        const std::vector<POINT>& outline = circle_outline(r);
        std::vector<POINT>& at = m_circle_points; // kept: marks are many
        at.resize(outline.size());
        for (size_t i = 0; i < outline.size(); ++i)
            at[i] = {outline[i].x + x, outline[i].y + y};
        polyline(dc, at.data(), int(at.size()));
    };
    auto dot = [&] { seg(x, y, x + 1, y + 1); };
    auto outline = [&](std::initializer_list<POINT> pts) { polyline(dc, pts.begin(), int(pts.size())); };
    auto square = [&] {
        outline({{x - d, y - d}, {x - d, y + d}, {x + d, y + d}, {x + d, y - d}, {x - d, y - d}});
    };
    auto diamond = [&] { outline({{x - d, y}, {x, y + d}, {x + d, y}, {x, y - d}, {x - d, y}}); };
    auto cross = [&] {
        seg(x - d, y, x + d, y);
        seg(x, y - d, x, y + d);
    };
    const int32_t t = int32_t(0.8 * s), u = int32_t(0.2 * s);
    // In a pass (the painter's one-pixel solid pen, the copy mix) a mark whose strokes meet is
    // one polyline that runs back only over its own pixels: the same pixels in one call. The
    // moving marker draws with XOR and its own pen: stroke by stroke as ever.
    if (m_pen && m_pen_style == PS_SOLID && m_pen_width <= 1) {
        const POINT l{x - d, y}, r{x + d, y}, c{x, y}, top{x, y - d}, bottom{x, y + d};
        const POINT tl{x - d, y - d}, tr{x + d, y - d}, bl{x - d, y + d}, br{x + d, y + d};
        const POINT cross_run[] = {l, {x + d - 1, y}, c, top, bottom};
        auto joined = [&](std::initializer_list<POINT> tail) {
            flush_run(dc);
            POINT pts[12];
            std::copy(std::begin(cross_run), std::end(cross_run), pts);
            std::copy(tail.begin(), tail.end(), pts + std::size(cross_run));
            polyline(dc, pts, int(std::size(cross_run) + tail.size()));
        };
        // A circle drawn as a polyline closes where it starts: started at its left point it
        // runs on into a stroke from there (kinds 4 and 6), started at its top into the
        // upright of kind 5.
        auto circle_then = [&](POINT start, std::initializer_list<POINT> tail) {
            if (d > kMaxPolylineCircle || d < 1)
                return false;
            const std::vector<POINT>& ring = circle_outline(d);
            const bool closed = ring.back().x == ring.front().x && ring.back().y == ring.front().y;
            const size_t n = ring.size() - (closed ? 1 : 0); // the points once each
            size_t from = 0;
            while (from < n && (ring[from].x != start.x - x || ring[from].y != start.y - y))
                ++from;
            if (from == n)
                return false;
            flush_run(dc);
            std::vector<POINT>& at = m_circle_points;
            at.clear();
            for (size_t i = 0; i <= n; ++i) {
                const POINT& o = ring[(from + i) % n];
                at.push_back({o.x + x, o.y + y});
            }
            at.insert(at.end(), tail.begin(), tail.end());
            polyline(dc, at.data(), int(at.size()));
            return true;
        };
        switch (kind) {
        case 4:
            if (circle_then(l, {r}))
                return;
            break;
        case 5:
            if (circle_then(top, {{x, y + d + 1}}))
                return;
            break;
        case 6:
            if (circle_then(l, {{x + d - 1, y}, c, top, bottom}))
                return;
            break;
        case 11: // the cross, then the square from where the cross ends on its bottom side
            joined({bl, tl, tr, br, bl});
            return;
        case 14: // the cross, then the diamond from its bottom corner
            joined({r, top, l, bottom});
            return;
        case 12:
            outline({tl, br, bl, tr, br, tr, tl, bl}); // both diagonals, the right side twice
            return;
        case 15:
            outline({l, r, c, top, {x, y + d + 1}});
            return;
        case 81: {
            const int32_t e = std::min(d, 4);
            outline({{x - e, y}, {x + e, y}, c, {x, y - e}, {x, y + e + 1}});
            return;
        }
        default:
            if ((kind >= 1 && kind <= 15) || kind == 81)
                break; // a dot apart from the rest: stroke by stroke
            outline({tl, br, c, bl, {x + d + 1, y - d - 1}});
            return;
        }
    }
    switch (kind) {
    case 1:
        dot();
        break;
    case 2:
        circle(d);
        break;
    case 3:
        circle(d);
        dot();
        break;
    case 4:
        seg(x - d, y, x + d, y);
        circle(d);
        break;
    case 5:
        seg(x, y - d, x, y + d + 1);
        circle(d);
        break;
    case 6:
        cross();
        circle(d);
        break;
    case 7:
        circle(d);
        if (d > 3)
            circle(d / 2);
        dot();
        break;
    case 8:
        outline({{x, y - t}, {x - d - 1, y + u + 1}, {x + d + 1, y + u + 1}, {x, y - t}});
        dot();
        break;
    case 9:
        outline({{x, y + t}, {x - d - 1, y - u - 1}, {x + d + 1, y - u - 1}, {x, y + t}});
        dot();
        break;
    case 10:
        square();
        dot();
        break;
    case 11:
        cross();
        square();
        break;
    case 12:
        seg(x - d, y - d, x + d, y + d);
        seg(x - d, y + d, x + d, y - d);
        square();
        break;
    case 13:
        diamond();
        dot();
        break;
    case 14:
        cross();
        diamond();
        break;
    case 15:
        seg(x - d, y, x + d + 1, y);
        seg(x, y - d, x, y + d + 1);
        break;
    case 81: {
        const int32_t e = std::min(d, 4);
        seg(x - e, y, x + e + 1, y);
        seg(x, y - e, x, y + e + 1);
        break;
    }
    default:
        seg(x - d, y - d, x + d + 1, y + d + 1);
        seg(x - d, y + d, x + d + 1, y - d - 1);
        break;
    }
}

void Painter::draw_styled_segment(HDC dc, int32_t type, int32_t dash, int32_t gap, int32_t dot, double X1,
                                  double Y1, double X2, double Y2) {
    if (type == 1) {
        draw_world_segment(dc, X1, Y1, X2, Y2);
        return;
    }
    if (type < 2 || type > 5)
        return;
    // The pattern as (length, drawn) pieces; no room taken per segment (lines are many).
    using Piece = std::pair<int32_t, bool>;
    std::array<Piece, 6> pieces{};
    size_t count = 0;
    auto set = [&](std::initializer_list<Piece> p) {
        std::copy(p.begin(), p.end(), pieces.begin());
        count = p.size();
    };
    switch (type) {
    case 2:
        set({{2, true}, {2, false}});
        break;
    case 3:
        set({{dash, true}, {gap, false}});
        break;
    case 4:
        set({{dash, true}, {gap, false}, {dot, true}, {gap, false}});
        break;
    case 5:
        set({{dash, true}, {gap, false}, {dot, true}, {gap, false}, {dot, true}, {gap, false}});
        break;
    }
    const std::span<const Piece> pattern(pieces.data(), count);
    // The pieces' steps in one call: they share the segment's direction (a dashed line is one
    // of the commonest elements of a map).
    double lengths[6];
    double steps[6][2];
    for (size_t i = 0; i < pattern.size(); ++i)
        lengths[i] = pattern[i].first;
    m_view.pixel_step_vectors(X1, Y1, X2, Y2, int(pattern.size()), lengths, steps);
    for (size_t i = 0; i < pattern.size(); ++i)
        if (MapView::short_step(steps[i])) {
            // A step too short to advance: the whole segment solid.
            draw_world_segment(dc, X1, Y1, X2, Y2);
            return;
        }
    // The box has a hair of room: a step along an axis carries rounding across it.
    constexpr double hair = 1e-7;
    const double lo_x = std::min(X1, X2) - hair, hi_x = std::max(X1, X2) + hair;
    const double lo_y = std::min(Y1, Y2) - hair, hi_y = std::max(Y1, Y2) + hair;
    auto outside = [&](double X, double Y) { return X < lo_x || X > hi_x || Y < lo_y || Y > hi_y; };
    double X = X1, Y = Y1;
    for (size_t i = 0;; i = (i + 1) % pattern.size()) {
        double nx = X + steps[i][0], ny = Y + steps[i][1];
        if (pattern[i].second) {
            if (outside(nx, ny)) {
                draw_world_segment(dc, X, Y, X2, Y2);
                return;
            }
            draw_world_segment(dc, X, Y, nx, ny);
        } else if (outside(nx, ny)) {
            return;
        }
        X = nx;
        Y = ny;
    }
}

} // namespace geopane
