/*
 * Collects figure elements and draws them. Start opens an element, AddPiece and AddCircle fill it,
 * and End moves it into the finished list, which is what Widen, Remove and PaintElements work on.
 * An element still open is therefore neither drawn nor counted in a fit. Pieces and circles stay
 * in model values until PaintElements turns them into pixels, so a change of view needs no change
 * here.
 */
#include "outside/resultwin/figure_elements.h"

#include "outside/resultwin/figure_model.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"

#include <algorithm>
#include <cmath>

namespace olza::resultwin {

// An element still open from an earlier Start is dropped with its pieces.
void ElementList::Start(int number, int lineKind) {
    m_open = FigureElement{number, lineKind, {}, {}};
}

void ElementList::AddPiece(Polyline piece) {
    if (m_open && piece.size() >= 2)
        m_open->pieces.push_back(std::move(piece));
}

void ElementList::AddCircle(const Circle& c) {
    if (m_open)
        m_open->circles.push_back(c);
}

void ElementList::End() {
    if (!m_open)
        return;
    // The replacement goes to the end of the list, so it is drawn over the other elements even if
    // its predecessor lay below them.
    std::erase_if(m_elements, [&](const FigureElement& e) { return e.number == m_open->number; });
    m_elements.push_back(std::move(*m_open));
    m_open.reset();
}

void ElementList::Clear() {
    m_open.reset();
    m_elements.clear();
}

void ElementList::Widen(std::optional<Extent>* extent) const {
    auto take = [extent](double lo1, double hi1, double lo2, double hi2) {
        // One infinite or NaN value would spoil the extent for the whole fit, so such a point or
        // circle is left out.
        if (!std::isfinite(lo1) || !std::isfinite(hi1) || !std::isfinite(lo2) || !std::isfinite(hi2))
            return;
        if (!*extent) {
            *extent = Extent{lo1, hi1, lo2, hi2};
            return;
        }
        Extent& e = **extent;
        e = {std::min(e.lo1, lo1), std::max(e.hi1, hi1), std::min(e.lo2, lo2), std::max(e.hi2, hi2)};
    };
    for (const FigureElement& e : m_elements) {
        // An arc may bulge beyond its ends: every point of a piece counts.
        for (const Polyline& piece : e.pieces)
            for (const ModelPoint& p : piece)
                take(p.v1, p.v1, p.v2, p.v2);
        for (const Circle& c : e.circles) {
            const double r = std::fabs(c.r);
            take(c.a - r, c.a + r, c.b - r, c.b + r);
        }
    }
}

void PaintElements(const FigureModel& m, HDC dc) {
    auto pixel = [&](double a, double b) {
        const Pixel p = m.ToPixel(a, b);
        return POINT{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    };
    DcSelect hollow(dc, GetStockObject(NULL_BRUSH));
    for (const FigureElement& e : m.Elements().Elements()) {
        const LineStyle s = LineStyleOf(e.lineKind);
        GdiObject<HPEN> pen(CreatePen(s.pen, s.width, s.colour));
        DcSelect use(dc, pen.get());
        for (const Polyline& piece : e.pieces) {
            // AddPiece takes no piece of fewer than two points, so the first one exists.
            const POINT first = pixel(piece[0].v1, piece[0].v2);
            MoveToEx(dc, first.x, first.y, nullptr);
            for (size_t i = 1; i < piece.size(); ++i) {
                const POINT p = pixel(piece[i].v1, piece[i].v2);
                LineTo(dc, p.x, p.y);
            }
        }
        for (const Circle& c : e.circles) {
            const POINT centre = pixel(c.a, c.b);
            const int r = static_cast<int>(std::lround(std::fabs(c.r) * m.Scale()));
            // Ellipse leaves out the right and bottom edges, hence the 1 added: r = 4 covers 9
            // pixels with the centre in the middle.
            Ellipse(dc, centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
        }
    }
}

bool ElementList::Remove(int number) {
    return std::erase_if(m_elements, [&](const FigureElement& e) { return e.number == number; }) > 0;
}

} // namespace olza::resultwin
