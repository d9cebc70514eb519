/*
 * Computes targets, aims, turns and station values from plain arguments, without calling the
 * instrument or keeping state between calls. A target is made from an angle or from coordinates,
 * PrepareAim turns it into the angle and distances to aim at, and ComputeGuide compares readings
 * with those. Angles are ddd.mmss in targets and guidance values, whole arc-seconds in the turn
 * arithmetic and sixteenths of a second in the library's records, so each crossing needs its
 * conversion.
 */
#include "shell/tstab/functions/stake_calc.h"

#include "libs/cogokit/cogokit.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace olza::tstab::stake {
namespace {

constexpr double kSecPerRad = 206264.80624709636;

// The library converts in place, so the by-value parameter serves as the working copy: 90.3000 (90
// degrees 30 minutes) becomes 325800.
double dms_to_sec(double dms) {
    Calc_dmssec(&dms);
    return dms;
}

double sec_to_dms(double sec) {
    Calc_secdms(&sec);
    return sec;
}

// The six values of a target in the record's order; without heights the height difference and
// Z are the no-value mark.
struct TargetValues {
    double angle, distance, height, x, y, z;
};
StakeTarget make_target(int mode, bool heights, const TargetValues& v) {
    return StakeTarget{mode,
                       heights ? 1 : 0,
                       v.angle,
                       v.distance,
                       heights ? v.height : kNoTargetValue,
                       v.x,
                       v.y,
                       heights ? v.z : kNoTargetValue};
}

std::u16string angle_text(int seconds, const TextMakers& texts) {
    WCHAR buffer[64] = {};
    texts.angle(seconds, 9, buffer);
    return buffer;
}

} // namespace

TurnArrow RemainingTurn(int dHA, bool link1) {
    // Exactly half a turn still belongs to this branch. With link1 false, 6000 gives shown 6000,
    // arrow 1 and signed -6000, while 1290000 falls through to shown 6000, arrow 2 and signed
    // 6000.
    if (dHA < kHalfTurn + 1) {
        const int arrow = dHA == 0 ? 0 : (link1 ? 2 : 1);
        return {dHA, arrow, -dHA};
    }
    const int shown = kFullTurn - dHA;
    return {shown, link1 ? 1 : 2, shown};
}

int MirroredArrow(double v, bool link1) {
    // The exact comparison works because ComputeGuide rounds its differences first; an unrounded
    // remainder would hardly ever reach the "OK" arrow.
    if (v == 0.0)
        return 0;
    if (v < 0.0)
        return link1 ? 1 : 2;
    return link1 ? 2 : 1;
}

int PlainArrow(double v) {
    return v < 0.0 ? 1 : (v > 0.0 ? 2 : 0);
}

Aim PrepareAim(const StakeTarget& target, double targetHeight, double instrumentHeight) {
    Aim aim{};
    aim.ha_seconds = static_cast<int>(dms_to_sec(target.angle));
    aim.hd = target.distance;
    if (target.heights == 0) {
        aim.zenith = -1;
        aim.vd = kNoReading;
        return aim;
    }
    // With target height 1.5, height difference 2.0 and instrument height 1.6 the telescope must
    // point 1.9 above its own axis.
    aim.vd = (targetHeight + target.height) - instrumentHeight;
    const double a = aim.vd >= 0.0 ? Calc_atan2(aim.hd, aim.vd) * kSecPerRad
                                   : Calc_atan2(aim.hd, std::fabs(aim.vd)) * -kSecPerRad;
    // 324000 is 90 degrees in seconds, so a is the slope above the horizon. With hd 10, a vd of 10
    // gives about 162000 (45 degrees) and a vd of -10 about 486000 (135 degrees).
    aim.zenith = 324000 - static_cast<int>(a);
    return aim;
}

std::u16string GuideDistance(double v, int decimals, DistTextFn dist) {
    WCHAR buffer[64] = {};
    // The text carries no sign; the arrow and, in the second view, the word beside it tell the
    // direction.
    dist(std::fabs(v), 8, buffer);
    std::u16string text = buffer;
    if (decimals == 2 && text.size() >= 8)
        text[7] = u' ';
    return text;
}

