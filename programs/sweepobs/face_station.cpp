/*
 * Derives the station values from the point numbers in the set-up and looks up listed points for
 * display or calculation. ComputeStation fills in zeros for what is absent, while
 * LoadStationForCalc reports it as a code and leaves the coordinates alone. Both round the
 * coordinates before deriving the backsight azimuth from them.
 */
#include "programs/sweepobs/face_geometry.h"

#include "outside/mathkit/mathkit.h"

#include "libs/formkit/point_lookup.h"

namespace olza::sweepobs {

namespace {

std::u16string TrimRight(const WCHAR* text) {
    // Built from a pointer, the string ends at the first null character, so the buffer must be
    // terminated.
    std::u16string s(text);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\0'))
        s.pop_back();
    return s;
}

// X, Y and (when present) Z of a listed point with XY; false otherwise, all 0.
bool ListedXyz(int number, double* x, double* y, double* z, bool* hasZ) {
    *x = *y = *z = 0;
    *hasZ = false;
    // Numbers of 0 or less mean no point and are not searched for. The JZa calls below answer 0
    // for yes or success.
    const int i = number > 0 ? JZaSearchNo(number) : -1;
    if (i < 0 || JZaHasXY(i) != 0 || JZaGetXY(i, x, y) != 0) {
        *x = *y = 0;
        return false;
    }
    *hasZ = JZaHasZ(i) == 0 && JZaGetZ(i, z) == 0;
    if (!*hasZ)
        *z = 0;
    return true;
}

void BacksightAzimuth(FaceWork& work, double bx, double by) {
    const formkit::RoundingSettings& k = work.rounding;
    double dist = 0, az = 0;
    // Reads the station's X and Y from the work, so they must be set before this is called. The
    // distance is not used.
    Calc_larecsub(work.station.xs, work.station.ys, k.Coord(bx), k.Coord(by), &dist, &az);
    work.station.azB = k.Angle(az);
}

} // namespace

std::u16string ListName(int number) {
    return formkit::PointListName(number);
}

void ComputeStation(FaceWork& work) {
    const formkit::RoundingSettings& k = work.rounding;
    const FaceSetupRecord& s = work.setup();
    work.station = {};
    work.station.ih = k.Height(s.instrumentHeight);
    // An assumed station keeps the zeros just set for its coordinates and azimuth; only the
    // instrument height counts.
    if (s.assumed != 0)
        return;
    double x = 0, y = 0, z = 0;
    bool hasZ = false;
    ListedXyz(s.stationNo, &x, &y, &z, &hasZ);
    work.station.xs = k.Coord(x);
    work.station.ys = k.Coord(y);
    work.station.zs = k.Coord(z);
    double bx = 0, by = 0;
    ListedXyz(s.backsightNo, &bx, &by, &z, &hasZ);
    BacksightAzimuth(work, bx, by);
}

int LoadStationForCalc(FaceWork& work) {
    const formkit::RoundingSettings& k = work.rounding;
    const FaceSetupRecord& s = work.setup();
    work.station.ih = k.Height(s.instrumentHeight);
    double x = 0, y = 0, z = 0, bx = 0, by = 0, unused = 0;
    bool hasZ = false;
    int code = 1;
    // The units tell of the station, 1 for no XY and 2 for no Z, and the tens of the backsight. A
    // station without Z and a missing backsight give 12.
    if (ListedXyz(s.stationNo, &x, &y, &z, &hasZ))
        code = hasZ ? 0 : 2;
    if (!ListedXyz(s.backsightNo, &bx, &by, &unused, &hasZ))
        code += 10;
    // The coordinates and azimuth change only when both points are complete; the instrument height
    // has been updated already.
    if (code != 0)
        return code;
    work.station.xs = k.Coord(x);
    work.station.ys = k.Coord(y);
    work.station.zs = k.Coord(z);
    BacksightAzimuth(work, bx, by);
    return 0;
}

PointXyz LookupPointXyz(const FaceStation& work, int number) {
    PointXyz r;
    const int i = number > 0 ? JZaSearchNo(number) : -1;
    if (i < 0)
        return r;
    // The name is read first, so a point without coordinates still returns it.
    WCHAR name[64] = {};
    if (JZaGetName(i, name) == 0)
        r.name = TrimRight(name);
    if (JZaHasXY(i) != 0 || JZaGetXY(i, &r.x, &r.y) != 0) {
        r.x = r.y = 0;
        r.result = 1;
        return r;
    }
    // With only Z missing, X and Y are returned as listed, not rounded.
    if (JZaHasZ(i) != 0 || JZaGetZ(i, &r.z) != 0) {
        r.z = 0;
        r.result = 2;
        return r;
    }
    const Xyz rounded = RoundXyz(work, {r.x, r.y, r.z});
    r.x = rounded.x;
    r.y = rounded.y;
    r.z = rounded.z;
    r.result = 0;
    return r;
}

} // namespace olza::sweepobs
