// The measuring sequence of the automatic measurement screen: numbering, turning, recording,
// the next point, the instrument's events, and excluding or re-including a point.

#include "programs/sweepobs/program.h"
#include "programs/sweepobs/result_dialog.h"
#include "programs/sweepobs/sweep_plan.h"
#include "programs/sweepobs/sweep_screen.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "common/records/vertical_zero.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/queue.h"

#include <array>
#include <cstring>

namespace olza::sweepobs {

namespace {

constexpr int kMaxNo = 99999;

double SecToDms(int seconds) {
    double v = seconds;
    Calc_secdms(&v);
    return v;
}

int DmsToSec(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(dms);
}

// The coordinate list's next name after `name`.
std::u16string MakeName(const std::u16string& name) {
    WCHAR text[17] = {};
    std::memcpy(text, name.c_str(), std::min<size_t>(name.size(), 16) * sizeof(WCHAR));
    JZaMakeName(text);
    return text;
}

} // namespace

bool SweepScreen::Register(int number, const std::u16string& name) {
    const int at = JZaSearchNo(number);
    if (at >= 0)
        return JZaPutNoName(at, number, name.c_str()) >= 0;
    return JZaAppendNoName(number, name.c_str()) >= 0;
}

int SweepScreen::AssignPointNumbers() {
    TSLINKProcessEnable(0);
    FaceWork& w = FaceWork::Get();
    const int start = m_startNo.GetPno();
    std::u16string name = m_startName.GetPnm().GetString();
    const int step = NumberStep();
    int number = start, c = 0, result = 0;
    FacePointRecord r;
    for (int i = 0; i < w.pointCount(); ++i) {
        if (!w.GetPointRecord(i, &r) || r.status == records::kFacePointExcluded)
            continue;
        r.pointNo = number;
        // A record the work record refused has no number: numbering stops there, as for a
        // point the coordinate list refused.
        if (!w.PutPointRecord(i, r)) {
            result = -1;
            break;
        }
        if (!Register(number, name)) {
            result = -2;
            break;
        }
        name = MakeName(name);
        number += step;
        ++c;
    }
    const long long next = start + static_cast<long long>(step) * c;
    if (next >= 1 && next <= kMaxNo)
        SetNextPointNo(static_cast<int>(next), name);
    TSLINKProcessEnable(1);
    return result;
}

void SweepScreen::TurnToPoint(int k) {
    if (k < 0 || k >= static_cast<int>(m_targets.size()))
        return;
    const FaceObs& t = m_targets[static_cast<size_t>(k)];
    FacePointRecord r;
    FaceWork& w = FaceWork::Get();
    if (m_lastTurned >= 0 && w.GetPointRecord(m_lastTurned, &r))
        KakWin_ChgPntHid(m_lastTurned + 1, m_symbols.ForStatus(r.status));
    w.GetPointRecord(k, &m_current);
    m_currentIndex = k;
    KakWin_ChgPntHid(k + 1, m_symbols.Handle(kSymbolTarget));
    m_lastTurned = k;
    TSLINKRotateAngle(DmsToSec(t.ha), DmsToSec(t.va));
    m_turned = false;
    if (t.sd > 0)
        TSLINKAutoFocus(t.sd);
}

bool SweepScreen::RecordPoint(bool measured) {
    const int k = m_currentIndex;
    FaceWork& w = FaceWork::Get();
    FacePointRecord r = m_current;
    const std::u16string name = ListName(r.pointNo);
    if (measured) {
        r.status = records::kFacePointMeasured;
        r.verticalZero = records::VerticalZeroNote(Instrument().cnfMode(10));
        r.horizontalAngle = SecToDms(TSLINKGetAngleData(1));
        r.verticalAngle = SecToDms(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
        r.slopeDistance = w.rounding.Distance(TSLINKGetDistData(4));
        r.prismConstant = static_cast<int32_t>(TSLINKGetCnfFactor(21) * 1000);
    } else {
        r.status = records::kFacePointUnmeasurable;
        r.horizontalAngle = r.verticalAngle = r.slopeDistance = 0;
        r.prismConstant = 0;
    }
    // A shot the work record did not take is not shown as taken, nor its coordinates stored.
    if (!w.PutPointRecord(k, r))
        return false;
    KakWin_ChgPntHid(k + 1, m_symbols.ForStatus(r.status));
    KakWin_ChgPntNoNam(k + 1, r.pointNo, name.c_str());
    m_current = r;
    if (!measured) {
        KakWin_DelEntPnt3(k + 1);
        return true;
    }
    TSLINKPlaySound(1);
    const Xyz p = ObsToXyz(w, r.horizontalAngle, r.verticalAngle, r.slopeDistance);
    // The observation stays recorded; a point the list did not take is said.
    if (const int stored = pointstore::put_point(r.pointNo, nullptr, {std::array{p.x, p.y}, p.z});
        stored < 0 && stored != -1)
        pointstore::tell_point_not_stored(GetSafeHwnd(), r.pointNo, stored);
    KakWin_SelPntHan(m_symbols.ForStatus(records::kFacePointMeasured));
    KakWin_EntPnt3(k + 1, r.pointNo, name.c_str(), p.x, p.y, p.z);
    return true;
}

void SweepScreen::StopAndKeep() {
    m_running = m_turned = false;
    SetText(IDC_FACE_NEXT, u"再開");
    SetText(IDC_FACE_METHOD_NAME, MethodTitle());
    ShowProgressControls(false);
}

void SweepScreen::StartSequence() {
    const int size = static_cast<int>(m_list.size());
    while (m_position < size && Excluded(m_list[static_cast<size_t>(m_position)])) {
        ++m_position;
        ShowProgress();
    }
    if (m_position < size) {
        SendDlgItemMessage(IDC_FACE_PROGRESS, PBM_SETRANGE32, 0, size);
        ShowProgressControls(true);
        m_startTick = GetTickCount();
        m_count = 0;
        ShowProgress();
        TurnToPoint(m_list[static_cast<size_t>(m_position)]);
        m_running = true;
        return;
    }
    ShowProgressControls(false);
    Box(u"計測点がありませんでした。", u"確認", MB_ICONHAND);
    SetText(IDC_FACE_END, u"終了");
    SetText(IDC_FACE_NEXT, u"再開");
}

void SweepScreen::NextPoint() {
    const int size = static_cast<int>(m_list.size());
    ++m_position;
    while (m_position < size && Excluded(m_list[static_cast<size_t>(m_position)])) {
        ++m_position;
        ShowProgress();
    }
    if (m_position < size) {
        ++m_count;
        SetText(IDC_FACE_METHOD_NAME, EstimateText(GetTickCount() - m_startTick, m_count, size - m_position));
        ShowProgress();
        TurnToPoint(m_list[static_cast<size_t>(m_position)]);
        m_running = true;
        return;
    }
    SoundBeep(29, 0);
    m_turned = false;
    ShowProgressControls(false);
    m_position = 0;
    SetText(IDC_FACE_END, u"終了");
    SetText(IDC_FACE_NEXT, u"再開");
    SetText(IDC_FACE_METHOD_NAME, MethodTitle());
    ::PostMessage(GetSafeHwnd(), WM_FACE_SWEEPDONE, 0, 0);
}

LRESULT SweepScreen::OnSweepEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 12:
        m_turned = true;
        if (m_running) {
            TSLINKSetMsrMode(2, 1);
            TSLINKStartDist();
        }
        return 0;
    case 20:
    case 21:
    case 22:
    case 25: {
        // A result while the turn is still under way is not this point's: the run waits for
        // the turn to complete and measures then.
        if (!m_running || !m_turned)
            return 0;
        m_running = false;
        TSLINKStopDist();
        if (m_currentIndex < 0)
            return 0;
        const bool recorded = RecordPoint(code != 25);
        m_currentIndex = -1;
        m_current = FacePointRecord{};
        if (m_single) {
            m_single = false;
            m_lastTurned = -1;
            m_turned = false;
            return 0;
        }
        // The store refused the point's record (said by its box): the run stops on that point
        // rather than measure on into records that are not kept.
        if (!recorded) {
            StopAndKeep();
            return 0;
        }
        NextPoint();
        return 0;
    }
    case 40:
        TSLINKSetMsrMode(2, 1);
        TSLINKStartDist();
        return 0;
    case 41:
        // One shot of the point last turned to; the sequence's own position stays as it was.
        if (m_currentIndex < 0)
            return 0;
        m_running = m_turned = m_single = true;
        TSLINKSetMsrMode(2, 1);
        TSLINKStartDist();
        return 0;
    default:
        return 0;
    }
}

