/*
 * Converts between a position and the values on the coordinate pages, applying the geoid height
 * where one kind of height becomes the other: ellipsoidal height is elevation plus geoid height.
 * FillFrom produces the values of both pages at once, and the two read functions turn one page
 * back into a position or stop at the first bad entry with its message and focus. kNoGeoid stands
 * for a missing geoid height, so HasGeoid has to be asked before calculating with one.
 */
#include "programs/refstation/coordinate_entry.h"

#include "outside/gnsscalc/gnsscalc.h"

namespace olza::refstation {

using gnsscommon::Position;
using records::HasGeoid;

double LibraryGeoid(double lat, double lon) {
    double n = records::kNoGeoid;
    // A failure of the library becomes kNoGeoid, so callers need no separate error check.
    if (gc_GeoidHeight(lat, lon, 0, nullptr, &n) != 0)
        return records::kNoGeoid;
    return n;
}

// Returns a reference, so assigning to PageGeoid() replaces the function for all later calls until
// it is set back.
GeoidFunction& PageGeoid() {
    static GeoidFunction geoid = LibraryGeoid;
    return geoid;
}

PageValues FillFrom(const gnsscommon::GeoSetting& g, const Position& p, GeoidFunction geoid) {
    // The position's own geoid height is dropped before converting, so that the one looked up
    // below is not applied on top of it.
    Position bare = p;
    bare.geoid = records::kNoGeoid;
    PageValues v;
    gnsscommon::ToPlaneCoord(g, bare, &v.x, &v.y, &v.elev);
    double lat = 0, lon = 0, h = 0;
    gnsscommon::ToDatumLatLon(g, bare, &lat, &lon, &h);
    v.geoid = geoid(lat, lon);
    // Without a geoid height there is nothing to reduce by: the heights stay as they are.
    const double n = HasGeoid(v.geoid) ? v.geoid : 0.0;
    // A plane position already holds an elevation. For the other kinds, a converted height of 80
    // with a geoid height of 37 becomes 43.
    if (p.kind != records::kPosPlane)
        v.elev -= n;
    v.lat = gnsscommon::SplitDms(lat);
    v.lon = gnsscommon::SplitDms(lon);
    // The reverse for a plane position: elevation 43 plus geoid height 37 gives 80.
    v.ellipsoidal = p.kind == records::kPosPlane ? p.c + n : h;
    return v;
}

double HeightShown(const PageValues& v, HeightKind kind) {
    if (kind == HeightKind::Elevation && HasGeoid(v.geoid))
        return v.ellipsoidal - v.geoid;
    return v.ellipsoidal;
}

EntryRead ReadPlanePage(const PlaneFields& f, const gnsscommon::GeoSetting& g, bool geoidOn,
                        GeoidFunction geoid) {
    if (!f.x)
        return {false, 0, u"Ｘ座標を入力してください。", {}};
    if (!f.y)
        return {false, 1, u"Ｙ座標を入力してください。", {}};
    if (!f.elev)
        return {false, 2, u"標高を入力してください。", {}};
    Position p{records::kPosPlane, *f.x, *f.y, *f.elev, records::kNoGeoid};
    // The typed elevation stays as it is; the geoid height is only recorded beside it. The
    // conversion comes first because the lookup needs latitude and longitude.
    if (geoidOn) {
        double lat = 0, lon = 0, h = 0;
        gnsscommon::ToDatumLatLon(g, p, &lat, &lon, &h);
        p.geoid = geoid(lat, lon);
    }
    return {true, 0, nullptr, p};
}

EntryRead ReadLatLonPage(const LatLonPageFields& f, HeightKind kind, bool geoidOn, GeoidFunction geoid) {
    const gnsscommon::LatLonRead angles = gnsscommon::ReadLatLon(f.angles);
    if (!angles.ok)
        return {false, angles.focus, angles.message, {}};
    if (!f.height)
        return {false,
                kHeightField,
                kind == HeightKind::Ellipsoidal ? u"楕円体高を入力してください。"
                                                : u"標高を入力してください。",
                {}};
    Position p{records::kPosDatum, angles.lat, angles.lon, *f.height, records::kNoGeoid};
    // A typed elevation is stored as an ellipsoidal height: 43 with a geoid height of 37 becomes
    // 80, and the 37 is kept so it can be undone. Where there is no geoid height, the number is
    // stored as typed. An ellipsoidal entry is not changed, and gets a geoid height only when the
    // correction is on.
    if (kind == HeightKind::Elevation) {
        p.geoid = geoid(angles.lat, angles.lon);
        if (HasGeoid(p.geoid))
            p.c += p.geoid;
    } else if (geoidOn) {
        p.geoid = geoid(angles.lat, angles.lon);
    }
    return {true, 0, nullptr, p};
}

} // namespace olza::refstation
