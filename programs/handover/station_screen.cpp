/*
 * Collects the station, the backsight and the heights, and hands them to the output run through
 * Program. OnNext checks the fields, stores them, asks about missing coordinates and loads the
 * station before it changes screens. Setting the instrument's horizontal angle to the backsight
 * direction is a separate step that the user may skip. Whether the output form contains item 9
 * decides if the heights take part at all.
 */
#include "programs/handover/station_screen.h"

#include "programs/handover/handover_resource.h"
#include "programs/handover/program.h"
#include "programs/handover/station_setup.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::handover {

BEGIN_MESSAGE_MAP(StationScreen, ProgramScreen)
ON_BN_CLICKED(IDC_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_BUTTON4, OnBack)
ON_BN_CLICKED(IDC_BUTTON5, OnNext)
ON_BN_CLICKED(IDC_BUTTON3, OnDirectionSet)
ON_BN_CLICKED(IDC_STATION_INPUT, OnStationInput)
ON_BN_CLICKED(IDC_BACKSIGHT_INPUT, OnBacksightInput)
END_MESSAGE_MAP()

StationScreen::StationScreen() : ProgramScreen(IDD_STATION) {}

BOOL StationScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    Program& p = Program::Get();
    // Settled first, because the height values, the enabled fields and the checks in OnNext depend
    // on it. Without item 9 the heights are shown as 0 and locked, though stored ones exist.
    m_formHasZ = HasItem(ReadForm(p.settings.form).codes, 9);
    const StationSettings stored = ReadStationSettings(p.programNo);
    LinkEdits(m_stationNo, IDC_STATION_NO, m_stationName, IDC_STATION_NAME);
    LinkEdits(m_backsightNo, IDC_BACKSIGHT_NO, m_backsightName, IDC_BACKSIGHT_NAME);
    LinkEdit(m_instrumentHeight, IDC_INSTRUMENT_HEIGHT, m_formHasZ ? stored.instrumentHeight : 0, 0, 9.999, 3,
             1);
    LinkEdit(m_targetHeight, IDC_TARGET_HEIGHT, m_formHasZ ? stored.targetHeight : 0, -9.999, 9.999, 3, 1);
    Enable(IDC_INSTRUMENT_HEIGHT, m_formHasZ);
    Enable(IDC_TARGET_HEIGHT, m_formHasZ);
    // Zero means that no point was stored, and the field is left as it is.
    if (stored.stationNo > 0)
        m_stationNo.SetPno(stored.stationNo);
    if (stored.backsightNo > 0)
        m_backsightNo.SetPno(stored.backsightNo);
    // A telescope in the second face is turned over once, so that angles come in the first.
    if ((TSLINKGetStatus(0) & 0xFFFF) != 0 && TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    return TRUE;
}

BOOL StationScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A name field left with Enter stores its pair in the coordinate list.
    if (HIWORD(wParam) == EN_KILLFOCUS) {
        const int id = LOWORD(wParam);
        // A focus message can arrive before LinkEdits has attached the field, so its window is
        // tested before it is used.
        if (id == IDC_STATION_NAME && m_stationName.GetSafeHwnd() != nullptr &&
            m_stationName.EnterFocus() != 0)
            m_stationNo.PutPnonm();
        if (id == IDC_BACKSIGHT_NAME && m_backsightName.GetSafeHwnd() != nullptr &&
            m_backsightName.EnterFocus() != 0)
            m_backsightNo.PutPnonm();
    }
    // Passed on in each case, since the base sends the button clicks to their handlers through the
    // message map.
    return ProgramScreen::OnCommand(wParam, lParam);
}

// A point counts as given by its number or its name alone. 999999999 is treated like a missing
// number.
bool StationScreen::Empty(TEditPno& no, TEditPnm& name) {
    return (no.IsNull() || no.GetPno() == 999999999) && name.GetPnm().IsEmpty();
}

void StationScreen::FocusField(int id) {
    if (CWnd* w = GetDlgItem(id))
        w->SetFocus();
}

// The focus moves after the box has closed, so the user lands in the field to be filled in.
void StationScreen::Refuse(const char16_t* text, const char16_t* caption, int focus) {
    TMessageBox(text, caption, MB_ICONHAND);
    FocusField(focus);
}

void StationScreen::OnEnd() {
    Program::Get().RequestEnd();
}

// Leaves without storing, so changed numbers and heights are dropped.
void StationScreen::OnBack() {
    Program::Get().ShowScreen(IDD_OUTPUT_SETUP);
}

