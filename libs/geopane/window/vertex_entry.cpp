// Vertex entry: the vertices a host enters one by one and their rubber line, drawn with XOR on
// the window and into the image so that the same drawing takes it off again.
#include "libs/geopane/window/map_wnd.h"

namespace geopane {
namespace {

// Draws segments with the rubber pen and XOR on dc.
template <typename Segments>
void draw_rubber(HDC dc, const Segments& segments) {
    HPEN pen = CreatePen(PS_SOLID, 1, kRubberColour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    // Under XOR the same segments drawn twice leave the pixels as they were, so this one function
    // both shows and removes them.
    int old_rop = SetROP2(dc, R2_XORPEN);
    for (const VoSegment& s : segments) {
        MoveToEx(dc, s.x1, s.y1, nullptr);
        LineTo(dc, s.x2, s.y2);
    }
    SetROP2(dc, old_rop);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

} // namespace

// Keeps two lists: every vertex in world units, and the clipped pixel segments actually drawn. A
// segment wholly off the screen gets no entry, so drawn can be shorter than the number of vertex
// pairs.
int32_t MapWnd::vertex_add(double X, double Y, int32_t point_id) {
    if (!vertices.list.empty()) {
        const VoVertex& last = vertices.list.back();
        ScreenSeg s;
        if (m_view.clip_segment_screen(last.x, last.y, X, Y, s)) {
            VoSegment seg{int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2)};
            on_screen_and_image(
                [&](HDC dc, bool) { draw_rubber(dc, std::initializer_list<VoSegment>{seg}); });
            vertices.drawn.push_back(seg);
        }
    }
    vertices.list.push_back({X, Y, point_id, 0});
    return 0;
}

int32_t MapWnd::vertex_remove_last() {
    if (vertices.list.empty())
        return -1;
    const VoVertex removed = vertices.list.back();
    vertices.list.pop_back();
    if (!vertices.list.empty()) {
        const VoVertex& last = vertices.list.back();
        ScreenSeg s;
        // Clipping again tells whether the last pair had an entry in drawn. The stored pixels, not
        // the new result, are then drawn, so exactly what was shown comes off.
        if (m_view.clip_segment_screen(last.x, last.y, removed.x, removed.y, s) && !vertices.drawn.empty()) {
            VoSegment seg = vertices.drawn.back();
            vertices.drawn.pop_back();
            on_screen_and_image(
                [&](HDC dc, bool) { draw_rubber(dc, std::initializer_list<VoSegment>{seg}); });
        }
    }
    return 0;
}

void MapWnd::vertex_end() {
    // The segments must be drawn off before the lists are cleared, as drawn is the only record of
    // their pixels.
    if (!vertices.drawn.empty())
        on_screen_and_image([&](HDC dc, bool) { draw_rubber(dc, vertices.drawn); });
    vertices.list.clear();
    vertices.drawn.clear();
}

// Recomputes the pixel segments for the current view and draws them into the image alone. The
// image must not hold the old rubber line, or XOR would remove what coincides.
void MapWnd::vertex_rebuild(HDC image) {
    if (vertices.list.empty())
        return;
    vertices.drawn.clear();
    for (size_t i = 1; i < vertices.list.size(); ++i) {
        const VoVertex &a = vertices.list[i - 1], &b = vertices.list[i];
        ScreenSeg s;
        if (m_view.clip_segment_screen(a.x, a.y, b.x, b.y, s))
            vertices.drawn.push_back({int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2)});
    }
    draw_rubber(image, vertices.drawn);
}

} // namespace geopane
