/*
 * Runs the screen from which a test is set up and started. The counts are edited in two number
 * fields, each paired with an up-down, and every accepted step refreshes the time estimate. The
 * fields belong to this object, which goes away when another screen opens, so the counts are
 * copied to the shared state before registration or the start and read back from there when the
 * screen is next built.
 */
#include "programs/Ageing/main_screen.h"

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/ageing_state.h"

#include "common/shell_messages.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/updown.h"

#include <algorithm>

namespace olza::ageing {

BEGIN_MESSAGE_MAP(MainScreen, AgeingScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_AGE_PER_POINT_SPIN, IDC_AGE_SETS_SPIN, OnSpin)
ON_EN_KILLFOCUS(IDC_AGE_PER_POINT, OnFieldLeft)
ON_EN_KILLFOCUS(IDC_AGE_SETS, OnFieldLeft)
ON_BN_CLICKED(IDC_AGE_REGISTER, OnRegister)
ON_BN_CLICKED(IDC_AGE_START, OnStart)
ON_BN_CLICKED(IDC_AGE_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_AGE_BUTTON2, OnImport)
ON_BN_CLICKED(IDC_AGE_BUTTON3, OnExport)
END_MESSAGE_MAP()

MainScreen::MainScreen() : AgeingScreen(IDD_AGEING_MAIN) {}

BOOL MainScreen::OnInitDialog() {
    AgeingScreen::OnInitDialog();
    const ModuleState& s = State();
    SetText(IDC_AGE_TITLE, u"ＱＸ６エージング検査");
    ShowCount();
    LinkEdit(m_perPoint, IDC_AGE_PER_POINT, s.perPoint, kMinCount, kMaxCount, 3);
    LinkEdit(m_sets, IDC_AGE_SETS, s.sets, kMinCount, kMaxCount, 3);
    for (const auto& [spin, value] :
         {std::pair{IDC_AGE_PER_POINT_SPIN, s.perPoint}, {IDC_AGE_SETS_SPIN, s.sets}}) {
        // The range goes in before the position, because an up-down limits a new position to the
        // range it has at that moment.
        HWND control = ::GetDlgItem(m_hWnd, spin);
        ::SendMessage(control, UDM_SETBASE, 10, 0);
        ::SendMessage(control, UDM_SETRANGE32, kMinCount, kMaxCount);
        ::SendMessage(control, UDM_SETPOS32, 0, value);
    }
    ShowEstimate();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int MainScreen::ValueOf(TEditInt& field) {
    // The 1 stays in the field, so even a call that only refreshes the estimate fills an empty
    // field.
    if (field.IsNull())
        field.SetVal(1);
    return field.GetVal();
}

void MainScreen::StoreCounts() {
    ModuleState& s = State();
    s.perPoint = ValueOf(m_perPoint);
    s.sets = ValueOf(m_sets);
}

void MainScreen::ShowCount() {
    const int n = State().points.count();
    // Entry 0 is the reference and is not counted: five entries show as 4, and an empty list shows
    // 0 rather than -1.
    SetText(IDC_AGE_POINT_COUNT, format(u"%d点", n > 0 ? n - 1 : 0));
}

void MainScreen::ShowEstimate() {
    const int p = ValueOf(m_perPoint);
    const int s = ValueOf(m_sets);
    SetText(IDC_AGE_ESTIMATE, EstimateText(State().points.count(), p, s));
}

void MainScreen::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    const auto* spin = reinterpret_cast<NMUPDOWN*>(header);
    TEditInt& field = id == IDC_AGE_PER_POINT_SPIN ? m_perPoint : m_sets;
    *result = 0;
    // An empty field has no number to step from, so the click is ignored.
    if (field.IsNull())
        return;
    // The step starts from the field and not from the up-down's position, so a typed number
    // counts: 998 with a step of 5 stops at 999.
    const int value = std::clamp(field.GetVal() + spin->iDelta, kMinCount, kMaxCount);
    field.SetVal(value);
    field.DisplayValText();
    ::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(id)), UDM_SETPOS32, 0, value);
    ShowEstimate();
}

void MainScreen::OnRegister() {
    StoreCounts();
    AgeingProgram::Get().ShowScreen(IDD_AGEING_POINTS);
}

void MainScreen::OnStart() {
    StoreCounts();
    // A list with only the reference has nothing to measure, so at least two entries are needed.
    if (State().points.count() > 1) {
        AgeingProgram::Get().ShowScreen(IDD_AGEING_REFERENCE);
        return;
    }
    TMessageBox(u"エージング検査点が登録されていません。", u"エラー", MB_ICONHAND);
}

void MainScreen::OnEnd() {
    // The question is asked only when points are registered; with an empty list the program ends
    // at once.
    if (State().points.count() > 0 &&
        TMessageBox(u"検査点の登録は行いましたか？\nプログラムを終了します。\nよろしいですか？", u"確認",
                    MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    AgeingProgram::Get().RequestEnd();
}

void MainScreen::TakeCount(TEditInt& field, int spin, int value) {
    if (value >= kMinCount && value <= kMaxCount) {
        field.SetVal(value);
        field.DisplayValText();
    }
    ::SendMessage(::GetDlgItem(m_hWnd, spin), UDM_SETPOS32, 0, std::clamp(value, kMinCount, kMaxCount));
}

} // namespace olza::ageing