void StationScreen::OnStationInput() {
    if (Empty(m_stationNo, m_stationName)) {
        Refuse(u"器械点No/名称を入力してください。", u"確認", IDC_STATION_NO);
        return;
    }
    JZaInput(m_stationNo.GetPno(), m_stationName.GetPnm().GetString(), m_formHasZ ? 1 : 0);
}

void StationScreen::OnBacksightInput() {
    if (Empty(m_backsightNo, m_backsightName)) {
        Refuse(u"後視点No/名称を入力してください。", u"確認", IDC_BACKSIGHT_NO);
        return;
    }
    // The last argument is 0 whatever the form holds, as this screen uses just X and Y of the
    // backsight.
    JZaInput(m_backsightNo.GetPno(), m_backsightName.GetPnm().GetString(), 0);
}

// Needs registered X and Y for both points; GetXY returns 0 when it has them. The question comes
// before the checks, so a refusal appears after the user has agreed.
void StationScreen::OnDirectionSet() {
    if (TMessageBox(u"後視方向角を水平角に設定します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (Empty(m_stationNo, m_stationName))
        return Refuse(u"器械点を指示してください。", u"入力エラー", IDC_STATION_NO);
    if (Empty(m_backsightNo, m_backsightName))
        return Refuse(u"後視点を指示してください。", u"入力エラー", IDC_BACKSIGHT_NO);
    double sx = 0, sy = 0, bx = 0, by = 0;
    if (m_stationNo.GetXY(&sx, &sy) != 0)
        return Refuse(u"器械点の座標が未登録のため方向角を計算できません。", u"計算エラー", IDC_STATION_NO);
    if (m_backsightNo.GetXY(&bx, &by) != 0)
        return Refuse(u"後視点の座標が未登録のため方向角を計算できません。", u"計算エラー", IDC_BACKSIGHT_NO);
    // The angle is sent in whole arc-seconds, so a direction of 100 degrees would be 360000.
    TSLINKInputHAngle(static_cast<int>(DirectionSeconds(ReadConditions(), sx, sy, bx, by)));
}

void StationScreen::OnNext() {
    // Checked only when the height fields are enabled; otherwise the user would be sent to a field
    // that cannot be edited.
    if (m_formHasZ) {
        if (m_instrumentHeight.IsNull())
            return Refuse(u"器械高を入力してください。", u"入力エラー", IDC_INSTRUMENT_HEIGHT);
        if (m_targetHeight.IsNull())
            return Refuse(u"目標高を入力してください。", u"入力エラー", IDC_TARGET_HEIGHT);
    }
    if (Empty(m_stationNo, m_stationName))
        return Refuse(u"器械点を指示してください。", u"入力エラー", IDC_STATION_NO);
    if (Empty(m_backsightNo, m_backsightName))
        return Refuse(u"後視点を指示してください。", u"入力エラー", IDC_BACKSIGHT_NO);
    Program& p = Program::Get();
    StationSettings s;
    s.stationNo = m_stationNo.GetPno();
    s.backsightNo = m_backsightNo.GetPno();
    s.instrumentHeight = m_formHasZ ? m_instrumentHeight.GetVal() : 0;
    s.targetHeight = m_formHasZ ? m_targetHeight.GetVal() : 0;
    // Stored before the coordinate question, so the entries are kept for the next opening even if
    // the user cancels there.
    StoreStationSettings(p.programNo, s);

    // Just the success of each lookup matters here. The backsight's values overwrite the station's
    // in x and y, and LoadStation supplies the station that the run uses.
    PointsKnown known;
    double x = 0, y = 0, z = 0;
    known.stationXY = m_stationNo.GetXY(&x, &y) == 0;
    known.stationZ = m_stationNo.GetZ(&z) == 0;
    known.backsightXY = m_backsightNo.GetXY(&x, &y) == 0;
    // A null question means there is nothing to ask. Answering OK goes on although coordinates are
    // missing.
    if (const char16_t* question = CoordinateQuestion(known, m_formHasZ))
        if (TMessageBox(question, u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
    // Program must hold the new station before the run screen opens, because that screen passes
    // p.station to its OutputRun while opening.
    p.stationNo = s.stationNo;
    p.backsightNo = s.backsightNo;
    p.station = LoadStation(ReadConditions(), s.stationNo, s.instrumentHeight, s.targetHeight);
    p.ShowScreen(IDD_OUTPUT_RUN);
}

} // namespace olza::handover
