#pragma once
// Figure elements: numbered groups of segments and circles in model values, drawn with a line
// kind's style and taken into the fit like the points. An element is collected between
// KakWin_FigStt and KakWin_FigEnd; ending one under the number of an earlier one replaces it.

#include "platform/core/types.h"

#include <optional>
#include <vector>

namespace olza::resultwin {

struct Segment {
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0; // up, right of both ends
};

struct Circle {
    double a = 0, b = 0, r = 0; // centre up, right; radius
};

struct FigureElement {
    int number = 0;
    int lineKind = 0;
    std::vector<Segment> segments;
    std::vector<Circle> circles;
};

struct Extent {
    double lo1, hi1, lo2, hi2;
};

class ElementList {
public:
    void Start(int number, int lineKind);
    // Outside Start and End nothing is collected.
    void AddSegment(const Segment& s);
    void AddCircle(const Circle& c);
    void End();
    const std::vector<FigureElement>& Elements() const { return m_elements; }
    // The extent of the elements' segments and circles, widened into `extent` (set when empty).
    void Widen(std::optional<Extent>* extent) const;

private:
    std::optional<FigureElement> m_open;
    std::vector<FigureElement> m_elements;
};

class FigureModel;

// Draws the elements into the figure's device context with their line kinds' pens.
void PaintElements(const FigureModel& model, HDC dc);

} // namespace olza::resultwin
