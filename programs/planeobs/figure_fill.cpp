/*
 * Turns observation records into points and lines of the figure window. A stored station is loaded
 * into the work record and given coordinates in its context, and its face-step-0 entries are then
 * passed one by one to EnterObservation. That function reads the station and backsight positions
 * from the context, so they must be set before the call.
 */
#include "programs/planeobs/figure_fill.h"

#include "programs/planeobs/obs_math.h"

#include "outside/resultwin/resultwin.h"

namespace olza::planeobs {

namespace {

// 10 m north of the station: where a backsight without coordinates is drawn.
constexpr double kBacksightStandIn = 10.0;

void EnterPoint(int cls, int number, double x, double y) {
    KakWin_SelPntHan(cls);
    KakWin_EntPnt(number, number, PointName(number).c_str(), x, y);
}

void EnterLine(int cls, int from, int to) {
    KakWin_SelLinHan(cls);
    KakWin_EntLin(from, to);
}

} // namespace

int PointClassOf(int type) {
    // Type 1 maps to class 2 and type 3 to class 3; a type outside 0 to 3, such as 7, falls back
    // to class 5 like type 0.
    static constexpr int kClasses[4] = {5, 2, 4, 3};
    return kClasses[type >= 0 && type < 4 ? type : 0];
}

void SetFigureTitles() {
    KakWin_PntHanTtl(kStationClass, u"器械点");
    KakWin_PntHanTtl(kBacksightClass, u"後視点");
    KakWin_PntHanTtl(PointClassOf(0), u"多角点");
    KakWin_PntHanTtl(PointClassOf(1), u"境界点");
    KakWin_PntHanTtl(PointClassOf(2), u"突出点");
    KakWin_PntHanTtl(PointClassOf(3), u"現況点");
}

bool EnterObservation(const StationContext& ctx, int station, const ObservationRecord& r) {
    if (r.faceStep != 0)
        return false;
    if (r.kind == kKindBacksight) {
        EnterPoint(kBacksightClass, r.pointNo, ctx.backsightX, ctx.backsightY);
        EnterLine(kBacksightLineClass, station, r.pointNo);
        return true;
    }
    if (r.kind != kKindTarget || r.distanceFlag == 0)
        return false;
    double x = 0, y = 0, z = 0;
    ComputeTargetXYZ(ctx, r, &x, &y, &z);
    EnterPoint(PointClassOf(r.pointType), r.pointNo, x, y);
    EnterLine(kTargetLineClass, station, r.pointNo);
    return true;
}

bool EnterStoredStation(WorkRecord& work, int index) {
    StationRecord st;
    if (work.ReadStation(index, &st) != 1 || work.LoadStationObservations(index) <= 1)
        return false;
    StationContext& ctx = work.ctx;
    const int station = st.stationPoint;
    // The station: the coordinate list, else a target computed from an earlier station.
    double sx = 0, sy = 0;
    bool stationKnown = PointXY(station, &sx, &sy) || KakWin_GetPntCrd(station, &sx, &sy) == 0;
    if (!stationKnown)
        sx = sy = 0;
    ctx.stationX = sx;
    ctx.stationY = sy;
    ctx.backsightX = sx + kBacksightStandIn;
    ctx.backsightY = sy;
    EnterPoint(kStationClass, station, sx, sy);
    for (size_t i = 0; i < ctx.entries.size(); ++i) {
        ObservationRecord r;
        if (ctx.entries[i].faceStep != 0 || !work.ReadObservation(static_cast<int>(i), &r))
            continue;
        if (r.kind == kKindBacksight) {
            // The backsight's real coordinates count only when the station's are known too. A
            // station put at 0, 0 beside a real backsight would give its targets a false azimuth.
            double bx = 0, by = 0;
            const bool found =
                stationKnown && (PointXY(r.pointNo, &bx, &by) || KakWin_GetPntCrd(r.pointNo, &bx, &by) == 0);
            ctx.backsightX = found ? bx : sx + kBacksightStandIn;
            ctx.backsightY = found ? by : sy;
        }
        EnterObservation(ctx, station, r);
    }
    return true;
}

} // namespace olza::planeobs