Guide ComputeGuide(const GuideInput& in, const TextMakers& texts) {
    Guide g;
    const int d = in.decimals;
    auto dec = [d](double v) { return Round3(v, d); };
    auto dist = [&](double v) { return GuideDistance(v, d, texts.dist); };
    // Each reading is tested by itself, so a line without its reading keeps an empty text and
    // arrow -1, and its values stay 0.
    const bool ha = in.ha != -1;
    const bool hd = in.hd != kNoReading;
    const bool vd = in.vd != kNoReading && in.target_vd != kNoReading;
    TurnArrow turn{};
    if (ha) {
        turn = RemainingTurn(in.dHA, in.link1);
        g.view[0][0] = {u" αHA   " + angle_text(turn.shown, texts), turn.arrow};
        g.values[0] = sec_to_dms(in.dHA);
        g.values[4] = sec_to_dms(turn.signed_angle);
    }
    if (hd) {
        const double dHD = dec(in.hd - in.target_hd);
        g.view[0][1] = {u" αHD   " + dist(dHD) + u"m", MirroredArrow(dHD, in.link1)};
        g.values[6] = dHD;
    }
    if (vd) {
        const double dVD = dec(in.vd - in.target_vd);
        g.view[0][2] = {u" αVD   " + dist(dVD) + u"m", PlainArrow(dVD)};
        g.values[5] = dVD;
    }
    const double r = in.dHA * kRadPerSec;
    if (ha) {
        // Sideways offset at the target's distance: target_hd 20 and a dHA of 3600 (1 degree) give
        // 0.349, while 1292400, one degree the other way, gives -0.349. A zero offset takes the
        // left-hand word but arrow 0.
        g.dLR = dec(in.target_hd * std::sin(r));
        const int arrow = MirroredArrow(g.dLR, in.link1);
        g.view[1][0] = {u" " + std::u16string(arrow == 2 ? u"右へ" : u"左へ") + u"   " + dist(g.dLR) + u"m",
                        arrow};
        g.values[1] = g.dLR;
    }
    if (ha && hd) {
        // The cosine projects the target onto the present line of sight, so the offset stays right
        // while the telescope is still off the direction. With hd 20.5, target_hd 20 and 1 degree
        // to turn, 20.5 - 19.997 gives 0.503.
        g.dFB = dec(in.hd - in.target_hd * std::cos(r));
        const char16_t* word = g.dFB > 0.0 ? u"前へ" : u"後へ";
        g.view[1][1] = {u" " + std::u16string(word) + u"   " + dist(g.dFB) + u"m",
                        MirroredArrow(g.dFB, in.link1)};
        g.values[2] = g.dFB;
        // Set only here, where both offsets exist, because InsideTolerance relies on it.
        g.plan = true;
    }
    if (vd) {
        const double dUD = dec(in.vd - in.target_vd);
        const int arrow = PlainArrow(dUD);
        g.view[1][2] = {u" " + std::u16string(arrow == 2 ? u"下へ" : u"上へ") + u"   " + dist(dUD) + u"m",
                        arrow};
        g.values[3] = dUD;
    }
    return g;
}

TurnView ComputeTurn(int dHA, bool link1, const TextMakers& texts) {
    const TurnArrow turn = RemainingTurn(dHA, link1);
    TurnView view;
    view.line = u"αHA    " + angle_text(turn.shown, texts);
    view.arrow = turn.arrow;
    view.values[0] = sec_to_dms(dHA);
    view.values[4] = sec_to_dms(turn.signed_angle);
    return view;
}

int GuideDecimals(int twoDecimals, int distMode) {
    return twoDecimals != 0 && distMode == 2 ? 2 : 3;
}

bool InsideTolerance(const Guide& guide, double tolerance) {
    // Without the plan flag the initial zeros of dFB and dLR would pass for a perfect hit. A
    // reading exactly on the circle counts as outside.
    return guide.plan && std::sqrt(guide.dFB * guide.dFB + guide.dLR * guide.dLR) < tolerance;
}

