/*
 * Keeps the entered points, lines and elements and maps model values to pixels. Lines name their
 * points by id, so a point can be replaced without touching them. The view is a centre in model
 * values, a scale and an angle; Fit, Zoom, Pan and CentreOn change it, and ToPixel reads it anew
 * for each value. The pixel position of the centre is set by Fit alone, so a fit has to come
 * before ToPixel gives places inside the area.
 */
#include "outside/resultwin/figure_model.h"

#include "outside/resultwin/added_kinds.h"
#include "outside/resultwin/kind_styles.h"

#include "platform/gdi/gdi_types.h"

#include <algorithm>
#include <cmath>

namespace olza::resultwin {

namespace {

constexpr int kMargin = 16;          // pixels kept free around the extent
constexpr double kSmallestSpan = 10; // model units shown around a single point

} // namespace

PointStyle PointStyleOf(int kind) {
    // A changed style is asked for first, so it also overrides a built-in kind.
    if (PointStyle changed; ChangedPointStyle(kind, &changed))
        return changed;
    switch (kind) {
    case 10: // station
        return {Shape::Triangle, RGB(0, 0, 255), 5};
    case 11: // backsight
        return {Shape::Diamond, RGB(255, 0, 0), 5};
    case 5: // traverse point
        return {Shape::Circle, RGB(0, 128, 0), 4};
    case 2: // boundary point
        return {Shape::Square, RGB(160, 0, 160), 3};
    case 4: // projection point
        return {Shape::Cross, RGB(200, 100, 0), 4};
    case 3: // present-state point
        return {Shape::Dot, RGB(0, 0, 0), 3};
    case 8: // staked point
        return {Shape::Circle, RGB(0, 160, 160), 4};
    default:
        return {};
    }
}

LineStyle LineStyleOf(int kind) {
    if (LineStyle added; AddedLineStyle(kind, &added))
        return added;
    switch (kind) {
    case 101: // station to target
        return {PS_SOLID, RGB(0, 128, 0)};
    case 103: // station to backsight
        return {PS_DASH, RGB(255, 0, 0)};
    default:
        return {PS_SOLID, RGB(128, 128, 128)};
    }
}

// Entering an id again replaces the point where it stands in the list: it takes the kind selected
// now and loses its memo, while lines to it stay.
void FigureModel::EnterPoint(int id, int shownNo, std::u16string name, double v1, double v2) {
    Point p{id, shownNo, std::move(name), m_pointKind, v1, v2, {}};
    for (Point& q : m_points)
        if (q.id == id) {
            q = std::move(p);
            return;
        }
    m_points.push_back(std::move(p));
}

bool FigureModel::SetMemo(int id, std::u16string memo) {
    for (Point& q : m_points)
        if (q.id == id) {
            q.memo = std::move(memo);
            return true;
        }
    return false;
}

bool FigureModel::EnterLine(int a, int b) {
    if (!Find(a) || !Find(b))
        return false;
    m_lines.push_back({a, b, m_lineKind});
    return true;
}

bool FigureModel::RemovePoint(int id) {
    auto it = std::find_if(m_points.begin(), m_points.end(), [&](const Point& p) { return p.id == id; });
    if (it == m_points.end())
        return false;
    m_points.erase(it);
    // Lines to the point go with it, so none is left naming an id that is no longer entered.
    std::erase_if(m_lines, [&](const Line& l) { return l.a == id || l.b == id; });
    return true;
}

void FigureModel::Clear() {
    m_points.clear();
    m_lines.clear();
    m_elements.Clear();
}

const Point* FigureModel::Find(int id) const {
    for (const Point& p : m_points)
        if (p.id == id)
            return &p;
    return nullptr;
}

void FigureModel::Fit(int width, int height, int top, int labels) {
    m_fitted = true;
    m_asFitted = true;
    top = std::clamp(top, 0, height);
    // A wider right margin moves the centre left by half the difference.
    const int extra = std::clamp(labels - kMargin, 0, std::max(0, width - 2 * kMargin - 1));
    // With width 400 and labels 60, extra is 60 - 16 = 44: the centre lies at pixel 178 and 356
    // pixels of width remain for the fit.
    m_halfWidth = (width - extra) / 2.0;
    width -= extra;
    m_halfHeight = top + (height - top) / 2.0;
    height -= top;
    // The extent is taken in the turned view: up and right as shown.
    const double c = std::cos(m_angle), s = std::sin(m_angle);
    std::optional<Extent> extent;
    auto take = [&](double v1, double v2) {
        const double up = v1 * c + v2 * s, right = v2 * c - v1 * s;
        if (!extent)
            extent = Extent{up, up, right, right};
        extent = Extent{std::min(extent->lo1, up), std::max(extent->hi1, up), std::min(extent->lo2, right),
                        std::max(extent->hi2, right)};
    };
    for (const Point& p : m_points)
        take(p.v1, p.v2);
    std::optional<Extent> elements;
    m_elements.Widen(&elements);
    if (elements) {
        // The elements' extent is a box along the model axes, so in a turned view all four corners
        // are needed to find how far it reaches.
        take(elements->lo1, elements->lo2);
        take(elements->lo1, elements->hi2);
        take(elements->hi1, elements->lo2);
        take(elements->hi1, elements->hi2);
    }
    if (!extent) {
        m_centre1 = m_centre2 = 0;
        m_scale = std::max(1, std::min(width, height) - 2 * kMargin) / kSmallestSpan;
        return;
    }
    const double lo1 = extent->lo1, hi1 = extent->hi1, lo2 = extent->lo2, hi2 = extent->hi2;
    const double up = (lo1 + hi1) / 2, right = (lo2 + hi2) / 2;
    // The middle was found in the turned view, but ToPixel subtracts the centre in model values,
    // so it is turned back.
    m_centre1 = up * c - right * s;
    m_centre2 = up * s + right * c;
    const double span1 = hi1 - lo1, span2 = hi2 - lo2;
    const double usableW = std::max(1, width - 2 * kMargin), usableH = std::max(1, height - 2 * kMargin);
    // A zero span cannot be divided by, so a lone point gets a fixed span and a straight row along
    // one axis is scaled by its other span. Otherwise the tighter direction decides: 324 by 200
    // usable pixels for spans of 81 right and 100 up give min(4, 2) = 2 pixels per unit.
    if (span1 <= 0 && span2 <= 0)
        m_scale = std::min(usableW, usableH) / kSmallestSpan;
    else if (span1 <= 0)
        m_scale = usableW / span2;
    else if (span2 <= 0)
        m_scale = usableH / span1;
    else
        m_scale = std::min(usableW / span2, usableH / span1);
}

void FigureModel::Zoom(double factor) {
    m_asFitted = false;
    // A factor of zero or less leaves the scale alone but still ends the fitted state.
    if (factor > 0)
        m_scale *= factor;
}

void FigureModel::Pan(double dx, double dy) {
    m_asFitted = false;
    // The pixels, as up and right of the turned view, back into model values.
    const double up = dy / m_scale, right = -dx / m_scale;
    const double c = std::cos(m_angle), s = std::sin(m_angle);
    // The centre moves against the figure: at angle 0 and scale 2, a pan of 10 pixels right shifts
    // the centre 5 units left.
    m_centre1 += up * c - right * s;
    m_centre2 += up * s + right * c;
}

Pixel FigureModel::ToPixel(double v1, double v2) const {
    const double d1 = v1 - m_centre1, d2 = v2 - m_centre2;
    const double c = std::cos(m_angle), s = std::sin(m_angle);
    const double up = d1 * c + d2 * s, right = d2 * c - d1 * s;
    // Pixel rows count downwards, so up is subtracted.
    return {m_halfWidth + right * m_scale, m_halfHeight - up * m_scale};
}

bool FigureModel::ChangePointKindOf(int id, int kind) {
    for (Point& p : m_points)
        if (p.id == id) {
            p.kind = kind;
            return true;
        }
    return false;
}

bool FigureModel::ChangePointLabelOf(int id, int shownNo, const std::u16string& name) {
    for (Point& p : m_points)
        if (p.id == id) {
            p.shownNo = shownNo;
            p.name = name;
            return true;
        }
    return false;
}

void FigureModel::CentreOn(double v1, double v2) {
    m_asFitted = false;
    m_centre1 = v1;
    m_centre2 = v2;
}

} // namespace olza::resultwin
