/*
 * Edits the check settings on a working copy. OnInitDialog loads the stored values into the
 * controls and into m_xy and m_z, and the live settings are written only in OnOK. The tick box
 * handlers all go through OnBox, which refreshes the enabled controls and shows the explanation of
 * the box just clicked.
 */
#include "programs/kinobs/check_settings_dialog.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/limits_dialog.h"
#include "programs/kinobs/spin_edit.h"

#include "outside/beeper/beeper.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/button.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(CheckSettingsDialog, TDialog)
ON_BN_CLICKED(IDC_CHK_DIFF, OnDiffBox)
ON_BN_CLICKED(IDC_CHK_DISTANCE, OnDistanceBox)
ON_BN_CLICKED(IDC_CHK_INIT_MSG, OnInitMsgBox)
ON_BN_CLICKED(IDC_CHK_INIT_CHECK, OnInitCheckBox)
ON_BN_CLICKED(IDC_CHK_DIFF_LIMITS, OnLimits)
ON_BN_CLICKED(IDC_CHK_BEEP_TEST, OnBeepTest)
ON_NOTIFY(UDN_DELTAPOS, IDC_CHK_LIMIT_SPIN, OnSpin)
END_MESSAGE_MAP()

namespace {

struct Explanation {
    int box;
    const char16_t* title;
    const char16_t* text;
};

constexpr Explanation kExplanations[] = {
    {IDC_CHK_DIFF, u"較差表示",
     u"同一観測点に対して２回目以降の観測時、較差の\n表示を行います。\nまた、較差制限を設定しておくと較差チェ"
     u"ックも\n行えます。"},
    {IDC_CHK_DISTANCE, u"観測距離の超過音",
     u"基準局からの観測距離が、設定した制限距離より\n長くなった時に、警告音を鳴らします。"},
    {IDC_CHK_INIT_MSG, u"初期化確認メッセージ",
     u"観測タイプを切り替えた時に、受信機の初期化を\n促す確認メッセージを表示します。"},
    {IDC_CHK_INIT_CHECK, u"初期化チェック",
     u"初期化が発生した時に、初期化を２回行い較差の\n表示を行います。\n１回目は初期化点の座標を表示します。\n"
     u"２回目は１回目との較差を表示します。"},
};

} // namespace

CheckSettingsDialog::CheckSettingsDialog(CWnd* parent) : TDialog(IDD_CHECK_SETTINGS, parent) {}

BOOL CheckSettingsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const CheckSettings& c = Settings().check;
    InitSpinEdit(*this, IDC_CHK_LIMIT, IDC_CHK_LIMIT_SPIN, c.distLimit, 4, 1, 9999);
    m_xy = c.diffXY;
    m_z = c.diffZ;
    CheckDlgButton(IDC_CHK_DIFF, c.showDiff != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHK_DISTANCE, c.distWarn != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHK_INIT_MSG, c.initMsg != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHK_INIT_CHECK, c.initCheck != 0 ? BST_CHECKED : BST_UNCHECKED);
    Enable();
    Explain(IDC_CHK_DIFF);
    return TRUE;
}

bool CheckSettingsDialog::Ticked(int id) const {
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

// The limits stay reachable while either the differences display or the initialisation check is
// ticked, as both report differences. The limit distance and its sound test depend on the distance
// box alone.
void CheckSettingsDialog::Enable() {
    GetDlgItem(IDC_CHK_DIFF_LIMITS)->EnableWindow(Ticked(IDC_CHK_DIFF) || Ticked(IDC_CHK_INIT_CHECK));
    const bool distance = Ticked(IDC_CHK_DISTANCE);
    for (int id : {IDC_CHK_BEEP_TEST, IDC_CHK_LIMIT, IDC_CHK_LIMIT_SPIN})
        GetDlgItem(id)->EnableWindow(distance);
}

void CheckSettingsDialog::Explain(int box) {
    for (const Explanation& e : kExplanations)
        if (e.box == box) {
            SetDlgItemText(IDC_CHK_TITLE, e.title);
            SetDlgItemText(IDC_CHK_TEXT, e.text);
        }
    // The sound test belongs to the distance explanation, so it is visible only with that one;
    // Enable decides separately whether it can be pressed.
    GetDlgItem(IDC_CHK_BEEP_TEST)->ShowWindow(box == IDC_CHK_DISTANCE ? SW_SHOW : SW_HIDE);
}

// Enable has to run before the focus moves, since a disabled edit cannot take the keyboard.
void CheckSettingsDialog::OnBox(int box) {
    Enable();
    Explain(box);
    if (box == IDC_CHK_DISTANCE && Ticked(box))
        GetDlgItem(IDC_CHK_LIMIT)->SetFocus();
}

// LimitsDialog gets pointers to m_xy and m_z, not to the stored settings, so new limits wait here
// until OnOK copies them.
void CheckSettingsDialog::OnLimits() {
    LimitsDialog dialog = LimitsDialog::Differences(&m_xy, &m_z, this);
    dialog.DoModal();
}

void CheckSettingsDialog::OnBeepTest() {
    SoundBeep(7, 0);
}

void CheckSettingsDialog::OnSpin(NMHDR* header, LRESULT* result) {
    *result = 1; // the dialog moves the spin itself
    StepSpinEdit(*this, IDC_CHK_LIMIT, IDC_CHK_LIMIT_SPIN, reinterpret_cast<NMUPDOWN*>(header)->iDelta, 0,
                 9999);
}

void CheckSettingsDialog::OnOK() {
    CheckSettings& c = Settings().check;
    // An entry that is no number or lies outside 1 to 9999 leaves the previous limit in place:
    // 12000 is dropped, while the other settings are still stored and the dialog closes.
    if (const std::optional<int> v = EditNumber(*this, IDC_CHK_LIMIT); v && *v >= 1 && *v <= 9999)
        c.distLimit = *v;
    c.showDiff = Ticked(IDC_CHK_DIFF) ? 1 : 0;
    c.distWarn = Ticked(IDC_CHK_DISTANCE) ? 1 : 0;
    c.initMsg = Ticked(IDC_CHK_INIT_MSG) ? 1 : 0;
    c.initCheck = Ticked(IDC_CHK_INIT_CHECK) ? 1 : 0;
    c.diffXY = m_xy;
    c.diffZ = m_z;
    SaveCheckSettings();
    EndDialog(IDOK);
}

} // namespace olza::kinobs