StakeTarget TargetFromAngle(double angle, double distance, bool heights, double heightDiff,
                            const StationRecord& station, bool zenithZero) {
    const NCogoPoint from{station.x, station.y, station.z, NCOGO_XYZ};
    NCogoAngDist obs{};
    // The seconds are cut to a whole number before scaling, so the azimuth is a multiple of 16.
    obs.azimuth = static_cast<int32_t>(dms_to_sec(angle)) * 16;
    obs.zenith = zenithZero ? NCOGO_QUARTER_CIRCLE : 0;
    // The sight is taken as level, so slope and horizontal distance are the same; the height comes
    // from height_diff alone.
    obs.slope_dist = obs.horiz_dist = distance;
    obs.height_diff = heights ? heightDiff : 0.0;
    NCogoPoint out{};
    NCogoAngDistToCoord(&from, &obs, &out);
    return make_target(1, heights,
                       {angle, distance, heightDiff, Round3(out.X), Round3(out.Y), Round3(out.Z)});
}

bool TargetFromCoordinates(double x, double y, double z, bool heights, const StationRecord& station,
                           StakeTarget* target) {
    // The flags tell the library whether Z counts. Without heights make_target also replaces the
    // computed height difference by the no-value mark.
    const uint16_t flags = heights ? NCOGO_XYZ : NCOGO_XY;
    const NCogoPoint from{station.x, station.y, station.z, flags};
    const NCogoPoint to{x, y, heights ? z : kNoTargetValue, flags};
    NCogoAngDist out{};
    if (NCogoCoordToAngDist(&from, &to, &out) != NCOGO_OK)
        return false;
    *target = make_target(
        0, heights, {sec_to_dms(out.azimuth / 16), Round3(out.horiz_dist), Round3(out.height_diff), x, y, z});
    return true;
}

int DirectionAngle(double fromX, double fromY, double toX, double toY) {
    const NCogoPoint from{fromX, fromY, kNoReading, NCOGO_XY};
    const NCogoPoint to{toX, toY, kNoReading, NCOGO_XY};
    NCogoAngDist out{};
    if (NCogoCoordToAngDist(&from, &to, &out) != NCOGO_OK)
        return -1;
    return out.azimuth / 16;
}

int OrientationReading(double stationX, double stationY, const NCogoPoint& known, int sightingAngle16,
                       int currentHa) {
    const int az = DirectionAngle(stationX, stationY, known.X, known.Y);
    if (az < 0 || currentHa < 0)
        return -1;
    // Any circle zero puts the sum anywhere within two turns either side: into one turn.
    const int sum = currentHa - sightingAngle16 / 16 + az;
    // The remainder keeps the sign of the sum in C++, so one turn is added before the second
    // remainder: reading 10000, sighting 1290000 and azimuth 36000 sum to -1244000 and give 52000.
    return ((sum % kFullTurn) + kFullTurn) % kFullTurn;
}

std::array<NSTNObs, 3> ResectionSightings(const std::array<NCogoPoint, 3>& known,
                                          const std::array<int, 3>& angles16,
                                          const std::array<double, 3>& distances, bool threePoint) {
    // Zeroed first, so a three-point resection leaves both distances at 0 and passes directions
    // only.
    std::array<NSTNObs, 3> items{};
    for (size_t i = 0; i < items.size(); ++i) {
        NSTNObs& o = items[i];
        o.point = known[i];
        o.horiz_angle = angles16[i];
        if (!threePoint) {
            // A slope distance other than 0 marks the sighting as measured; the library takes
            // its horizontal distance as it stands.
            o.slope_dist = kNoReading;
            o.horiz_dist = distances[i];
        }
    }
    return items;
}

double StationZFromBenchmark(double benchmark, double targetHeight, double instrumentHeight, double vd) {
    // For example 1.5 + 10.0 - 2.0 - 1.6 gives a station Z of 7.9.
    return Round3((targetHeight + benchmark) - vd - instrumentHeight);
}

std::u16string Formatted(const char* format, double v) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, v);
    // snprintf returns the length it wanted, so a failed or cut-off text gives an empty string
    // instead of a read past the buffer.
    return std::u16string(text, text + (n > 0 && n < static_cast<int>(sizeof text) ? n : 0));
}

bool WithinCoordinateLimits(const StationRecord& s) {
    for (double v : {s.x, s.y, s.z})
        if (!(v >= kCoordLow && v <= kCoordHigh))
            return false;
    return true;
}

} // namespace olza::tstab::stake
