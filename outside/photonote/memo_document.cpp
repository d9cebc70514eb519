/*
 * Holds a picture and the strokes drawn on it as a list of steps, and keeps the rendered pictures
 * in step with that list. A new stroke is drawn straight onto the committed picture, while undo
 * and redo move the count of shown steps and replay from the last clear or from the base. Steps
 * that fall below the undo floor are drawn into the base, which bounds the cost of a replay. Each
 * such change ends by copying the committed picture over the view; strokes in progress touch the
 * view alone. All four pictures must have the same size, since they are copied as raw memory.
 */
#include "outside/photonote/memo_document.h"

#include "outside/photonote/memo_marks.h"
#include "outside/photonote/photonote.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace olza::photonote {

std::optional<Picture> Picture::make(int width, int height) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Picture p;
    p.m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    p.m_dc.reset(CreateCompatibleDC(nullptr));
    if (!p.m_bitmap || !p.m_dc || !bits)
        return std::nullopt;
    // The DC's first bitmap is remembered because the destructor has to select it again.
    p.m_old = SelectObject(p.m_dc, p.m_bitmap.get());
    p.m_bits = static_cast<uint8_t*>(bits);
    // DIB rows are padded to a multiple of 4 bytes: width 3 needs 9 and takes 12, width 640 takes
    // exactly 1920.
    p.m_stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    p.m_width = width;
    p.m_height = height;
    return p;
}

// Runs before the members are destroyed, so the bitmap is out of the DC when it is deleted. A move
// copies m_old but does not clear it, so only the m_dc test can tell a moved-from picture.
Picture::~Picture() {
    if (m_dc && m_old)
        SelectObject(m_dc, m_old);
}

// The length comes from this picture alone, so a smaller source would be read past its end.
void Picture::copy_from(const Picture& other) {
    std::memcpy(m_bits, other.m_bits, m_stride * static_cast<size_t>(m_height));
}

Document::Document(Picture background, Picture base, Picture committed, Picture view)
    : m_background(std::move(background)), m_base(std::move(base)), m_committed(std::move(committed)),
      m_view(std::move(view)) {}

std::optional<Document> Document::make(HBITMAP background) {
    BITMAP bm{};
    // GetObject fills a whole BITMAP only for a bitmap handle, so the size test also turns away
    // other GDI objects.
    if (!background || GetObject(background, sizeof bm, &bm) != sizeof bm)
        return std::nullopt;
    auto back = Picture::make(bm.bmWidth, bm.bmHeight);
    auto base = Picture::make(bm.bmWidth, bm.bmHeight);
    auto committed = Picture::make(bm.bmWidth, bm.bmHeight);
    auto view = Picture::make(bm.bmWidth, bm.bmHeight);
    if (!back || !base || !committed || !view)
        return std::nullopt;
    UniqueDc source(CreateCompatibleDC(nullptr));
    {
        DcSelect s(source, background);
        // The blit converts the caller's bitmap to 24 bits, whatever its depth, which lets the
        // copies below be plain memory copies.
        BitBlt(back->dc(), 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
    }
    base->copy_from(*back);
    committed->copy_from(*back);
    view->copy_from(*back);
    return Document(std::move(*back), std::move(*base), std::move(*committed), std::move(*view));
}

void Document::draw_segment(const Picture& target, const Stroke& stroke, POINT from, POINT to) const {
    if (stroke.tool == kEraser) {
        // Squares of the background along the segment, close enough to leave no gap.
        const int side = erase_side(stroke.width);
        const int dx = to.x - from.x, dy = to.y - from.y;
        // Squares are about half a side apart: with side 8, a segment of 30 pixels takes 30 / 4 =
        // 7 steps, 4 or 5 pixels each. The inner max avoids dividing by 0 for a side of 1, the
        // outer one for a segment without length.
        const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / std::max(1, side / 2));
        for (int i = 0; i <= steps; ++i) {
            const int x = from.x + dx * i / steps - side / 2;
            const int y = from.y + dy * i / steps - side / 2;
            // Source and target positions are the same, so erasing brings back the background and
            // not a flat colour.
            BitBlt(target.dc(), x, y, side, side, m_background.dc(), x, y, SRCCOPY);
        }
        return;
    }
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, stroke.width, stroke.colour));
    DcSelect p(target.dc(), pen);
    MoveToEx(target.dc(), from.x, from.y, nullptr);
    // A dot for a tap: a one-pixel line covers its start only.
    LineTo(target.dc(), to.x == from.x && to.y == from.y ? to.x + 1 : to.x, to.y);
}

void Document::draw(const Picture& target, const Stroke& stroke) const {
    const auto& pts = stroke.points;
    if (pts.empty())
        return;
    if (stroke.tool == kStamp) {
        const int side = stamp_side(stroke.stamp_size);
        // Adding the full side to the left and top edges keeps odd sizes exact: side 15 spans -7
        // to +8 around the centre.
        const RECT box{pts[0].x - side / 2, pts[0].y - side / 2, pts[0].x - side / 2 + side,
                       pts[0].y - side / 2 + side};
        draw_mark(target.dc(), box, stroke.stamp, stroke.colour, std::max(2, side / 12), stroke.date);
        return;
    }
    // The first call draws the dot at the starting point, which is all there is for a tap; an
    // eraser then goes along its segments as it did while in progress.
    if (pts.size() == 1 || stroke.tool == kEraser) {
        draw_segment(target, stroke, pts[0], pts[0]);
        for (size_t i = 1; i < pts.size(); ++i)
            draw_segment(target, stroke, pts[i - 1], pts[i]);
        return;
    }
    std::vector<POINT> line;
    if (stroke.tool == kLine)
        line = {pts.front(), pts.back()};
    else if (stroke.tool == kCurve || stroke.tool == kClosedCurve)
        line = smooth_curve(pts, stroke.tool == kClosedCurve);
    else
        line = pts;
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, stroke.width, stroke.colour));
    DcSelect p(target.dc(), pen);
    Polyline(target.dc(), line.data(), static_cast<int>(line.size()));
    // Polyline leaves the last point out, as a line does.
    MoveToEx(target.dc(), line.back().x, line.back().y, nullptr);
    LineTo(target.dc(), line.back().x + 1, line.back().y);
}

