#pragma once
// Figure elements: numbered groups of pieces (segments, arcs and clothoids as polylines) and
// hollow circles in model values, drawn with a line kind's style and taken into the fit like the
// points. An element is collected between KakWin_FigStt and KakWin_FigEnd; ending one under the
// number of an earlier one replaces it.

#include "outside/resultwin/element_shapes.h"

#include "platform/core/types.h"

#include <optional>
#include <vector>

namespace olza::resultwin {

struct Circle {
    double a = 0, b = 0, r = 0; // centre up, right; radius
};

struct FigureElement {
    int number = 0;
    int lineKind = 0;
    std::vector<Polyline> pieces; // a segment is a polyline of its two ends
    std::vector<Circle> circles;
};

struct Extent {
    double lo1, hi1, lo2, hi2;
};

class ElementList {
public:
    void Start(int number, int lineKind);
    // Outside Start and End nothing is collected.
    bool Open() const { return m_open.has_value(); }
    void AddPiece(Polyline piece);
    void AddCircle(const Circle& c);
    void End();
    // Removes every element, and the one being collected.
    void Clear();
    // Removes a finished element; false when there is none of that number.
    bool Remove(int number);
    const std::vector<FigureElement>& Elements() const { return m_elements; }
    // The extent of the elements' pieces and circles, widened into `extent` (set when empty).
    void Widen(std::optional<Extent>* extent) const;

private:
    std::optional<FigureElement> m_open;
    std::vector<FigureElement> m_elements;
};

class FigureModel;

// Draws the elements into the figure's device context with their line kinds' pens.
void PaintElements(const FigureModel& model, HDC dc);

} // namespace olza::resultwin