LRESULT SweepScreen::OnSweepDone(WPARAM, LPARAM) {
    FaceWork::Get().StampEndTime();
    ResultDialog results(FaceWork::Get());
    results.DoModal();
    return 0;
}

void SweepScreen::ExcludeOrInclude(int k) {
    FaceWork& w = FaceWork::Get();
    FacePointRecord r;
    if (!w.GetPointRecord(k, &r))
        return;
    if (r.status != records::kFacePointExcluded) {
        r.status = records::kFacePointExcluded;
    } else if (r.slopeDistance >= 0.001) {
        r.status = records::kFacePointMeasured;
    } else {
        r.status = records::kFacePointNew;
        if (r.pointNo == 0) {
            int number = 0;
            std::u16string name;
            GetNextPointNo(&number, &name);
            const int step = NumberStep();
            if (number == 0)
                number = step < 0 ? kMaxNo : 1;
            if (!Register(number, name)) {
                Box(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                    u"書き込みエラー", MB_ICONHAND);
                return;
            }
            r.pointNo = number;
            const long long next = static_cast<long long>(number) + step;
            if (next >= 1 && next <= kMaxNo)
                SetNextPointNo(static_cast<int>(next), MakeName(name));
        }
    }
    // A change the work record refused (said by its box) leaves the figure as the record is.
    if (!w.PutPointRecord(k, r))
        return;
    if (r.status == records::kFacePointExcluded)
        KakWin_DelEntPnt3(k + 1);
    else if (r.status == records::kFacePointMeasured)
        EnterIn3D(k, r);
    // Only the symbol changes: a point brought back shows its number once it is measured.
    KakWin_ChgPntHid(k + 1, m_symbols.ForStatus(r.status));
    ::SetFocus(KakWin_Wnd());
}

} // namespace olza::sweepobs
