/*
 * Walks the work record as a small state machine in which a Step call handles one base station or
 * one observation. m_inBase says which comes next: NextBase loads a base's observations,
 * NextObservation goes through them and then moves on to the next base. The loaded list belongs to
 * the work record, so nothing else may load observations while the walk is inside a base.
 */
#include "programs/kinobs/recalculation.h"

#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/point_helpers.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

namespace olza::kinobs {

namespace {

// An observation that is not the first of an initialisation-check pair, or any record that was
// also put into the coordinate list.
bool Recalculated(const records::RtkObsRec& r) {
    // With kind 0, checkStage 1 passes only through secondOfPair 1 or inPointList 1; another kind
    // needs inPointList 1.
    return (r.kind == 0 && (r.checkStage == 0 || r.secondOfPair == 1)) || r.inPointList == 1;
}

} // namespace

Recalculation::Recalculation(RoverWork& work, const gnsscommon::GeoSetting& geo, int rounding)
    : m_work(work), m_geo(geo), m_rounding(rounding) {}

RecalcStep Recalculation::Step() {
    return m_inBase ? NextObservation() : NextBase();
}

RecalcStep Recalculation::NextBase() {
    // The default step is kDone and the index stays put, so further calls give kDone again.
    if (m_base >= m_work.BaseUseCount())
        return {};
    records::BaseUseRec use;
    if (m_work.GetBaseUse(m_base, &use) != 0) {
        ++m_skipped;
        ++m_base;
        return RecalcStep(RecalcStep::kSkipped);
    }
    RecalcStep s(RecalcStep::kBase, use.number);
    gnsscommon::GetPointName(use.number, &s.name);
    m_work.LoadObservations(use.number);
    m_observation = 0;
    m_inBase = true;
    return s;
}

RecalcStep Recalculation::NextObservation() {
    if (m_observation >= m_work.ObservationCount()) {
        m_inBase = false;
        ++m_base;
        return Step();
    }
    records::RtkObsRec r;
    // The index moves on before the result is known, so an unreadable record is not tried again.
    if (m_work.GetObservation(m_observation++, &r) != 0) {
        ++m_skipped;
        return RecalcStep(RecalcStep::kSkipped);
    }
    RecalcStep s(RecalcStep::kObservation, r.point);
    gnsscommon::GetPointName(r.point, &s.name);
    if (!Recalculated(r))
        return s;
    double x = 0, y = 0, h = 0;
    gc_GnssToPlane(m_geo.datum, m_geo.zone, r.latitude, r.longitude, r.height, &x, &y, &h);
    // Taking the geoid height off turns ellipsoidal height into elevation: 50.000 less 37.500
    // gives 12.500.
    if (records::HasGeoid(r.geoid))
        h -= r.geoid;
    // Rounded before the write, so the step reports the same values that were sent to the list.
    for (double* v : {&x, &y, &h})
        Calc_marrtn(3, m_rounding, v);
    if (gnsscommon::PutPointXYZ(r.point, s.name, x, y, h) != 0) {
        ++m_skipped;
        return RecalcStep(RecalcStep::kSkipped, r.point, s.name);
    }
    s.x = x;
    s.y = y;
    s.elevation = h;
    return s;
}

} // namespace olza::kinobs
