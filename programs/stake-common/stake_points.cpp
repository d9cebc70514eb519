/*
 * Turns point numbers into rounded coordinates, and set-ups into the angles and distances that aim
 * at a point. Values pass from the point store through a cache keyed by point number, are rounded
 * on the way out, and feed the azimuth calculations. Two caches are independent: StakeForgetPoints
 * clears the point values, while the station coordinates in the shared state change only through
 * StakeRefreshStation. After a point or the set-up changes, the matching one has to be renewed.
 */
#include "programs/stake-common/stake_points.h"

#include "programs/stake-common/stake_settings.h"
#include "programs/stake-common/stake_state.h"

#include "libs/cogokit/cogokit.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "programs/stake-common/stake_constants.h"

#include <cmath>
#include <unordered_map>

namespace olza::stake {
namespace {

// 90 * 3600 * 16 = 5184000; dividing by 16 gives 324000 arc-seconds.
constexpr int32_t kZenithLevel = 5184000; // 90 degrees in 1/16 arc-second

int Record(int number) {
    return number > 0 ? JZaSearchNo(number) : -1;
}

// The store reads a point's values from its files on every call; the screens ask for the same
// points over and over (the overlay, the figure, every target value). Kept as stored, unrounded,
// under the record they came from; StakeForgetPoints drops them after any change.
struct Cached {
    int record = -1;
    bool xy = false, z = false, named = false;
    double x = 0, y = 0, zv = 0;
    std::u16string name;
};

// The map's elements keep their address when others are added, so a pointer from Lookup stays
// valid until StakeForgetPoints clears the map.
std::unordered_map<int, Cached>& Cache() {
    static std::unordered_map<int, Cached> cache;
    return cache;
}

Cached* Lookup(int number) {
    const int r = Record(number);
    if (r < 0)
        return nullptr;
    auto it = Cache().find(number);
    // The record number is looked up on each call and compared, so an entry is not reused once its
    // point number leads to another record. Points that are not found are not cached.
    if (it != Cache().end() && it->second.record == r)
        return &it->second;
    Cached c;
    c.record = r;
    // The store's functions answer 0 for yes or success, hence the comparisons. A point without XY
    // is still cached, with xy false.
    c.xy = JZaHasXY(r) == 0 && JZaGetXY(r, &c.x, &c.y) == 0;
    c.z = JZaHasZ(r) == 0 && JZaGetZ(r, &c.zv) == 0;
    return &(Cache()[number] = c);
}

struct Aim {
    int ha = 0;
    int za = -1;
    double hd = 0, vd = kNoDist;
};

// The steps both value sets share; heights added (instrument, target) only for the target
// values.
int Compute(int number, bool addHeights, double targetHeight, Aim* out) {
    const StakeSetupRecord setup = StakeStateOf().setup;
    NCogoPoint s{}, b{}, p{};
    s.flags = b.flags = p.flags = 3;
    // Results for the instrument and backsight points are ignored: a missing one stands at zero
    // coordinates. Only a missing stake point makes the call fail.
    StakePointXYZ(setup.instrumentPoint, &s.X, &s.Y, &s.Z);
    StakePointXYZ(setup.backsightPoint, &b.X, &b.Y, &b.Z);
    if (StakePointXYZ(number, &p.X, &p.Y, &p.Z) != 0)
        return -1;
    const bool threeD = StakeIs3D();
    if (threeD && addHeights) {
        // Raising both ends makes the line run from the instrument to the target instead of
        // between the ground points. In 2D neither is raised, and zenith and height difference are
        // replaced by their "none" values below.
        s.Z += StakeRoundHeight(setup.instrumentHeight);
        p.Z += StakeRoundHeight(targetHeight);
    }
    NCogoAngDist ab{}, ap{};
    // When no direction comes back for the backsight, azimuth 0 becomes the reference.
    if (NCogoCoordToAngDist(&s, &b, &ab) != 0)
        ab = NCogoAngDist{0, kZenithLevel, 0, 0, 0};
    // Taking over the backsight's azimuth makes the horizontal angle 0 here, together with a level
    // zenith and zero distance.
    if (NCogoCoordToAngDist(&s, &p, &ap) != 0)
        ap = NCogoAngDist{ab.azimuth, kZenithLevel, 0, 0, 0};
    const int step = TSLINKGetCnfMode(11);
    // Azimuths are in 1/16 arc-second. Backsight at 5184000 and point at 7776000 differ by
    // 2592000, which is 162000 arc-seconds or 45 degrees.
    out->ha = TSLINKRoundAngle((ap.azimuth - ab.azimuth) / 16, step);
    out->hd = StakeRoundDist(ap.horiz_dist);
    if (threeD) {
        out->za = TSLINKRoundAngle(ap.zenith / 16, step);
        out->vd = StakeRoundHeight(ap.height_diff);
    } else {
        out->za = -1;
        out->vd = kNoDist;
    }
    return 0;
}

} // namespace

void StakeForgetPoints() {
    Cache().clear();
}

int StakePointName(int number, char16_t* out) {
    out[0] = 0;
    Cached* c = Lookup(number);
    if (c == nullptr)
        return -1;
    // The name is read only when first asked for, so callers that need just coordinates never
    // cause that read.
    if (!c->named) {
        char16_t name[260] = {};
        JZaGetName(c->record, name);
        c->name = name;
        c->named = true;
    }
    // copy() adds no terminator, so it is written separately. The length is not checked: out must
    // hold the whole name plus one character.
    c->name.copy(out, c->name.size());
    out[c->name.size()] = 0;
    return 0;
}

std::u16string StakePointNameText(int number) {
    char16_t name[260] = {};
    StakePointName(number, name);
    return name;
}

// Asks the store directly, bypassing the cached values.
int StakeHasXY(int number) {
    const int r = Record(number);
    return r >= 0 && JZaHasXY(r) == 0 ? 0 : -1;
}

int StakeHasZ(int number) {
    const int r = Record(number);
    return r >= 0 && JZaHasZ(r) == 0 ? 0 : -1;
}

int StakePointXY(int number, double* x, double* y) {
    *x = *y = 0;
    const Cached* c = Lookup(number);
    if (c == nullptr || !c->xy)
        return -1;
    *x = c->x;
    *y = c->y;
    // The cache holds unrounded values and rounding happens on each call, so a changed rounding
    // rule takes effect without clearing the cache.
    StakeRoundCoord(x, y);
    return 0;
}

int StakePointXYZ(int number, double* x, double* y, double* z) {
    *z = 0;
    if (StakePointXY(number, x, y) != 0)
        return -1;
    // Needs no null test because the XY call above has just found this point. A point without Z
    // also returns 0 with height 0; StakeHasZ tells that from a stored zero.
    const Cached* c = Lookup(number);
    if (c->z) {
        *z = c->zv;
        StakeRoundCoord(z, nullptr);
    }
    return 0;
}

int StakePointNameXY(int number, char16_t* name, double* x, double* y) {
    StakePointName(number, name);
    return StakePointXY(number, x, y);
}

double StakePlaneDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double StakeRoundHeight(double v) {
    const StakeDisplay& d = StakeStateOf().display;
    Calc_marrtn(static_cast<int16_t>(d.higKeta), d.higHoho, &v);
    return v;
}

double StakeRoundDist(double v) {
    const StakeDisplay& d = StakeStateOf().display;
    Calc_marrtn(static_cast<int16_t>(d.disKeta), d.disHoho, &v);
    return v;
}

double StakeRoundSlope(double v) {
    const StakeDisplay& d = StakeStateOf().display;
    return Calc_marrtnS(static_cast<int16_t>(d.sinKeta), d.sinHoho, v);
}

void StakeRoundCoord(double* x, double* y, double* z) {
    const StakeDisplay& d = StakeStateOf().display;
    // Null pointers are skipped, which lets StakePointXYZ round a lone Z by passing it as the
    // first argument.
    for (double* v : {x, y, z})
        if (v != nullptr)
            Calc_marrtnA(d.zhyCmp, static_cast<int16_t>(d.zhyKeta), d.zhyHoho, v);
}

// There is no separate 2D flag: an instrument height at or above kStakeNoValue means the set-up
// has none.
bool StakeIs3D() {
    return StakeStateOf().setup.instrumentHeight < records::kStakeNoValue;
}

bool StakeHasRange() {
    return StakeStateOf().setup.radius < records::kStakeNoValue;
}

void StakeRefreshStation() {
    StakeState& s = StakeStateOf();
    double* c = s.station;
    // Elements 0 to 2 hold the instrument point and 3 to 5 the backsight, already rounded. The aim
    // calculations do not use this copy; they read the points themselves.
    StakePointXYZ(s.setup.instrumentPoint, &c[0], &c[1], &c[2]);
    StakePointXYZ(s.setup.backsightPoint, &c[3], &c[4], &c[5]);
}

void StakeGetStation(double* ix, double* iy, double* bx, double* by) {
    const double* c = StakeStateOf().station;
    *ix = c[0];
    *iy = c[1];
    *bx = c[3];
    *by = c[4];
}

void StakeGetStation(double* ix, double* iy, double* iz, double* bx, double* by, double* bz) {
    StakeGetStation(ix, iy, bx, by);
    *iz = StakeStateOf().station[2];
    *bz = StakeStateOf().station[5];
}

int StakeTargetValues(int number, double targetHeight, int* ha, int* za, double* hd, double* vd) {
    // Results go to a local first, so the caller's variables stay unchanged on failure.
    Aim a;
    if (Compute(number, true, targetHeight, &a) != 0)
        return -1;
    *ha = a.ha;
    *za = a.za;
    *hd = a.hd;
    *vd = a.vd;
    return 0;
}

int StakeTargetValuesFs(int number, int* ha, int* za, double* hd, double* vd) {
    return StakeTargetValues(number, StakeLoadFs(), ha, za, hd, vd);
}

// Takes its station and backsight as arguments, independent of the current set-up, and leaves Z
// out of the points altogether.
int StakePlanTargetValues(int from, int backsight, int number, int* ha, double* hd) {
    NCogoPoint s{}, b{}, p{};
    s.flags = b.flags = p.flags = 1;
    StakePointXY(from, &s.X, &s.Y);
    StakePointXY(backsight, &b.X, &b.Y);
    if (StakePointXY(number, &p.X, &p.Y) != 0)
        return -1;
    NCogoAngDist ab{}, ap{};
    if (NCogoCoordToAngDist(&s, &b, &ab) != 0)
        ab = NCogoAngDist{0, kZenithLevel, 0, 0, 0};
    if (NCogoCoordToAngDist(&s, &p, &ap) != 0)
        ap = NCogoAngDist{ab.azimuth, kZenithLevel, 0, 0, 0};
    *ha = TSLINKRoundAngle((ap.azimuth - ab.azimuth) / 16, TSLINKGetCnfMode(11));
    *hd = StakeRoundDist(ap.horiz_dist);
    return 0;
}

int StakeGroundValues(int number, int* ha, double* hd, double* vd) {
    Aim a;
    // The target height of 0 has no effect, since addHeights is false and neither end is raised.
    if (Compute(number, false, 0, &a) != 0)
        return -1;
    *ha = a.ha;
    *hd = a.hd;
    *vd = a.vd;
    return 0;
}

} // namespace olza::stake
