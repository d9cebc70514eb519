#include "outside/resultwin/figure_elements.h"

#include "outside/resultwin/figure_model.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"

#include <algorithm>
#include <cmath>

namespace olza::resultwin {

void ElementList::Start(int number, int lineKind) {
    m_open = FigureElement{number, lineKind, {}, {}};
}

void ElementList::AddSegment(const Segment& s) {
    if (m_open)
        m_open->segments.push_back(s);
}

void ElementList::AddCircle(const Circle& c) {
    if (m_open)
        m_open->circles.push_back(c);
}

void ElementList::End() {
    if (!m_open)
        return;
    std::erase_if(m_elements, [&](const FigureElement& e) { return e.number == m_open->number; });
    m_elements.push_back(std::move(*m_open));
    m_open.reset();
}

void ElementList::Widen(std::optional<Extent>* extent) const {
    auto take = [extent](double lo1, double hi1, double lo2, double hi2) {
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
        for (const Segment& s : e.segments)
            take(std::min(s.a1, s.a2), std::max(s.a1, s.a2), std::min(s.b1, s.b2), std::max(s.b1, s.b2));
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
        GdiObject<HPEN> pen(CreatePen(s.pen, 1, s.colour));
        DcSelect use(dc, pen.get());
        for (const Segment& seg : e.segments) {
            const POINT p1 = pixel(seg.a1, seg.b1), p2 = pixel(seg.a2, seg.b2);
            MoveToEx(dc, p1.x, p1.y, nullptr);
            LineTo(dc, p2.x, p2.y);
        }
        for (const Circle& c : e.circles) {
            const POINT centre = pixel(c.a, c.b);
            const int r = static_cast<int>(std::lround(std::fabs(c.r) * m.Scale()));
            Ellipse(dc, centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
        }
    }
}

} // namespace olza::resultwin
