/*
 * Derives the station from the set-up, the angles that turn the instrument to a point, coordinates
 * from a measurement, and their differences from the stored ones. ComputeStation must run before
 * ComputeTurnAngles and ComputeCoords, which both work from the m_station it leaves; MakeView
 * needs only the record and the stored point. Rounding goes through m_k, so changed settings take
 * effect after ReadSettings. Instrument conversions go through the replaceable functions in Calls.
 */
#include "programs/coordcheck/check_geometry.h"

#include "outside/mathkit/mathkit.h"

#include "libs/cogokit/cogokit.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include <cmath>

namespace olza::coordcheck {

namespace {

constexpr uint16_t kXY = 1;
// The flag goes with a point to the geometry library: kXY where the Z passed is a mere 0, kXYZ
// where heights count.
constexpr uint16_t kXYZ = 3;
constexpr double kSecondToRadian = 4.84813681109536e-06;

int Listed(int number) {
    // Zero and negative numbers count as not listed, without a search.
    return number > 0 ? JZaSearchNo(number) : -1;
}

// Without an instrument library bound the proxy answers -1: the reading is then taken as the
// zenith angle it is in the default vertical-zero convention.
int InstrumentZenith(int reading) {
    const int z = TSLINKXchgV0Dir(reading);
    return z == -1 ? reading : z;
}

} // namespace

InstrumentCalls& Calls() {
    // The caller gets a reference to the one static table, so a replaced function stays in force
    // until it is put back.
    static InstrumentCalls calls{InstrumentZenith, formkit::InstrumentHD, formkit::InstrumentVD};
    return calls;
}

// The level sight is sent through the conversion: 90 times 3600 is 324000 seconds. If it comes
// back unchanged the setting is 0, which is also the answer when no instrument library is bound.
int VerticalZeroSetting() {
    constexpr int kLevel = 324000; // zenith 90 degrees: 0 counted from the horizon
    return Calls().xchgV0Dir(kLevel) == kLevel ? 0 : 1;
}

int32_t NormaliseSixteenth(int64_t a) {
    // The remainder keeps the sign of a, so -1 stays -1 and becomes 20735999 by the addition
    // below. The 64-bit argument lets callers add or subtract azimuths without overflow.
    a %= kFullTurn16;
    if (a < 0)
        a += kFullTurn16;
    return static_cast<int32_t>(a);
}

int DmsToSeconds(double dms) {
    // The conversion works in place on the local copy: 45.3015 becomes 45 * 3600 + 30 * 60 + 15 =
    // 163815.
    Calc_dmssec(&dms);
    return static_cast<int>(dms);
}

int PointXYMissing(int number) {
    const int i = Listed(number);
    return i >= 0 && JZaHasXY(i) == 0 ? 0 : -1;
}

int PointZMissing(int number) {
    const int i = Listed(number);
    return i >= 0 && JZaHasZ(i) == 0 ? 0 : -1;
}

CheckGeometry& CheckGeometry::Get() {
    static CheckGeometry geometry;
    return geometry;
}

int CheckGeometry::ReadPointXYZ(int number, double* x, double* y, double* z) const {
    *x = *y = *z = 0;
    const int i = Listed(number);
    if (i < 0 || JZaHasXY(i) != 0 || JZaGetXY(i, x, y) != 0) {
        *x = *y = 0;
        return -1;
    }
    if (JZaHasZ(i) == 0 && JZaGetZ(i, z) == 0) {
        *x = m_k.Coord(*x);
        *y = m_k.Coord(*y);
        *z = m_k.Coord(*z);
    } else {
        *z = 0;
    }
    return 0;
}

int CheckGeometry::ReadPointXY(int number, double* x, double* y) const {
    *x = *y = 0;
    const int i = Listed(number);
    if (i < 0 || JZaHasXY(i) != 0 || JZaGetXY(i, x, y) != 0) {
        *x = *y = 0;
        return -1;
    }
    *x = m_k.Coord(*x);
    *y = m_k.Coord(*y);
    return 0;
}

int CheckGeometry::ComputeStation(const CheckSetupRecord& setup) {
    // Clearing first means that a missing point cannot leave the previous station in use. The
    // instrument height is set even then.
    m_station = CheckStation{};
    m_station.instrumentHeight = m_k.Height(setup.instrumentHeight);
    double x0 = 0, y0 = 0, z0 = 0, bx = 0, by = 0;
    if (ReadPointXYZ(setup.stationNo, &x0, &y0, &z0) != 0 || ReadPointXY(setup.backsightNo, &bx, &by) != 0)
        return -1;
    const NCogoPoint from{x0, y0, 0, kXY}, to{bx, by, 0, kXY};
    NCogoAngDist ad{};
    m_station.x0 = x0;
    m_station.y0 = y0;
    m_station.z0 = z0;
    // When no azimuth can be computed, the backsight direction is taken as 0 and the call still
    // succeeds.
    m_station.backsightAzimuth = NCogoCoordToAngDist(&from, &to, &ad) == 0 ? ad.azimuth : 0;
    return 0;
}

int CheckGeometry::ComputeTurnAngles(int number, double targetHeight, int* ha, int* zenith,
                                     double* distance) const {
    // The sight runs from the instrument axis to the target, so the instrument height is added
    // here and the target height to the point below. The outputs are written only on success. The
    // horizontal angle counts from the backsight: an azimuth of 100 against a backsight of 200
    // gives -100, normalised to 20735900, or 1295993 whole seconds.
    const NCogoPoint from{m_station.x0, m_station.y0, m_station.z0 + m_station.instrumentHeight, kXYZ};
    NCogoPoint to{0, 0, 0, kXYZ};
    if (ReadPointXYZ(number, &to.X, &to.Y, &to.Z) != 0)
        return -1;
    to.Z += m_k.Height(targetHeight);
    NCogoAngDist ad{};
    if (NCogoCoordToAngDist(&from, &to, &ad) != 0)
        return -1;
    *ha = NormaliseSixteenth(int64_t{ad.azimuth} - m_station.backsightAzimuth) / 16;
    *zenith = ad.zenith / 16;
    *distance = ad.slope_dist;
    return 0;
}

int CheckGeometry::ComputeCoords(double ha, double va, double sd, double targetHeight, double* x, double* y,
                                 double* z) const {
    *x = *y = *z = 0;
    const NCogoPoint from{m_station.x0, m_station.y0, m_station.z0 + m_station.instrumentHeight, kXYZ};
    const int h = DmsToSeconds(ha);
    // The vertical angle is brought to a zenith angle first, because the sines and the library's
    // zenith field below expect one.
    const int v = Calls().xchgV0Dir(DmsToSeconds(va));
    const double zr = v * kSecondToRadian;
    const double s1 = m_k.Trig(std::sin(zr)), s2 = m_k.Trig(std::sin(2 * zr)), c1 = m_k.Trig(std::cos(zr));
    NCogoAngDist ad{};
    ad.azimuth = NormaliseSixteenth(int64_t{m_station.backsightAzimuth} + int64_t{h} * 16);
    ad.zenith = v * 16;
    ad.slope_dist = sd;
    ad.horiz_dist = Calls().calcHD(sd, s1, s2);
    ad.height_diff = Calls().calcVD(sd, s1, c1);
    // The computed Z is that of the target, so its height comes off afterwards. With a station Z
    // of 10, an instrument height of 1.5 and a target height of 1.3, the point lies at 10.2 plus
    // the height difference.
    NCogoPoint out{};
    if (NCogoAngDistToCoord(&from, &ad, &out) != 0)
        return -1;
    *x = m_k.Coord(out.X);
    *y = m_k.Coord(out.Y);
    *z = m_k.Coord(out.Z - m_k.Height(targetHeight));
    return 0;
}

CheckPointView CheckGeometry::MakeView(const CheckPointRecord& record) const {
    CheckPointView v;
    v.record = record;
    // An unmeasured point is not looked up at all. In both cases the view leaves with reference
    // false and zero differences, which the lists show as empty cells.
    if (record.state != records::kCheckMeasured ||
        ReadPointXYZ(record.pointNo, &v.refX, &v.refY, &v.refZ) != 0) {
        v.refX = v.refY = v.refZ = 0;
        return v;
    }
    v.reference = true;
    v.dX = record.x - v.refX;
    v.dY = record.y - v.refY;
    v.dZ = record.z - v.refZ;
    v.diff3D = std::sqrt(v.dX * v.dX + v.dY * v.dY + v.dZ * v.dZ);
    return v;
}

} // namespace olza::coordcheck
