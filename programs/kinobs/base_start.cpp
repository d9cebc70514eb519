/*
 * Measures how far the receiver is from a base, words the warning for a distant one, and opens or
 * continues an observation run. StartRun records the base, builds a run from it and compares that
 * with the last stored session to decide whether carrying on may be offered. Messages go through
 * the caller's callback, so the logic here needs no window of its own.
 */
#include "programs/kinobs/base_start.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/obs_run.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/pos_convert.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/constants.h"
#include "platform/user/beep.h"

#include <cmath>
#include <cstring>

namespace olza::kinobs {

namespace {

// Limits in metres; the question texts below spell out the same distances, so change both
// together.
constexpr double kRtkLimit = 500.0;
constexpr double kVrsLimit = 3000.0;

template <class T, size_t N>
bool SameField(const T (&a)[N], const T (&b)[N]) {
    // The whole array is compared, including what follows the terminating zero, so records must
    // fill the unused tail alike.
    return std::memcmp(a, b, sizeof a) == 0;
}

} // namespace

bool DistanceToBase(const records::BaseStationRec& base, double* metres) {
    double lat = 0, lon = 0, h = 0;
    // Without a position (the link's zeros) there is nothing to measure from.
    if (!CurrentPosition(&lat, &lon, &h))
        return false;
    const auto geo = Settings().Geo();
    double bx = 0, by = 0, bz = 0, hx = 0, hy = 0, hz = 0;
    gnsscommon::ToEcef(geo, gnsscommon::PositionOf(base), &bx, &by, &bz);
    gc_GnssToEcef(geo.datum, lat, lon, h, &hx, &hy, &hz);
    *metres = std::sqrt((bx - hx) * (bx - hx) + (by - hy) * (by - hy) + (bz - hz) * (bz - hz));
    return true;
}

const char16_t* FarFromBaseQuestion(bool vrs, double metres) {
    // Exactly 500.0 m asks nothing. At 2000 m the question appears outside VRS but not within it.
    if (!vrs && metres > kRtkLimit)
        return u"指示された基準局データと\n現在地は500m以上離れています。\n作業を続けますか？";
    if (vrs && metres > kVrsLimit)
        return u"指示された基準局データと\n現在地は3km以上離れています。\n作業を続けますか？";
    return nullptr;
}

bool SameRun(const records::ObsRunRec& a, const records::ObsRunRec& b) {
    // Any difference in the base antenna height at all is another set-up.
    return a.baseNumber == b.baseNumber && SameField(a.baseReceiverModel, b.baseReceiverModel) &&
           SameField(a.baseReceiverSerial, b.baseReceiverSerial) && a.baseAntennaType == b.baseAntennaType &&
           SameField(a.baseAntennaSerial, b.baseAntennaSerial) &&
           !(std::fabs(a.baseAntennaHeight - b.baseAntennaHeight) > 0) && a.marker == b.marker &&
           a.roverAntennaType == b.roverAntennaType &&
           SameField(a.roverAntennaSerial, b.roverAntennaSerial) && a.date == b.date;
}

const char16_t* RunNotStored() {
    // Meant to be called after a failed AddSession: the session count tells a full record from a
    // failed write.
    return Work().SessionCount() >= kMaxSessions
               ? u"観測作業の登録数が上限(500)に達しています。\n新しい作業記録で作業を行ってください。"
               : u"観測作業を書き込む事ができませんでした。\n本機のメモリ残量を確認してください。";
}

RunStart StartRun(int entry, const records::BaseStationRec& base, int method, const AskFunction& ask) {
    RoverWork& w = Work();
    // The base must be recorded first; if that fails no run has been added and the user can choose
    // again.
    if (w.PutBaseUse(records::BaseUseOf(base)) != 0) {
        ask(kBaseNotTaken, u"エラー", MB_ICONHAND);
        return RunStart::Stay;
    }
    records::ObsRunRec run = RunFor(base, method);
    run.id = static_cast<int16_t>(w.NextId());
    records::ObsRunRec last;
    // The order matters: the last session is read only if one exists, and the user is asked only
    // when it matches. Any answer but No carries on, and then no session is added.
    const bool carryOn =
        w.SessionCount() > 0 && w.GetSession(w.LastSessionIndex(), &last) == 0 && SameRun(last, run) &&
        ask(u"直前の観測作業を引き継ぎますか？", u"確認", MB_YESNO | MB_ICONQUESTION) != IDNO;
    if (!carryOn && w.AddSession(run) != 0) {
        // Say why before the program ends: 500 runs or a refused write.
        ask(RunNotStored(), u"エラー", MB_ICONHAND);
        return RunStart::End;
    }
    w.LoadObservations(base.number);
    // This is the index in the base list, not the base number; the base-point page uses it to
    // select the same row again.
    w.job.chosenBase = entry;
    return RunStart::Started;
}

} // namespace olza::kinobs
