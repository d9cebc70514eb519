// 351/352 observation screen: the measuring flow (the discrimination first, then distances,
// angles and the record) and the record step with its checks, the names and the next number.

#include "programs/setobs-common/spur_observation_screen.h"

#include "programs/setobs-common/confirmation_drawing_screen.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/discrimination_run.h"
#include "programs/setobs-common/field_rules.h"
#include "programs/setobs-common/observation_screen.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/station_table.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/controls/combobox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace olza::setobs {

namespace {

// Calc_dmssec converts through the pointer, here the function's own copy, so the caller's value
// stays as it was.
int Seconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(std::lround(dms));
}

} // namespace

// Returns true when the reading may go on. A step that isn't armed passes at once. When an entry
// is chosen, its kind, type and number replace the proposed ones and the step is disarmed, so a
// repeated reading isn't asked about again; going on without a choice leaves it armed.
bool SpurObservationScreen::Discriminated() {
    if (!m_armed)
        return true;
    int chosen = -1;
    // With m_events cleared, OnInstrumentEvent and OnRecordStep return at once, so nothing is read
    // or recorded while the wrapped work runs.
    const auto quiet = [this](const std::function<void()>& run) {
        FlagCleared off(m_events);
        run();
    };
    const DiscriminationResult result = RunDiscrimination(m_conditions, m_record.setIndex, &chosen, quiet);
    if (result != DiscriminationResult::GoOn) {
        RefreshFace2Text();
        return false;
    }
    if (chosen >= 0) {
        const ObservationEntry& e = Table().entries[static_cast<size_t>(chosen)];
        m_record.kind = e.kind;
        m_record.pointType = e.pointType;
        std::u16string name;
        PointName(e.point, &name);
        m_no.SetPnonm(e.point, name.c_str());
        SetDlgItemText(IDC_KS_KIND_LABEL, IsBacksight() ? u"後視点" : u"視準点");
        SendDlgItemMessage(IDC_KS_POINT_KIND, CB_SETCURSEL, e.pointType <= 1 ? e.pointType : 0, 0);
        m_armed = false;
        RefreshFace2Text();
    }
    return true;
}

void SpurObservationScreen::ReadAngles() {
    StopDistance();
    TSLINKPlaySound(1);
    // Source 9 marks a value read from the instrument and 1 a keyed one; Record looks at these
    // marks.
    m_source[0] = m_source[1] = 9;
    m_ha.SetSec(TSLINKGetAngleData(1));
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
}

// Steps 0 and 3 measure and record, 0 running the discrimination first; step 1 reads the angles
// and records without looking for a distance; step 2 just fills in the angles.
LRESULT SpurObservationScreen::OnRecordStep(WPARAM step, LPARAM) {
    if (!m_events)
        return 0;
    // A message box opened further down runs its own message loop, and a record step arriving
    // there must not start a second recording.
    FlagCleared off(m_events);
    switch (step) {
    case 0:
    case 3:
        if (step == 0 && !Discriminated())
            return 0;
        // A missing or zero first distance is measured before recording: this call ends here, and
        // the distance event later posts the step that TakeDistance returns. With sd1 already at
        // 12.345 the angles are read and recorded at once.
        if (DistanceCount() > 0 && (m_sd1.IsNull() || m_sd1.GetVal() == 0)) {
            m_pending = true;
            m_phase = 1;
            TSLINKStartDist();
            return 0;
        }
        ReadAngles();
        Record();
        return 0;
    case 1:
        ReadAngles();
        Record();
        return 0;
    case 2:
        if (Discriminated())
            ReadAngles();
        return 0;
    default:
        return 0;
    }
}

