/*
 * Computes the station from the stored sightings of known points. Each observation is checked,
 * matched with its point, rounded by the user's settings and turned into the 1/16-second integers
 * that NSTNMultiResect takes; the result is then range-checked, rounded and cleared of estimates
 * that have no basis. The reductions that belong to the instrument go through a replaceable set of
 * calls, and the point lookup is passed in, so the computation can run without either.
 */
#include "programs/stationcalc/resection.h"

#include "outside/mathkit/mathkit.h"

#include "libs/formkit/survey_rounding.h"
#include "libs/formkit/vertical_zero.h"
#include "libs/tslink/tslink.h"
#include "platform/core/format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace olza::stationcalc {

namespace {

constexpr double kLow = -9999999.9999;
constexpr double kHigh = 99999999.9999;
constexpr double kSigmaLimit = 999.999;
constexpr const char16_t* kComputationError = u"計算エラーが発生しました。\n座標を算出できません。";
// Half a turn is 180 * 3600 * 16 = 10368000 sixteenths of a second.
constexpr double kRadPerSixteenth = 3.14159265358979323846 / (180.0 * 3600.0 * 16.0);

// Whole arc-seconds of a stored angle; false for one no instrument gives (a damaged or
// foreign block), which would not fit the resection's 1/16-second integers.
bool WholeSeconds(double dms, int32_t* seconds) {
    // Written as a negated comparison so that NaN is refused too. At the limit, 720 degrees give
    // 2592000 seconds, and 41472000 after the multiplication by 16, which still fits 32 bits.
    if (!(std::fabs(dms) <= 720.0))
        return false;
    Calc_dmssec(&dms);
    *seconds = static_cast<int32_t>(dms);
    return true;
}

} // namespace

std::u16string KnownPointName(int number) {
    const int i = JZaSearchNo(number);
    WCHAR name[64] = {};
    if (i < 0 || JZaGetName(i, name) != 0)
        return {};
    std::u16string s = name;
    // For a name of spaces alone the search gives npos, and adding 1 wraps to 0, so the whole
    // string is erased.
    s.erase(s.find_last_not_of(u' ') + 1);
    return s;
}

// Flags of 0 tell the caller that the point cannot be used; 1 means XY and 3 means XY with Z. A
// point chosen for elevation but lacking a Z is refused as a whole, not reduced to XY.
NCogoPoint ListedKnownPoint(const KnownPointObservation& o) {
    NCogoPoint p{};
    const int i = JZaSearchNo(o.pointNo);
    double x = 0, y = 0, z = 0;
    if (i < 0 || JZaHasXY(i) != 0 || JZaGetXY(i, &x, &y) != 0)
        return p;
    if (o.elevationPoint != 0 && (JZaHasZ(i) != 0 || JZaGetZ(i, &z) != 0))
        return p;
    p.X = x;
    p.Y = y;
    p.Z = o.elevationPoint != 0 ? z : 0.0;
    p.flags = o.elevationPoint != 0 ? 3 : 1;
    return p;
}

namespace {

bool OutOfRange(double v) {
    // The negated form also counts NaN as out of range.
    return !(v >= kLow && v <= kHigh);
}

double Clamp(double sigma) {
    return std::clamp(sigma, -kSigmaLimit, kSigmaLimit);
}

} // namespace

// Returned by reference, so a caller can replace the calls for the whole process.
InstrumentCalls& Instrument() {
    static InstrumentCalls calls{TSLINKXchgV0Dir, formkit::InstrumentHD, formkit::InstrumentVD};
    return calls;
}

