#include "programs/setobs-common/auto_driver.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"
#include "platform/user/input.h"

#include <cmath>
#include <numbers>

namespace olza::setobs {

namespace {

constexpr double kSecondsPerRadian = 206264.80624709636;
constexpr int kHalfSet1L = 1, kHalfSet2L = 2, kHalfSet2r = 3;
constexpr const char16_t* kHalfSetNames[] = {u"1r", u"1L", u"2L", u"2r"};

double Norm(double a) {
    Calc_radnorm(&a);
    return a;
}

bool CtrlLive(int kind) {
    return kind == records::kCtrlBacksight || kind == records::kCtrlForesight;
}

// Whether the table holds a live reading of the point in the set.
bool HasReading(int point, int setIndex) {
    const ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k)
        if (CtrlLive(t.entries[static_cast<size_t>(k)].kind) &&
            t.entries[static_cast<size_t>(k)].setIndex == setIndex &&
            t.entries[static_cast<size_t>(k)].point == point)
            return true;
    return false;
}

double BacksightH(int setIndex) {
    const int k = CtrlBacksightOf(setIndex);
    return k >= 0 ? Table().entries[static_cast<size_t>(k)].ha : 0;
}

} // namespace

void FaceLeftTurn(double h1r, double v1r, bool horizonZero, double* h, double* v) {
    *h = Norm(h1r + kPi);
    if (!horizonZero)
        *v = std::fabs(2 * kPi - v1r);
    else
        *v = v1r < kPi ? std::fabs(kPi - v1r) : 3 * kPi - v1r;
}

void AutoDriver::Reset(int total) {
    m_progress = AutoProgress{};
    m_progress.total = total;
    m_progress.counter = format(u"[%3d/%3d]", 0, total);
    m_progress.state = u"観測前処理中...";
    m_target = AutoTarget{};
}

int AutoDriver::Next() {
    return Ctx().control() ? NextCtrl() : NextSpur();
}

void AutoDriver::Show(const char16_t* half, bool backsight) {
    std::u16string name;
    PointName(m_target.point, &name);
    ++m_progress.count;
    m_progress.counter = format(u"[%3d/%3d]", m_progress.count, m_progress.total);
    m_progress.target =
        format(u"(%s) [%s] [%5d:%s]", half, backsight ? u"後視点" : u"視準点", m_target.point, name.c_str());
    m_progress.state = u"を観測中...";
}

void AutoDriver::Turn(double h, double v) {
    if (TSLINKGetStatus(1) == 0)
        TSLINKPrismHold(0);
    const int vSec = TSLINKXchgV0Dir(static_cast<int>(v * kSecondsPerRadian));
    TSLINKRotateAngle(static_cast<int>(h * kSecondsPerRadian), vSec);
    const double distance =
        Ctx().control() ? FirstSetDistance(m_target.point) : FaceLeftDistance(m_target.point);
    if (distance > 0)
        TSLINKAutoFocus(distance);
}

int AutoDriver::NextCtrl() {
    if (m_progress.count >= m_progress.total) {
        m_progress.visible = false;
        return kFinished;
    }
    const Context& c = Ctx();
    const ObservationTable& t = Table();
    const int pair = c.currentSetPair;
    int found = -1;
    for (int k = t.count - 1; k >= 0 && found < 0; --k) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if (!CtrlLive(e.kind))
            continue;
        if (pair == 0 && e.setIndex == 0 && !HasReading(e.point, kHalfSet1L))
            found = k;
        else if (pair == 2 && e.setIndex == 0 && !HasReading(e.point, kHalfSet2r))
            found = k;
        else if (pair == 2 && e.setIndex == 1 && !HasReading(e.point, kHalfSet2L))
            found = k;
    }
    if (found < 0) {
        m_progress.counter.clear();
        m_progress.target.clear();
        m_progress.state.clear();
        const int lastPair = c.conditions.sets >= 2 ? 2 : 0;
        return pair == lastPair ? kFinished : kSetDone;
    }
    const ObservationEntry& source = t.entries[static_cast<size_t>(found)];
    m_target = AutoTarget{};
    m_target.setIndex = static_cast<uint8_t>(pair == 0              ? kHalfSet1L
                                             : source.setIndex == 1 ? kHalfSet2L
                                                                    : kHalfSet2r);
    m_target.point = source.point;
    m_target.sourceKind = source.kind;
    m_target.distanceFlag = source.distanceFlag;
    m_target.prismConstant = source.prismConstant;
    const bool backsight = source.kind == records::kCtrlBacksight;
    Show(kHalfSetNames[m_target.setIndex], backsight);
    m_progress.visible = true;

    // The 2L backsight is read where the last 1L reading left the instrument, set to 270°.
    if (m_target.setIndex == kHalfSet2L && backsight) {
        double reading = 270.0;
        Calc_dmssec(&reading);
        TSLINKInputHAngle(static_cast<int>(reading));
        return kTurning;
    }
    double h = 0, v = 0;
    if (m_target.setIndex == kHalfSet1L) {
        FaceLeftTurn(source.ha, source.va, TSLINKGetCnfMode(10) == 1, &h, &v);
    } else {
        h = Norm(BacksightH(kHalfSet2L) + Norm(source.ha - BacksightH(source.setIndex)));
        if (m_target.setIndex == kHalfSet2r)
            h = Norm(h + kPi);
        v = source.va;
    }
    Turn(h, v);
    return kTurning;
}

int AutoDriver::NextSpur() {
    if (m_progress.count >= m_progress.total) {
        m_progress.visible = false;
        return kSpurFinished;
    }
    const ObservationTable& t = Table();
    int found = -1;
    for (int k = t.count - 1; k >= 0 && found < 0; --k) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if ((e.kind == records::kSpurBacksight || e.kind == records::kSpurPoint) && e.setIndex == 0 &&
            !SpurHasFaceRight(e.point))
            found = k;
    }
    if (found < 0) {
        m_progress.counter.clear();
        m_progress.target.clear();
        m_progress.state.clear();
        return kSpurFinished;
    }
    const ObservationEntry& source = t.entries[static_cast<size_t>(found)];
    m_target = AutoTarget{};
    m_target.setIndex = kHalfSet1L;
    m_target.point = source.point;
    m_target.sourceKind = source.kind;
    m_target.distanceFlag = source.distanceFlag;
    m_target.prismConstant = source.prismConstant;
    m_target.pointType = source.pointType;
    if (releaseControlKey)
        releaseControlKey();
    else
        keybd_event(17, 0, KEYEVENTF_KEYUP, 0);
    Show(u"1L", source.kind != records::kSpurPoint);
    m_progress.visible = true;
    double h = 0, v = 0;
    FaceLeftTurn(source.ha, source.va, TSLINKGetCnfMode(10) == 1, &h, &v);
    Turn(h, v);
    return kTurning;
}

} // namespace olza::setobs
