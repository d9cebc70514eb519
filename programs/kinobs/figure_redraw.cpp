/*
 * Rebuilds the confirmation figure from the stored work record. The figure is cleared, a line
 * style is made and selected, and the base point is entered if its record can be read. Then come
 * either the outbound baselines or the registered observations, and a single draw call ends the
 * pass. Points are entered under their point numbers, and lines refer to them by those numbers.
 */
#include "programs/kinobs/figure_redraw.h"

#include "programs/kinobs/baseline_check.h"
#include "programs/kinobs/confirm_diagram.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/point_helpers.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/resultwin/resultwin.h"

namespace olza::kinobs {

namespace {

constexpr int kBaseKind = 10;
constexpr int kObservedKind = 2;
constexpr int kDefaultLine = 101;

// Converts with the current datum and zone; the figure is flat, so the converted height is not
// used.
void Enter(int32_t number, double lat, double lon, double h) {
    const gnsscommon::GeoSetting geo = Settings().Geo();
    double x = 0, y = 0, z = 0;
    gc_GnssToPlane(geo.datum, geo.zone, lat, lon, h, &x, &y, &z);
    std::u16string name;
    gnsscommon::GetPointName(number, &name);
    KakWin_EntPnt(number, number, name.c_str(), x, y);
}

// A record counts as registered when it is an observation (not the first of an initialisation
// check) or was also put into the coordinate list.
bool Registered(const records::RtkObsRec& r) {
    // Being in the point list is enough for a record of any kind; otherwise it must be kind 0 and
    // pass ShownOnInspection.
    return (r.kind == 0 && ShownOnInspection(r)) || r.inPointList == 1;
}

} // namespace

void RedrawRegistered(bool indirect) {
    RoverWork& w = Work();
    KakWin_DrwClr();
    int16_t line = 0;
    KakWin_AddLinHan(kDefaultLine, 0, 0, 0, 1, 0x00FF00, &line);
    KakWin_SelLinHan(line);
    if (records::BaseStationRec base; w.ReadBase(w.job.chosenBase, &base) == 0) {
        double x = 0, y = 0, elev = 0;
        gnsscommon::ToPlaneCoord(Settings().Geo(), gnsscommon::PositionOf(base), &x, &y, &elev);
        std::u16string name;
        gnsscommon::GetPointName(base.number, &name);
        // The selected point handle applies to the entries that follow, so it is set before the
        // base point and changed before the observed ones.
        KakWin_SelPntHan(kBaseKind);
        KakWin_EntPnt(base.number, base.number, name.c_str(), x, y);
    }
    KakWin_SelPntHan(kObservedKind);
    if (indirect) {
        for (int i = 0; i < w.Lines().OutboundCount(); ++i) {
            Baseline b;
            bool found = false;
            if (w.Lines().Get(0, 0, i, &b, &found) != 0 || !found)
                continue;
            // Both ends are entered before the line that names them. A point shared by several
            // baselines is entered again each time under the same number.
            Enter(b.start.point, b.start.latitude, b.start.longitude, b.start.height);
            Enter(b.end.point, b.end.latitude, b.end.longitude, b.end.height);
            KakWin_EntLin(b.start.point, b.end.point);
        }
    } else {
        // Carries the open line from one record to the next, so the records must be taken in
        // stored order. Skipped records never reach it and neither open nor close a line.
        AttributeLine lines;
        for (int i = 0; i < w.ObservationCount(); ++i) {
            records::RtkObsRec r;
            if (w.GetObservation(i, &r) != 0 || !Registered(r))
                continue;
            Enter(r.point, r.latitude, r.longitude, r.height);
            // 9999 is excluded because it leaves the line as it is, whatever its figure kind.
            const bool starts =
                r.attribute >= 1 && r.attribute != 9999 && gnsscommon::IsFigureKind13(r.attribute) != 0;
            // A result of 0 means the point is joined to nothing; otherwise the line runs from the
            // returned point to this one, which was entered just above.
            if (const int32_t from = lines.Add(r.point, r.attribute, starts); from != 0)
                KakWin_EntLin(from, r.point);
        }
    }
    KakWin_SelLinHan(line);
    KakWin_Drw(0);
}

} // namespace olza::kinobs
