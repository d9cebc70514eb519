/*
 * Turns the stored observations into points and lines of a figure, station by station. Each
 * station takes its position from the figure if it is already there, else from the point list,
 * else the origin, and its sighted points are computed from the station and its backsight. Those
 * points can then place later stations, so the order in which stations are handled matters.
 * Loading a station's observations replaces the shared table's content, so the entries must be
 * read before the next station is loaded.
 */
#include "programs/setobs-common/overall_diagram.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/work_record.h"

#include "libs/formkit/point_lookup.h"

namespace olza::setobs {

namespace {

constexpr double kNorth = 10.0; // a backsight without coordinates stands 10 m north

std::u16string NameOf(int pointNo) {
    std::u16string name;
    PointName(pointNo, &name);
    return name;
}

bool ListXY(int pointNo, double* x, double* y) {
    return pointNo > 0 && formkit::PointXY(pointNo, x, y) == 0;
}

// A start point without coordinates stands at the origin, and the backsight's own coordinates are
// then ignored, as they would not fit that origin. An arrival without coordinates is left out
// together with its attach point.
void FixedPoints(DiagramFigure& f, const RouteDefinitionRecord& d) {
    double sx = 0, sy = 0;
    const bool placed = ListXY(d.startPoint, &sx, &sy);
    if (!placed)
        sx = sy = 0;
    f.Point(kFigureStation, d.startPoint, NameOf(d.startPoint), sx, sy);
    double bx = 0, by = 0;
    if (!placed || !ListXY(d.backsightPoint, &bx, &by)) {
        bx = sx + kNorth;
        by = sy;
    }
    f.Point(kFigureBacksight, d.backsightPoint, NameOf(d.backsightPoint), bx, by);
    f.Line(kFigureBacksightLine, d.startPoint, d.backsightPoint);
    double ax = 0, ay = 0;
    if (!ListXY(d.arrivalPoint, &ax, &ay))
        return;
    f.Point(kFigureStation, d.arrivalPoint, NameOf(d.arrivalPoint), ax, ay);
    double tx = 0, ty = 0;
    if (d.attachUsed != 0 && ListXY(d.attachPoint, &tx, &ty)) {
        f.Point(kFigureBacksight, d.attachPoint, NameOf(d.attachPoint), tx, ty);
        f.Line(kFigureBacksightLine, d.arrivalPoint, d.attachPoint);
    }
}

void Station(DiagramFigure& f, int slot) {
    const Context& c = Ctx();
    const int entries = LoadStationObservations(slot);
    if (entries < 2)
        return;
    const int p = c.stations[static_cast<size_t>(slot)].stationPoint;
    double px = 0, py = 0;
    bool placed = f.Placed(p, &px, &py);
    // In 350 a point already in the figure is kept as it is; in 351 and 352 it is entered again as
    // a station at the same coordinates.
    if (!placed || !c.control()) {
        if (!placed) {
            placed = ListXY(p, &px, &py);
            if (!placed)
                px = py = 0;
        }
        f.Point(kFigureStation, p, NameOf(p), px, py);
    }
    const int backsightKind = c.control() ? records::kCtrlBacksight : records::kSpurBacksight;
    const int sightedKind = c.control() ? records::kCtrlForesight : records::kSpurPoint;
    bool haveBacksight = false;
    double bx = 0, by = 0;
    for (int k = 0; k < entries; ++k) {
        ObservationRecord r;
        // Face left alone is drawn, so a point read on both faces does not appear twice.
        if (ReadObservationRecordAt(k, &r) != 1 || r.setIndex != 0)
            continue;
        if (r.kind == backsightKind) {
            haveBacksight = true;
            // A backsight already in the figure supplies its coordinates for the sighted points
            // below, and no line is added for it.
            if (f.Placed(r.pointNo, &bx, &by))
                continue;
            if (!placed || !ListXY(r.pointNo, &bx, &by)) {
                bx = px + kNorth;
                by = py;
            }
            // For a station without a known position the assumed backsight is not drawn, but it
            // still orients the sighted points: with the station at (0, 0) it stands at (10, 0).
            if (!placed)
                continue;
            f.Point(kFigureBacksight, r.pointNo, NameOf(r.pointNo), bx, by);
            f.Line(kFigureBacksightLine, p, r.pointNo);
        } else if (r.kind == sightedKind && r.distanceFlag != 0) {
            // Without a backsight met before it there is no direction to place it by.
            if (!haveBacksight)
                continue;
            double x = 0, y = 0;
            // The first position wins: a point sighted from a second station keeps its place and
            // only gains another sight line.
            if (!f.Placed(r.pointNo, &x, &y)) {
                PointCoordinates(px, py, bx, by, r, &x, &y);
                f.Point(kFigureSighted, r.pointNo, NameOf(r.pointNo), x, y);
            }
            f.Line(kFigureSightLine, p, r.pointNo);
        }
    }
}

} // namespace

void BuildOverallDiagram(DiagramFigure& figure) {
    const Context& c = Ctx();
    if (!c.control()) {
        for (int slot = 0; slot < c.stationCount; ++slot)
            Station(figure, slot);
        return;
    }
    RouteDefinitionRecord d;
    if (!ReadRouteDefinition(&d))
        return;
    // The slots run in the direction of the route, backwards when it is reversed, so that a
    // station can use positions entered by the one handled before it.
    if (d.reverse == 0) {
        FixedPoints(figure, d);
        for (int slot = 0; slot < c.stationCount; ++slot)
            Station(figure, slot);
    } else {
        for (int slot = c.stationCount - 1; slot >= 0; --slot)
            Station(figure, slot);
    }
}

const char16_t* DiagramTitle(int figureClass) {
    const Context& c = Ctx();
    switch (figureClass) {
    case kFigureStation:
        return c.control() ? u"出発点･到着点" : u"器械点";
    case kFigureBacksight:
        return c.control() ? u"後視点･取付点" : u"後視点";
    case kFigureSighted:
        return c.control() ? u"図根点" : c.programNo == 352 ? u"筆界点" : u"突出点";
    default:
        return u"";
    }
}

} // namespace olza::setobs
