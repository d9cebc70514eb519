/*
 * Takes the instrument height, the station and the backsight, and stores them before the automatic
 * measurement opens. The fields start from the set-up held by CheckWork. The button ranges all
 * lead to OnButton, whose last numbered button calls Next: it validates, writes the set-up, has
 * points registered if there are none, and changes the screen. What is typed reaches the work
 * record only through that write.
 */
#include "programs/coordcheck/setup_screen.h"

#include "programs/coordcheck/check_geometry.h"
#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"
#include "programs/coordcheck/points_dialog.h"
#include "programs/coordcheck/program.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::coordcheck {

BEGIN_MESSAGE_MAP(SetupScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_CHECK_STATION_NO, IDC_CHECK_BACKSIGHT_NAME, OnPointLeft)
ON_COMMAND_RANGE(IDC_CHECK_BUTTON1, IDC_CHECK_BUTTON6, OnButton)
ON_COMMAND_RANGE(IDC_CHECK_STATION_INPUT, IDC_CHECK_BACKSIGHT_INPUT, OnButton)
END_MESSAGE_MAP()

SetupScreen::SetupScreen() : ModelessScreen(IDD_CHECK_SETUP) {}

BOOL SetupScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    const CheckWork& w = CheckWork::Get();
    SetText(IDC_CHECK_TITLE, w.header().title);
    LinkEdit(m_ih, IDC_CHECK_IH, w.setup().instrumentHeight, 0.0, 9.999, 3, 1);
    LinkEdits(m_station, IDC_CHECK_STATION_NO, m_stationName, IDC_CHECK_STATION_NAME);
    LinkEdits(m_backsight, IDC_CHECK_BACKSIGHT_NO, m_backsightName, IDC_CHECK_BACKSIGHT_NAME);
    m_station.SetPno(w.setup().stationNo);
    m_backsight.SetPno(w.setup().backsightNo);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Three cases count as no point: an empty field, the kCheckNoPoint marker, and any number of 0 or
// below.
bool SetupScreen::Empty(TEditPno& no) {
    return no.IsNull() || no.GetPno() == records::kCheckNoPoint || no.GetPno() <= 0;
}

void SetupScreen::OnPointLeft(UINT id) {
    // The split relies on the order of the resource ids: both station fields come up to
    // IDC_CHECK_STATION_NAME, both backsight fields after it.
    TEditPno& no = id <= IDC_CHECK_STATION_NAME ? m_station : m_backsight;
    no.PutPnonm();
}

void SetupScreen::OnButton(UINT id) {
    // This runs ahead of every button, so a nonzero low word of the status leads to TSLINKStopDist
    // before a box opens or the screen changes.
    if ((TSLINKGetStatus(7) & 0xFFFF) != 0)
        TSLINKStopDist();
    switch (id) {
    case IDC_CHECK_BUTTON1:
        CheckProgram::Get().RequestEnd();
        return;
    case IDC_CHECK_BUTTON4:
        if (Box(u"水平角を０度に設定します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            TSLINKInputHAngle(0);
        return;
    case IDC_CHECK_BUTTON5:
        CheckProgram::Get().ShowScreen(IDD_CHECK_MENU);
        return;
    case IDC_CHECK_BUTTON6:
        Next();
        return;
    case IDC_CHECK_STATION_INPUT:
    case IDC_CHECK_BACKSIGHT_INPUT: {
        const bool station = id == IDC_CHECK_STATION_INPUT;
        TEditPno& no = station ? m_station : m_backsight;
        TEditPnm& name = station ? m_stationName : m_backsightName;
        if (Empty(no)) {
            Box(station ? u"器械点を入力してください。" : u"後視点を入力してください。", u"確認", MB_ICONHAND);
            no.SetFocusPnonm();
            return;
        }
        JZaInput(no.GetPno(), name.GetPnm().GetString(), station ? 1 : 0);
        return;
    }
    default:
        return;
    }
}

bool SetupScreen::Validate() {
    if (m_ih.IsNull()) {
        Box(u"器械高を入力してください。", u"入力エラー", MB_ICONHAND);
        m_ih.SetFocus();
        return false;
    }
    if (Empty(m_station)) {
        Box(u"器械点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_station.SetFocusPnonm();
        return false;
    }
    if (Empty(m_backsight)) {
        Box(u"後視点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_backsight.SetFocusPnonm();
        return false;
    }
    // This box already names Z=0.000 for the station, so its answer is returned directly and the
    // question about a missing Z is not asked as well.
    if (PointXYMissing(m_station.GetPno()) != 0 || PointXYMissing(m_backsight.GetPno()) != 0)
        return Box(u"器械点もしくは後視点の\n座標が未登録です。\n器械点座標を\n  X=0.000,Y=0.000,Z=0.000\n"
                   u"後視点座標を\n  X=10.000,Y=0.000\nとして作業を進めますか？",
                   u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    if (PointZMissing(m_station.GetPno()) != 0)
        return Box(u"器械点のZ座標が未登録です。\n器械点のZ座標をZ=0.000として\n作業を進めますか？", u"確認",
                   MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    return true;
}

void SetupScreen::Next() {
    if (!Validate())
        return;
    CheckWork& w = CheckWork::Get();
    // Working on a copy keeps the set-up fields not entered here, and a failed write leaves the
    // user on this screen.
    CheckSetupRecord s = w.setup();
    s.instrumentHeight = m_ih.GetVal();
    s.stationNo = m_station.GetPno();
    s.backsightNo = m_backsight.GetPno();
    StampSetup(&s);
    if (w.WriteSetup(s) != 0)
        return;
    if (w.count() == 0) {
        PointsDialog dialog(this);
        dialog.DoModal();
    }
    // The count is read again because the points dialog may have been closed with nothing
    // registered; the set-up is then already stored, but this screen stays.
    if (w.count() > 0)
        CheckProgram::Get().ShowScreen(IDD_CHECK_AUTO);
}

} // namespace olza::coordcheck
