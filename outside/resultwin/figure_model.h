#pragma once
// The figure's content and view, apart from any window: the entered points and lines, the
// titles of the point kinds, the built-in styles, and the transform from model values to pixels
// (fit to the extent, zoom, pan).

#include "outside/resultwin/figure_elements.h"

#include "platform/core/types.h"

#include <map>
#include <string>
#include <vector>

namespace olza::resultwin {

enum class Shape { Dot, Circle, Square, Triangle, Diamond, Cross };

struct PointStyle {
    Shape shape = Shape::Dot;
    COLORREF colour = 0;
    int size = 3; // half width in pixels
};

struct LineStyle {
    int pen = 0; // PS_SOLID, PS_DASH, ...
    COLORREF colour = 0;
    int width = 1; // pixels
};

// The style of a point or line kind: a point kind's changed style (kind_styles.h), else the
// built-in one; kinds without a built-in style get a plain one.
PointStyle PointStyleOf(int kind);
LineStyle LineStyleOf(int kind);

struct Point {
    int id = 0;
    int shownNo = 0;
    std::u16string name;
    int kind = 0;
    double v1 = 0, v2 = 0; // up, right
    std::u16string memo;   // the caller's own text kept with the point
};

struct Line {
    int a = 0, b = 0;
    int kind = 0;
};

struct Pixel {
    double x = 0, y = 0;
};

class FigureModel {
public:
    void SetTitle(int kind, std::u16string title) { m_titles[kind] = std::move(title); }
    const std::map<int, std::u16string>& Titles() const { return m_titles; }
    void SelectPointKind(int kind) { m_pointKind = kind; }
    int PointKind() const { return m_pointKind; }
    void SelectLineKind(int kind) { m_lineKind = kind; }

    void EnterPoint(int id, int shownNo, std::u16string name, double v1, double v2);
    bool EnterLine(int a, int b);
    bool RemovePoint(int id);
    const Point* Find(int id) const;
    // Keeps a memo with an entered point; false when it is not entered.
    bool SetMemo(int id, std::u16string memo);
    const std::vector<Point>& Points() const { return m_points; }
    const std::vector<Line>& Lines() const { return m_lines; }
    ElementList& Elements() { return m_elements; }
    const ElementList& Elements() const { return m_elements; }
    // Removes every point, line and figure element (titles and kinds stay).
    void Clear();

    // The view: fit centres the extent of the points and the figure elements in a width × height
    // area with a margin, below the top pixels kept free (the legend's), and keeps `labels`
    // pixels free right of the rightmost point when they are more than the margin (its label's).
    void Fit(int width, int height, int top = 0, int labels = 0);
    bool Fitted() const { return m_fitted; }
    // Whether the view is still the one the last fit made (no zoom, pan or centring since).
    bool AsFitted() const { return m_fitted && m_asFitted; }
    void Zoom(double factor);
    // Moves the view by pixels (positive: the figure moves right and down).
    void Pan(double dx, double dy);
    double Scale() const { return m_scale; }
    Pixel ToPixel(double v1, double v2) const;

    // Restyles an entered point; false when it is not entered.
    bool ChangePointKindOf(int id, int kind);
    bool ChangePointLabelOf(int id, int shownNo, const std::u16string& name);
    // The model values at the area's centre (the view's scale and angle stay).
    void CentreOn(double v1, double v2);
    // The direction (radians from v1 towards v2) that points up; the view turns about its centre.
    void SetAngle(double radians) { m_angle = radians; }
    double Angle() const { return m_angle; }

private:
    std::map<int, std::u16string> m_titles;
    int m_pointKind = 0, m_lineKind = 0;
    std::vector<Point> m_points;
    std::vector<Line> m_lines;
    ElementList m_elements;
    bool m_fitted = false;
    bool m_asFitted = false;
    double m_scale = 1;                  // pixels per model unit
    double m_centre1 = 0, m_centre2 = 0; // model values at the area's centre
    double m_halfWidth = 0, m_halfHeight = 0;
    double m_angle = 0; // the direction shown up
};

} // namespace olza::resultwin
