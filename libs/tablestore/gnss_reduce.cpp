/*
 * Turns a GNSS position into map coordinates. read_geodetic_settings puts the datum, zone and
 * local transform into the shared state, and gnss_xyz works from there, so a changed setting
 * counts only after the settings are read again. gnss_xyz also leaves the source code of the
 * position in that state, where observed_record picks it up.
 */
#include "libs/tablestore/gnss_reduce.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include "platform/core/text.h"
#include <cmath>

#include <cwchar>

namespace olza::tablestore {
namespace {

double setting_number(const char16_t* name, int decimals) {
    WCHAR text[260]{};
    GetStrJkn(name, text);
    double v = _wtof(text);
    Calc_marrtn(static_cast<int16_t>(decimals), 1, &v);
    return v;
}

double round_mm(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

} // namespace

void read_geodetic_settings() {
    State& s = state();
    s.datum = GetIntJkn(u"SokuchiKei");
    s.zone = GetGpsJknZahyoKei();
    LocalTransform& t = s.local;
    switch (GetIntJkn(u"CnvLocalMode")) {
    case 0:
        t.mode = LocalMode::Off;
        return;
    case 1:
    case 2:
        // Starting from an empty transform keeps second-point values of an earlier similarity out
        // of a rotation.
        t = LocalTransform{};
        t.mode = LocalMode::Rotation;
        break;
    case 3:
        t = LocalTransform{};
        t.mode = LocalMode::Similarity;
        t.x2 = setting_number(u"CnvCoordX2", 3);
        t.y2 = setting_number(u"CnvCoordY2", 3);
        t.lx2 = setting_number(u"CnvLocalX2", 3);
        t.ly2 = setting_number(u"CnvLocalY2", 3);
        break;
    default:
        return;
    }
    t.x1 = setting_number(u"CnvCoordX1", 3);
    t.y1 = setting_number(u"CnvCoordY1", 3);
    t.lx1 = setting_number(u"CnvLocalX1", 3);
    t.ly1 = setting_number(u"CnvLocalY1", 3);
    t.theta = setting_number(u"CnvRotate", 4);
    // Converted in place: from here on theta is in radians, as std::cos and std::sin need it.
    Calc_dmsrad(&t.theta);
}

void apply_local_transform(const LocalTransform& t, double* x, double* y) {
    if (t.mode == LocalMode::Off)
        return;
    double k = 1.0;
    if (t.mode == LocalMode::Similarity) {
        const double plane = std::hypot(t.x2 - t.x1, t.y2 - t.y1);
        // Two plane points in one place give no scale, so k stays 1 instead of dividing by zero.
        // Points 100 apart in the plane and 100.02 locally give 1.0002.
        if (plane > 0)
            k = std::hypot(t.lx2 - t.lx1, t.ly2 - t.ly1) / plane;
    }
    // Both offsets are taken before *x is overwritten, since the new y needs the old x too. With a
    // quarter turn and k = 1, the offset (10, 0) becomes (0, 10).
    const double dx = *x - t.x1, dy = *y - t.y1;
    const double c = std::cos(t.theta), s = std::sin(t.theta);
    *x = t.lx1 + k * (c * dx - s * dy);
    *y = t.ly1 + k * (s * dx + c * dy);
}

int32_t gnss_source(int32_t solution, int32_t floatFlag) {
    switch (solution) {
    case 0:
        return floatFlag == 0 ? 11 : 13;
    case 1:
        return floatFlag == 0 ? 21 : 23;
    case 2:
        return 31;
    default:
        return 2;
    }
}

bool gnss_xyz(const records::GnssObservation& o, Xyz* out) {
    State& s = state();
    s.source = gnss_source(o.solution, o.floatFlag);
    Xyz r;
    if (gc_GnssToPlane(s.datum, s.zone, o.latitude, o.longitude, o.height, &r.x, &r.y, &r.z) != 0)
        return false;
    double a = 0, b = 0, c = 0;
    gc_GnssToDatum(s.datum, o.latitude, o.longitude, o.height, &a, &b, &c);
    gc_Elevation(a, b, c, &r.z);
    if (s.local.mode != LocalMode::Off) {
        apply_local_transform(s.local, &r.x, &r.y);
        // A local position has the code one above the plain one: 11 becomes 12, 23 becomes 24.
        ++s.source;
    }
    out->x = round_mm(r.x);
    out->y = round_mm(r.y);
    out->z = round_mm(r.z);
    return true;
}

} // namespace olza::tablestore