void SpurObservationScreen::Record() {
    Context& c = Ctx();
    StopDistance();
    // Work on a copy: m_record takes the new values after the store has succeeded, so a failed
    // check leaves it as loaded.
    ObservationRecord r = m_record;
    TakeEntryFields(r, Shown(IDC_KS_TARGET_HEIGHT), Shown(IDC_KS_SIGN), Shown(IDC_KS_MATERIAL),
                    Shown(IDC_KS_REMARK));
    if (m_no.IsNull() || m_no.GetPno() == kNoValue) {
        Box(u"観測点を入力してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    const bool sd1 = Shown(IDC_KS_SD1);
    const bool sd2 = Shown(IDC_KS_SD2);
    if (!Required(m_ha, u"水平角を入力してください。") || !Required(m_va, u"鉛直角を入力してください。") ||
        (sd1 && !Required(m_sd1, u"斜距離１を入力してください。")) ||
        (sd2 && !Required(m_sd2, u"斜距離２を入力してください。")))
        return;
    r.pointNo = m_no.GetPno();
    r.ha = m_ha.GetVal();
    r.va = m_va.GetVal();
    r.sd1 = sd1 ? m_sd1.GetVal() : 0;
    r.sd2 = sd2 ? m_sd2.GetVal() : 0;
    r.distanceFlag = static_cast<uint8_t>(DistanceCount() > 0 ? 1 : 0);

    const bool left = IsFaceLeftIn(TSLINKGetCnfMode(10), r.va) != 0;
    // Program 352 takes face-left readings only, and so does the backsight's first-face entry.
    const bool normalOnly = c.programNo == 352 || (r.setIndex == 0 && r.kind == records::kSpurBacksight);
    if (normalOnly && !left) {
        TSLINKSetFace2String(u"正側で観測下さい");
        Box(u"正側で観測してください。", u"エラー", MB_ICONHAND);
        RefreshFace2Text();
        return;
    }
    // For a new reading the vertical angle decides the face, not the proposal made by LoadStep; a
    // stored one keeps its set index.
    if (!m_exists)
        r.setIndex = static_cast<uint8_t>(left ? 0 : 1);
    // One keyed value is enough to mark the whole reading 1; a distance whose field is hidden
    // doesn't count.
    const bool keyed =
        m_source[0] == 1 || m_source[1] == 1 || (sd1 && m_source[2] == 1) || (sd2 && m_source[3] == 1);
    r.source = keyed ? 1 : 9;
    const LRESULT kind = SendDlgItemMessage(IDC_KS_POINT_KIND, CB_GETCURSEL, 0, 0);
    r.pointType = static_cast<uint8_t>(kind == 1 ? 1 : 0);
    // Stepping through a stored reading that nobody changed stores nothing again (the last one
    // of a full table still ends the station below).
    ObservationRecord stored;
    if (m_exists && !m_automatic && m_index < 249 && ReadObservationRecordAt(m_index, &stored) == 1 &&
        SameReading(stored, r, false)) {
        m_no.PutPnonm();
        m_nextMode = 2;
        LoadStep(m_index + 1);
        return;
    }
    // The checks come after the unchanged case, so stepping through stored readings doesn't ask
    // these questions again.
    if (!Checked(r))
        return;
    StoreNames(r);
    if (StoreObservation(c.currentStation, m_index, r) < 0)
        return; // the write error has been reported; nothing changed
    m_record = r;
    if (m_drawing && m_drawing->GetSafeHwnd() != nullptr)
        m_drawing->Add(m_index);
    TSLINKSetFrontPointAngle(Seconds(r.ha), TSLINKXchgV0Dir(Seconds(r.va)));
    // Index 249 is the last place of the table: the station ends here, and the current station
    // moves on unless it is already the last one.
    if (m_index >= 249 && !m_automatic) {
        SetStationEndTime(c.currentStation, false);
        Box(u"最大点数を観測しました。", u"確認", MB_ICONEXCLAMATION);
        if (c.currentStation < kMaxStations - 1)
            ++c.currentStation;
        Program::Get().SwitchScreen(IDD_STATION);
        return;
    }
    // Posted, not called, so this record step can finish before OnAutoStep is dispatched.
    if (m_automatic) {
        PostMessage(WM_AUTOSTEP, 1, 0);
        return;
    }
    m_nextMode = 2;
    LoadStep(m_index + 1);
}

bool SpurObservationScreen::Checked(const ObservationRecord& r) {
    double coordinate = 0, observed = 0, difference = 0;
    // The distance order is looked at only when this check reports nothing, so there is at most
    // one question about the backsight distance.
    if (BacksightDistanceCheck(r, &coordinate, &observed, &difference) == 1) {
        WCHAR a[40] = {}, b[40] = {}, d[40] = {};
        Calc_fmpr(coordinate, 1, 3, 1, a);
        Calc_fmpr(observed, 1, 3, 1, b);
        Calc_fmpr(difference, 1, 3, 1, d);
        const std::u16string text =
            format(u"座標点間距離：%sm\n観測点間距離：%sm\n点間距離差　：%sm", a, b, d);
        if (Box(text.c_str(), u"後視点間検査", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return false;
    } else if (DistanceOrderOk(r) == 0 && Box(u"視準点距離が後視点距離以上です。\nデータを記録しますか？",
                                              u"警告", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        return false;
    }
    double checkDifference = 0;
    if (CheckPointDistance(r, &checkDifference) == 1) {
        const AccuracyClass grade = CopyAccuracyClass();
        // The difference in metres is cut to whole millimetres before the comparison: 0.0059 gives
        // 5, which passes a limit of 5. NG changes the result line and the icon, but confirming
        // the box still records the reading.
        const int mm = static_cast<int>(std::fabs(checkDifference) * 1000);
        const bool ng = mm > grade.checkDistance;
        const std::u16string text =
            format(u"精度区分：%s\n距離制限：%dmm\n-------------------------\n判定結果：%s\n距離結果：%dmm",
                   grade.name.c_str(), static_cast<int>(grade.checkDistance), ng ? u"NG" : u"OK", mm);
        if (Box(text.c_str(), Ctx().programNo == 352 ? u"点検精度検査結果" : u"検測精度検査結果",
                MB_OKCANCEL | (ng ? MB_ICONHAND : MB_ICONINFORMATION)) != IDOK)
            return false;
    }
    return true;
}

// Only a new face-left observed point moves the proposed number on. A backsight, a face-right
// reading or a changed record leaves the proposal alone, otherwise it would skip numbers.
void SpurObservationScreen::StoreNames(const ObservationRecord& r) {
    const bool newFaceLeftPoint = !m_exists && r.setIndex == 0 && r.kind == records::kSpurPoint;
    if (!newFaceLeftPoint) {
        m_no.PutPnonm();
        return;
    }
    if (r.pointNo <= 0)
        return;
    if (JZaSearchNo(r.pointNo) < 0)
        JZaAppendNoName(r.pointNo, m_name.GetPnm().GetString());
    else
        m_no.PutPnonm();
    StoreNextNumber(r.pointNo);
}

// Keeps the proposal that NewPointNumber reads for the next point: after number 120 with a step of
// 5 it stores 125, or 115 when NoCount is set. The name starts from the one just used.
void SpurObservationScreen::StoreNextNumber(int no) {
    const int program = Ctx().programNo;
    const int next = NextPointNumber(no, GetIntJkn(u"NoMov"), GetIntJkn(u"NoCount") != 0);
    WCHAR name[17] = {};
    const CString current = m_name.GetPnm();
    std::u16string text(current.GetString());
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 16), name);
    JZaMakeName(name);
    SetAppJkn(program, u"NextSijunNo", format(u"%d", next).c_str());
    SetAppJkn(program, u"NextSijunName", name);
}

} // namespace olza::setobs
