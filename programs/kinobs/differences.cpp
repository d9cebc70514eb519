/*
 * Computes how far one observation lies from another and words the result. Each position is
 * converted to plane and Earth-centred coordinates, rounded, and only then subtracted; the
 * Earth-centred difference is turned into north, east and up when a base record is given. Judge
 * and ComparisonLabel supply the verdict and the combo text for the same comparison.
 */
#include "programs/kinobs/differences.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::kinobs {

namespace {

using Triple = std::array<double, 3>;

double Rounded(double v, int method) {
    Calc_marrtn(3, method, &v);
    return v;
}

// Height is ellipsoidal as converted; with elevation set, the geoid height is taken off before
// rounding.
Triple Plane(const gnsscommon::GeoSetting& geo, const records::RtkObsRec& r, bool elevation, int method) {
    Triple p{};
    gc_GnssToPlane(geo.datum, geo.zone, r.latitude, r.longitude, r.height, &p[0], &p[1], &p[2]);
    if (elevation)
        p[2] -= r.geoid;
    return {Rounded(p[0], method), Rounded(p[1], method), Rounded(p[2], method)};
}

Triple Ecef(const gnsscommon::GeoSetting& geo, const records::RtkObsRec& r, int method) {
    Triple p{};
    gc_GnssToEcef(geo.datum, r.latitude, r.longitude, r.height, &p[0], &p[1], &p[2]);
    return {Rounded(p[0], method), Rounded(p[1], method), Rounded(p[2], method)};
}

} // namespace

Differences Compare(const gnsscommon::GeoSetting& geo, const records::RtkObsRec& a,
                    const records::RtkObsRec& b, const records::BaseStationRec* base, int zhyHoho) {
    Differences d;
    // An elevation only against an elevation: with one geoid height missing both stay ellipsoidal.
    const bool elevations = records::HasGeoid(a.geoid) && records::HasGeoid(b.geoid);
    // Rounding comes before subtracting, so the difference matches the rounded coordinates. To the
    // nearest millimetre, 10.0004 and 9.9996 both become 10.000 and differ by 0, not by 0.0008.
    const Triple pa = Plane(geo, a, elevations, zhyHoho), pb = Plane(geo, b, elevations, zhyHoho);
    d.dx = pa[0] - pb[0];
    d.dy = pa[1] - pb[1];
    d.dh = pa[2] - pb[2];
    const Triple ea = Ecef(geo, a, zhyHoho), eb = Ecef(geo, b, zhyHoho);
    d.ex = ea[0] - eb[0];
    d.ey = ea[1] - eb[1];
    d.ez = ea[2] - eb[2];
    if (base == nullptr)
        return d;
    double phi = 0, lambda = 0, h = 0;
    gnsscommon::ToDatumLatLon(geo, gnsscommon::PositionOf(*base), &phi, &lambda, &h);
    // The sines and cosines below need radians.
    Calc_degrad(&phi);
    Calc_degrad(&lambda);
    const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
    // Rotates the Earth-centred difference into the axes at the base. At latitude 0, longitude 0
    // this reduces to north = ez, east = ey, up = ex.
    Triple neu = {-sp * cl * d.ex - sp * sl * d.ey + cp * d.ez, -sl * d.ex + cl * d.ey,
                  cp * cl * d.ex + cp * sl * d.ey + sp * d.ez};
    // These use the fixed method 1, not the caller's zhyHoho.
    for (double& v : neu)
        v = Rounded(v, 1);
    d.neu = neu;
    return d;
}

std::u16string Judge(double d, int limitMm) {
    if (limitMm < 1)
        return {};
    // The sign is dropped and the value rounded before the test, and the limit itself still
    // passes: -0.012 m is 12 mm, "OK" at limit 12 and "NG" at 10.
    double mm = std::fabs(d) * 1000.0;
    Calc_marrtn(0, 1, &mm);
    return mm <= limitMm ? u"OK" : u"NG";
}

std::u16string ComparisonLabel(const records::RtkObsRec& r, bool quasi, std::array<int, 8>& counts) {
    static const char16_t* const kRemeasure[] = {u"再測1", u"再測2", u"再測3", u"再測4", u"再測5"};
    std::u16string label;
    int slot = -1;
    switch (r.kind) {
    case 0:
        label = quasi ? u"往路(%d)→" : u"観測";
        slot = 0;
        break;
    case 1:
        label = quasi ? u"←復路(%d)" : u"検測";
        slot = 1;
        break;
    case 2:
        if (r.remeasure < 1 || r.remeasure > 5)
            return {};
        label = std::u16string(kRemeasure[r.remeasure - 1]) + (quasi ? u"(%d)→" : u"");
        // Remeasurements 1..5 take slots 3..7, after 0, 1 and 2 for the other kinds, which fills
        // the eight counters exactly.
        slot = 2 + r.remeasure;
        break;
    case 3:
        label = quasi ? u"復路(%d)→" : u"点検";
        slot = 2;
        break;
    default:
        return {};
    }
    if (!quasi)
        return label;
    // The counter rises before use, so numbering starts at 1: the second record of kind 1 reads
    // "←復路(2)". Every quasi label holds one "%d" to replace.
    const std::string n = std::to_string(++counts[static_cast<size_t>(slot)]);
    const size_t at = label.find(u"%d");
    return label.replace(at, 2, std::u16string(n.begin(), n.end()));
}

} // namespace olza::kinobs
