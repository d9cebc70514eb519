// Station set up on a known line: the second point is placed on the line at the measured
// distance from the first, then the two sightings go through the least-squares set-up.

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace {

// The sighted target in the instrument frame (zero direction of the circle along +X).
NCogoPoint local_position(const NSTNObs& o) {
    int64_t h = o.horiz_angle;
    if (o.zenith < 0 || o.zenith >= NCOGO_HALF_CIRCLE)
        h = normalize(h - kHalf);
    double r = unit_to_rad(h);
    return NCogoPoint{o.horiz_dist * std::cos(r), o.horiz_dist * std::sin(r), o.height_diff, NCOGO_XYZ};
}

} // namespace

int32_t NSTNKnownLine(const NSTNObs* a, const NSTNObs* b, int32_t azimuth, NSTNResult* station,
                      NSTNResidual* residuals) {
    const NSTNObs A = *a;
    const NSTNObs B = *b;
    const NCogoPoint la = local_position(A);
    const NCogoPoint lb = local_position(B);
    NRDMResult line{};
    int32_t r = NRDMCalcByCoord(&la, &lb, &line);
    if (r != NCOGO_OK)
        return r;
    const bool fromPoints = azimuth == NSTN_AZIMUTH_FROM_POINTS;
    int64_t az = azimuth;
    if (fromPoints) {
        NCogoAngDist known{};
        r = NCogoCoordToAngDist(&A.point, &B.point, &known);
        if (r != NCOGO_OK)
            return r;
        az = known.azimuth;
    }
    NSTNObs pair[2] = {A, B};
    double t = unit_to_rad(az);
    pair[1].point.X = A.point.X + line.horiz_dist * std::cos(t);
    pair[1].point.Y = A.point.Y + line.horiz_dist * std::sin(t);
    NSTNResult res{};
    NSTNResidual resid[2]{};
    r = NSTNMultiResect(2, pair, &res, resid);
    if (r != NCOGO_OK)
        return r;
    // The station height comes from the first sighting alone; without a height there the
    // station carries the library's own "no height" (Z 0, flags 1).
    if (has_z(A.point)) {
        res.station.Z = A.point.Z - A.height_diff + A.height_offset;
        res.station.flags = NCOGO_XYZ;
    } else {
        res.station.Z = 0.0;
        res.station.flags = NCOGO_XY;
    }
    *station = res;
    residuals[0] = resid[0];
    residuals[1] = resid[1];
    if (fromPoints) {
        // Misclosures of the line: measured against the known points.
        NRDMResult known{};
        r = NRDMCalcByCoord(&A.point, &B.point, &known);
        if (r != NCOGO_OK)
            return r;
        residuals[0].distance = line.horiz_dist - known.horiz_dist;
        station->height_spread = line.height_diff - known.height_diff;
    }
    return NCOGO_OK;
}