void Document::add(Stroke stroke) {
    // Drops the undone steps, so the new one lands at index m_shown.
    m_steps.resize(m_shown);
    draw(m_committed, stroke);
    m_steps.emplace_back(std::move(stroke));
    ++m_shown;
    // The floor only rises, because steps below it are already in the base. With 50 undo steps,
    // 500 strokes put it at 450; after 10 undos and a new stroke, 491 - 50 = 441 does not lower
    // it, and 41 undos remain.
    m_floor = std::max(m_floor, m_shown > kUndoSteps ? m_shown - kUndoSteps : 0);
    ++m_serial;
    bake();
    m_view.copy_from(m_committed);
}

void Document::clear() {
    // Nothing to clear when no stroke is in effect since the last clear.
    bool any = false;
    // The topmost shown step decides: a stroke there means something to clear, while a clear or an
    // empty history means nothing to do and no new step.
    for (size_t i = m_shown; i > 0 && !any; --i) {
        if (std::holds_alternative<ClearStep>(m_steps[i - 1]))
            break;
        any = true;
    }
    if (!any)
        return;
    m_steps.resize(m_shown);
    m_steps.emplace_back(ClearStep{});
    ++m_shown;
    m_floor = std::max(m_floor, m_shown > kUndoSteps ? m_shown - kUndoSteps : 0);
    ++m_serial;
    bake();
    // Right after a clear the committed picture is just the background, so no replay is needed.
    m_committed.copy_from(m_background);
    m_view.copy_from(m_committed);
}

int Document::undo_count() const {
    return static_cast<int>(m_shown - m_floor);
}

int Document::redo_count() const {
    return static_cast<int>(m_steps.size() - m_shown);
}

void Document::undo() {
    if (m_shown == m_floor)
        return;
    --m_shown;
    // The serial grows on undo and redo as well, so an undo followed by a redo after a save still
    // counts as changed.
    ++m_serial;
    replay();
}

void Document::redo() {
    if (m_shown == m_steps.size())
        return;
    ++m_shown;
    ++m_serial;
    replay();
}

// Runs after the floor may have risen and leaves m_baked equal to m_floor. Steps go in by their
// order, since an eraser or a clear affects only what came before it.
void Document::bake() {
    // Steps below the floor are never undone again, so they are drawn once, into the base.
    for (; m_baked < m_floor; ++m_baked) {
        if (std::holds_alternative<ClearStep>(m_steps[m_baked]))
            m_base.copy_from(m_background);
        else
            draw(m_base, std::get<Stroke>(m_steps[m_baked]));
    }
}

void Document::replay() {
    // From the last clear in effect, or else from the base (the floor lies at or below m_shown).
    size_t first = m_shown;
    // Stops just above the last clear, so the steps from first up to m_shown are all strokes and
    // std::get cannot throw. With 500 strokes and no clear, one undo starts at 450 and draws 49.
    while (first > m_baked && !std::holds_alternative<ClearStep>(m_steps[first - 1]))
        --first;
    // Reaching m_baked means no clear was found above the base, so its strokes still show;
    // otherwise a clear has wiped them and the plain background is the start.
    m_committed.copy_from(first == m_baked ? m_base : m_background);
    for (size_t i = first; i < m_shown; ++i)
        draw(m_committed, std::get<Stroke>(m_steps[i]));
    m_view.copy_from(m_committed);
}

void Document::show_pending(const Stroke* pending) {
    // Starting from the committed picture removes the previous form of the pending stroke.
    m_view.copy_from(m_committed);
    if (pending)
        draw(m_view, *pending);
}

// Draws over what the view already shows, so each call must continue from the last; add() later
// replaces the view with the committed picture.
void Document::extend_pending(const Stroke& pending, POINT from, POINT to) {
    draw_segment(m_view, pending, from, to);
}

std::vector<POINT> smooth_curve(const std::vector<POINT>& points, bool closed) {
    std::vector<POINT> pts = points;
    // Repeating the start as the last point closes the loop. Two points are left as they are, a
    // plain line.
    if (closed && pts.size() > 2)
        pts.push_back(pts.front());
    for (int pass = 0; pass < 2 && pts.size() > 2; ++pass) {
        std::vector<POINT> out{pts.front()};
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const POINT a = pts[i], b = pts[i + 1];
            // Puts points at a quarter and three quarters of each side, dropping the corners
            // between but keeping both ends. (0,0), (8,0), (8,8) becomes (0,0), (2,0), (6,0),
            // (8,2), (8,6), (8,8): each pass doubles the count, 3 to 6 to 12.
            out.push_back({(3 * a.x + b.x) / 4, (3 * a.y + b.y) / 4});
            out.push_back({(a.x + 3 * b.x) / 4, (a.y + 3 * b.y) / 4});
        }
        out.push_back(pts.back());
        pts = std::move(out);
    }
    return pts;
}

} // namespace olza::photonote
