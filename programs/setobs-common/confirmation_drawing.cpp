/*
 * Turns the current station and single observation table entries into points and sight lines of a
 * figure. Both functions read the shared context and table, so these must already describe the
 * station being drawn.
 */
#include "programs/setobs-common/confirmation_drawing.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"

namespace olza::setobs {

void EnterDrawingStation(DiagramFigure& figure) {
    const Context& c = Ctx();
    figure.Point(kFigureStation, c.currentStationPoint, PointNameOf(c.currentStationPoint), c.stationX,
                 c.stationY);
}

bool EnterDrawingObservation(DiagramFigure& figure, int k) {
    const ObservationTable& t = Table();
    // The range test comes first and protects the array access after it.
    if (k < 0 || k >= t.count || t.entries[static_cast<size_t>(k)].setIndex != 0)
        return false;
    ObservationRecord r;
    if (ReadObservationRecordAt(k, &r) != 1)
        return false;
    const Context& c = Ctx();
    // A sighted point without a distance falls through to the final return and is not drawn.
    if (r.kind == records::kSpurPoint && r.distanceFlag != 0) {
        double x = 0, y = 0, z = 0;
        PointCoordinates(r, &x, &y, &z);
        figure.Point(kFigureSighted, r.pointNo, PointNameOf(r.pointNo), x, y);
        figure.Line(kFigureSightLine, c.currentStationPoint, r.pointNo);
        return true;
    }
    if (r.kind == records::kSpurBacksight) {
        // c refers to the shared context, so the backsight coordinates used below are those that
        // stand after this call.
        BacksightCoordinates(r.pointNo);
        figure.Point(kFigureBacksight, r.pointNo, PointNameOf(r.pointNo), c.backsightX, c.backsightY);
        figure.Line(kFigureBacksightLine, c.currentStationPoint, r.pointNo);
        return true;
    }
    return false;
}

} // namespace olza::setobs
