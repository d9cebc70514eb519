#pragma once
// The overall diagram of a work record: every station with its backsight and the points it
// sighted, and in 350 the route's fixed points, handed to a figure in drawing order.

#include <string>

namespace olza::setobs {

// Figure classes of the diagram.
inline constexpr int kFigureStation = 10;   // station, route start and arrival
inline constexpr int kFigureBacksight = 11; // backsight, attach point
inline constexpr int kFigureSighted = 2;    // sighted point
inline constexpr int kFigureSightLine = 101;
inline constexpr int kFigureBacksightLine = 103;

// Where the diagram enters its points and lines (the result window, or a test's record).
class DiagramFigure {
public:
    virtual ~DiagramFigure() = default;
    // True with the figure coordinates when the point is already in the figure.
    virtual bool Placed(int pointNo, double* x, double* y) = 0;
    virtual void Point(int figureClass, int pointNo, const std::u16string& name, double x, double y) = 0;
    virtual void Line(int figureClass, int from, int to) = 0;
};

// Enters the open work record's route (350) and stations; loads each station's observations.
void BuildOverallDiagram(DiagramFigure& figure);

// The legend titles of classes 10, 11 and 2 for the running program.
const char16_t* DiagramTitle(int figureClass);

} // namespace olza::setobs
