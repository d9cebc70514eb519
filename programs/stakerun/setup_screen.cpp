/*
 * Collects the work name, the instrument and backsight points and the instrument height, and
 * stores them before the user can go on. StakeValidateSetup is the gate: both the registration and
 * the selection are reached only after it returns 0. Its input is read from the fields into local
 * copies, and the shared state is handed to the writing calls only when the tests have passed. The
 * zero set, the conditions and the backsight check work without that gate.
 */
#include "programs/stakerun/setup_screen.h"

#include "programs/stakerun/program.h"
#include "programs/stakerun/register_dialog.h"
#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_conditions.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_setup_actions.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"
#include "programs/stakerun/stakerun_constants.h"

namespace olza::stakerun {

using namespace olza::stake;

namespace {

// Private message number given to StakeSetupEvent; when it arrives at this window, OnCheckStep
// runs the backsight check.
constexpr UINT kCheckStep = WM_USER + 1;

} // namespace

BEGIN_MESSAGE_MAP(SetupScreen, TDialog)
ON_BN_CLICKED(IDC_SETUP_END, OnEnd)
ON_BN_CLICKED(IDC_SETUP_REGISTER, OnRegister)
ON_BN_CLICKED(IDC_SETUP_CONDITIONS, OnConditions)
ON_BN_CLICKED(IDC_SETUP_ZERO, OnZero)
ON_BN_CLICKED(IDC_SETUP_NEXT, OnNext)
ON_BN_CLICKED(IDC_SETUP_3D, On3D)
ON_BN_CLICKED(IDC_SETUP_STATION_XY, OnStationXY)
ON_BN_CLICKED(IDC_SETUP_BACKSIGHT_XY, OnBacksightXY)
ON_EN_KILLFOCUS(IDC_SETUP_STATION_NO, OnStationLeft)
ON_EN_KILLFOCUS(IDC_SETUP_STATION_NAME, OnStationLeft)
ON_EN_KILLFOCUS(IDC_SETUP_BACKSIGHT_NO, OnBacksightLeft)
ON_EN_KILLFOCUS(IDC_SETUP_BACKSIGHT_NAME, OnBacksightLeft)
ON_MESSAGE(WM_USER + 100, OnInstrumentEvent)
ON_MESSAGE(kCheckStep, OnCheckStep)
END_MESSAGE_MAP()

SetupScreen::SetupScreen() : TDialog(IDD_STAKE_SETUP) {}

BOOL SetupScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const StakeState& s = StakeStateOf();
    SetDlgItemText(IDC_STAKE_TITLE, s.entry.text.c_str());
    LinkEdit(m_name, IDC_SETUP_NAME, s.entry.name.c_str(), 12);
    LinkEdit(m_height, IDC_SETUP_HEIGHT, s.setup.instrumentHeight, 0.0, 9.999, 3, 1);
    LinkEdits(m_stationNo, IDC_SETUP_STATION_NO, m_stationName, IDC_SETUP_STATION_NAME);
    LinkEdits(m_backsightNo, IDC_SETUP_BACKSIGHT_NO, m_backsightName, IDC_SETUP_BACKSIGHT_NAME);
    m_stationNo.SetPno(s.setup.instrumentPoint);
    m_backsightNo.SetPno(s.setup.backsightPoint);
    CheckDlgButton(IDC_SETUP_3D, StakeIs3D() ? BST_CHECKED : BST_UNCHECKED);
    // False keeps the focus from moving to the height while the dialog is opening; On3D passes
    // true because there the user has just ticked the box.
    Apply3D(false);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void SetupScreen::Apply3D(bool focus) {
    const bool on = IsDlgButtonChecked(IDC_SETUP_3D) == BST_CHECKED;
    GetDlgItem(IDC_SETUP_HEIGHT)->EnableWindow(on);
    if (on) {
        if (focus)
            m_height.SetFocus();
    } else {
        // Unticking discards a typed height, so ticking the box again starts from 0.0.
        m_height.SetVal(0.0);
    }
}

void SetupScreen::On3D() {
    Apply3D(true);
}

// Returns at the first failing test, with the focus put on the field when input is missing.
// Missing plane coordinates stop the set-up, while a missing height of the instrument point is
// only a question, asked in 3D alone.
int SetupScreen::StakeValidateSetup() {
    StakeState& s = StakeStateOf();
    // Both records are copies, so a refused set-up leaves the shared ones as they were.
    StakeEntry entry = s.entry;
    StakeSetupRecord setup = s.setup;
    entry.name = m_name.GetVal().GetString();
    const bool threeD = IsDlgButtonChecked(IDC_SETUP_3D) == BST_CHECKED;
    if (threeD) {
        if (m_height.IsNull()) {
            TMessageBox(u"器械高を入力してください。", u"入力エラー", MB_ICONHAND);
            m_height.SetFocus();
            return -1;
        }
        setup.instrumentHeight = m_height.GetVal();
    } else {
        // Without 3D the record gets the no-value mark, not the 0.0 that Apply3D shows in the
        // field.
        setup.instrumentHeight = records::kStakeNoValue;
    }
    setup.instrumentPoint = m_stationNo.GetPno();
    if (setup.instrumentPoint == kNone) {
        TMessageBox(u"器械点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_stationNo.SetFocusPnonm();
        return -1;
    }
    if (StakeHasXY(setup.instrumentPoint) != 0) {
        TMessageBox(u"器械点座標が未登録です。", u"確認", MB_ICONHAND);
        return -1;
    }
    if (threeD && StakeHasZ(setup.instrumentPoint) != 0 &&
        TMessageBox(u"器械点のＺ座標が未登録です。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return -1;
    setup.backsightPoint = m_backsightNo.GetPno();
    if (setup.backsightPoint == kNone) {
        TMessageBox(u"後視点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_backsightNo.SetFocusPnonm();
        return -1;
    }
    // Just the plane coordinates are required here; unlike the instrument point, the backsight is
    // not asked for a height even in 3D.
    if (StakeHasXY(setup.backsightPoint) != 0) {
        TMessageBox(u"後視点座標が未登録です。", u"確認", MB_ICONHAND);
        return -1;
    }
    // The order matters: the work is created first, and if that fails the set-up is not written at
    // all.
    if (StakeCreateWork(entry) != 0 || StakeWriteSetup(&setup) != 0) {
        StakeShowWriteError(GetSafeHwnd());
        return -1;
    }
    return 0;
}

void SetupScreen::StakeBacksightCheck() {
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function. The points come from the fields, so the check also works before the set-up is
    // stored.
    stake::StakeBacksightCheck(GetSafeHwnd(), m_stationNo.GetPno(), m_backsightNo.GetPno());
}

void SetupScreen::OnEnd() {
    StakePostEnd();
}

void SetupScreen::OnRegister() {
    // The registration reads its radius and instrument point from the shared set-up, so the fields
    // have to be stored before it opens.
    if (StakeValidateSetup() != 0)
        return;
    RegisterDialog dialog(this);
    dialog.DoModal();
}

void SetupScreen::OnConditions() {
    StakeConditionsDialog(GetSafeHwnd());
}

void SetupScreen::OnZero() {
    StakeAskZeroSet(GetSafeHwnd());
}

void SetupScreen::OnNext() {
    if (StakeValidateSetup() != 0)
        return;
    if (StakeCondition(0) != 0)
        TSLINKGuideBeacon(1);
    // Makes the selection open on the first point of the list. With an empty list the index
    // matches nothing, and the selection leaves its number field unfilled.
    StakeSetCurrent(0);
    StakeSwitchScreen(IDD_STAKE_SELECT);
}

void SetupScreen::OnStationXY() {
    // Taken from the check box, not from StakeIs3D, since the stored set-up may still lag behind
    // what is ticked.
    const bool threeD = IsDlgButtonChecked(IDC_SETUP_3D) == BST_CHECKED;
    StakePointInput(GetSafeHwnd(), m_stationNo, m_stationName, u"器械点を入力してください。", threeD ? 1 : 0);
}

void SetupScreen::OnBacksightXY() {
    StakePointInput(GetSafeHwnd(), m_backsightNo, m_backsightName, u"後視点を入力してください。", 0);
}

void SetupScreen::OnStationLeft() {
    // Comes first, so that the point entry is settled before StakeForgetPoints runs. The name
    // field ends up here too.
    m_stationNo.PutPnonm();
    StakeForgetPoints();
}

void SetupScreen::OnBacksightLeft() {
    m_backsightNo.PutPnonm();
    StakeForgetPoints();
}

LRESULT SetupScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    StakeSetupEvent(GetSafeHwnd(), kCheckStep, code);
    return 0;
}

LRESULT SetupScreen::OnCheckStep(WPARAM, LPARAM) {
    StakeBacksightCheck();
    return 0;
}

} // namespace olza::stakerun
