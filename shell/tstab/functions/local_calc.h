#pragma once
// The calculations of the measurements in the instrument's own frame (the instrument at the
// origin, X = HD cos HA, Y = HD sin HA, Z = VD): the coordinate transform onto a local axis,
// the missing line between two sighted points, and the remote height above a base or on a plane.

#include "shell/tstab/functions/fn_reductions.h"

#include "libs/cogokit/cogo_records.h"

namespace olza::tstab {

// The local axis of the coordinate transform: its origin and the direction of +X.
struct XfmAxis {
    NCogoPoint origin;
    double sin_theta;
    double cos_theta;
};
// PX along the axis, PY to its right, PZ above the origin, each plus the origin's values.
struct XfmPoint {
    double px;
    double py;
    double pz;
};
// 0 and the axis from origin towards plusX; -1 when the two share a plan position.
int XfmSetAxis(const NCogoPoint& origin, const NCogoPoint& plusX, XfmAxis* axis);
XfmPoint XfmTransform(const XfmAxis& axis, const NCogoPoint& p, double x0, double y0, double z0);

struct MlmLine {
    double sd;
    double hd;
    double vd;
    double grade;
};
// From a to b; the slope distance from the already rounded HD and VD.
MlmLine MlmCalcLine(const NCogoPoint& a, const NCogoPoint& b, const FnReductions& red);

inline constexpr double kRemNoResult = 1.0e9;
// The base of the remote height: a sighting (HA, VA in 1/16", SD) of the reflector below the
// point, or the vertical plane through two points. True when the geometry library took it.
bool RemSetBaseSighting(const NCogoAngDist& base);
bool RemSetBasePlane(const NCogoPoint& p0, const NCogoPoint& p1);
// PZ and PX of the sighting (HA, VA in arc-seconds); both kRemNoResult when it has none.
void RemCalc(bool plane, int ha, int va, double originHeight, const FnReductions& red, double* pz,
             double* px);

} // namespace olza::tstab

namespace olza::tstab {

// The missing-line chain: radial keeps the first point as the start of every line, continuous
// starts each line at the end of the one before.
class MlmChain {
public:
    explicit MlmChain(bool radial) : m_radial(radial) {}
    // False for the first point; afterwards true with the line to p.
    bool Take(const NCogoPoint& p, const FnReductions& red, MlmLine* line);

private:
    bool m_radial;
    bool m_started = false;
    NCogoPoint m_start{};
};

} // namespace olza::tstab