// Returns 0 on success, 1 to 4 for input the user can correct and -1 for a failed computation. The
// message is written only on failure, while the result is reset on entry and may be partly filled
// when an error is returned.
int ComputeResection(const formkit::RoundingSettings& k, const std::vector<KnownPointObservation>& list,
                     NCogoPoint (*knownPoint)(const KnownPointObservation&), Resection* out,
                     std::u16string* message) {
    // Observations beyond the limit are ignored, which keeps the fixed-size arrays within bounds.
    const int n = std::min(static_cast<int>(list.size()), records::kStationMaxKnownPoints);
    *out = Resection{};
    out->count = n;
    if (n < 2) {
        *message = u"既知点は、２点以上観測してください。\n角度のみの観測の時は、３点以上観測してください。";
        return 1;
    }
    if (n == 2 && (list[0].distanceMeasured == 0 || list[1].distanceMeasured == 0)) {
        *message = u"既知点数が２点の場合は、必ず距離を計測してください。";
        return 2;
    }
    std::array<NSTNObs, records::kStationMaxKnownPoints> items{};
    int withDistance = 0;
    for (int i = 0; i < n; ++i) {
        const KnownPointObservation& o = list[size_t(i)];
        NSTNObs& item = items[size_t(i)];
        item.point = knownPoint(o);
        if (item.point.flags == 0) {
            *message = format(u"既知点の座標が登録されていません\n\n%5ld:%s", long(o.pointNo),
                              KnownPointName(o.pointNo).c_str());
            return 3;
        }
        item.point.X = k.Coord(item.point.X);
        item.point.Y = k.Coord(item.point.Y);
        item.point.Z = k.Coord(item.point.Z);
        out->pointFlags[size_t(i)] = item.point.flags;
        // Angles read under another vertical-zero setting would give a wrong station.
        if (std::u16string refusal = formkit::VerticalZeroRefusal(o.verticalZero, TSLINKGetCnfMode(10));
            !refusal.empty()) {
            *message = std::move(refusal);
            return 4;
        }
        int32_t ha = 0, va = 0;
        if (!WholeSeconds(o.horizontalAngle, &ha) || !WholeSeconds(o.verticalAngle, &va)) {
            *message = kComputationError;
            return -1;
        }
        // A right angle is 324000 seconds, so it enters the resection as 5184000.
        item.horiz_angle = ha * 16;
        item.zenith = Instrument().xchgV0Dir(va) * 16;
        item.height_offset = k.Height(o.targetHeight);
        // Without a distance these members keep the zeros from the array's initialisation.
        if (o.distanceMeasured != 0) {
            const double v = item.zenith * kRadPerSixteenth;
            const double s1 = k.Trig(std::sin(v)), s2 = k.Trig(std::sin(2 * v)), c = k.Trig(std::cos(v));
            item.slope_dist = k.Distance(o.slopeDistance);
            item.horiz_dist = k.Distance(Instrument().calcHD(item.slope_dist, s1, s2));
            item.height_diff = k.Height(Instrument().calcVD(item.slope_dist, s1, c));
            out->withDistance[size_t(i)] = true;
            ++withDistance;
        }
    }
    NSTNResult& s = out->station;
    if (NSTNMultiResect(n, items.data(), &s, out->residuals.data()) != 0 ||
        ((s.station.flags & 1) != 0 && (OutOfRange(s.station.X) || OutOfRange(s.station.Y))) ||
        ((s.station.flags & 2) != 0 && OutOfRange(s.station.Z))) {
        *message = kComputationError;
        return -1;
    }
    FinishResult(k, n, withDistance, &s);
    return 0;
}

// The withDistance count matters for three points: with fewer than two distances the error
// estimates are replaced by the not-available mark, with two or more they stay.
void FinishResult(const formkit::RoundingSettings& k, int n, int withDistance, NSTNResult* result) {
    NSTNResult& s = *result;
    if ((s.station.flags & 2) == 0) {
        s.station.Z = 0;
        s.height_spread = kNotAvailable;
    }
    s.station.X = k.Coord(s.station.X);
    s.station.Y = k.Coord(s.station.Y);
    s.station.Z = k.Coord(s.station.Z);
    s.sd_x = Clamp(s.sd_x);
    s.sd_y = Clamp(s.sd_y);
    // The mark must bypass the clamp, which could change it into an ordinary number.
    if (s.height_spread != kNotAvailable)
        s.height_spread = Clamp(s.height_spread);
    // Too few redundant observations: no error estimate.
    if (n == 2 || (n == 3 && withDistance < 2))
        s.sd_x = s.sd_y = s.height_spread = kNotAvailable;
}

// Sixteenths become seconds first, so 40 gives 2.5 seconds; the value then passes through radians
// for Calc_angmar and returns as packed degrees.
double ResidualDms(int32_t sixteenths) {
    double v = sixteenths * 0.0625;
    Calc_secdms(&v);
    Calc_dmsrad(&v);
    Calc_angmar(0, 1, &v);
    Calc_raddms(&v);
    return v;
}

} // namespace olza::stationcalc
