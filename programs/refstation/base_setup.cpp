/*
 * Computes what is needed to send a base position to the receiver and registers a finished base.
 * The distance compares the set position with the receiver's own; registration writes the base
 * record first, then its point.
 */
#include "programs/refstation/base_setup.h"

#include "programs/refstation/base_store.h"

#include "programs/gnss-common/message_box.h"
#include "programs/gnss-common/point_helpers.h"

#include <cmath>

namespace olza::refstation {

BaseSend DistanceToReceiver(const gnsscommon::GeoSetting& g, const gnsscommon::Position& set, double rxLat,
                            double rxLon, double rxH) {
    BaseSend s;
    gnsscommon::ToGnssLatLon(g, set, &s.lat, &s.lon, &s.h);
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    gnsscommon::ToEcef(g, set, &x1, &y1, &z1);
    gnsscommon::ToEcef(g, {records::kPosGnss, rxLat, rxLon, rxH, records::kNoGeoid}, &x2, &y2, &z2);
    // The straight line through space, height difference included: differences of 3, 4 and 0 give
    // 5.
    s.distance = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
    return s;
}

int RegisterBase(HWND owner, const records::BaseStationRec& rec, const std::u16string& pointName,
                 const gnsscommon::GeoSetting& g) {
    // If the base is not written, its point is left alone too.
    if (WriteNewBase(rec, pointName) == 0)
        return 0;
    double x = 0, y = 0, elev = 0;
    // The record's position may be of another kind, but the list takes plane coordinates and
    // elevation.
    gnsscommon::ToPlaneCoord(g, gnsscommon::PositionOf(rec), &x, &y, &elev);
    // The base stays registered; a point the list did not take is said.
    gnsscommon::TellPointNotStored(owner, rec.number,
                                   gnsscommon::PutPointXYZ(rec.number, pointName, x, y, elev));
    return 1;
}

} // namespace olza::refstation
