/*
 * Runs two settings screens that follow one pattern: OnInitDialog fills the controls from the
 * record, and OnOK reads them back into it before the base class finishes. On the aiming screen
 * the selected method decides which other controls show and which description appears, so lay_out
 * runs once after filling and again at each change of method. The focus screen has three
 * independent switches and needs no layout step.
 */
#include "libs/tslinkT/screens/aim_set_dialog.h"

#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "libs/formkit/message_box.h"

#include "platform/core/constants.h"
#include "platform/user/user.h"

extern "C" int TSLINKGetStatus(int item);

namespace {

// Indexed by the method number that the list items carry as data (0 to 2), so the order here must
// match the AddItem calls in OnInitDialog.
const char16_t* const kDescriptions[] = {
    u"　　プリズムをレンズの視野内に入れるだけで\n　　自動的にプリズムを捕捉します。\n　　プリズム捕捉後は自"
    u"動追尾モードに"
    u"なります。\n　　ターゲットIDを使用して捕捉するプリズムを\n　　限定することもできます。\n\n　　追尾継続"
    u"時間は、ター"
    u"ゲット捕捉中に電柱などの\n　　遮蔽物の裏にプリズムが入る恐れがある場合に、\n　　この設定値を設定すれば"
    u"移動速度"
    u"をそのままに\n　　設定時間の間、機器は追尾を継続します。",
    u"　　静止したプリズム(20m～700m未満)"
    u"に高精度で\n　　ロックします。\n　　レンズ視野内に複数のプリズムが存在する時"
    u"に\n　　より良い性能を発揮します。\n　　標準測距開始前に高精度ロックを行います。\n　　\n　　※プリズムサ"
    u"ーチ、自動"
    u"追尾、ターゲットＩＤ、\n　　   "
    u"TRK測距が使用できません。\n　　※20m未満、700m以上のデータは、ﾅﾛｰｸﾞﾘｯﾌﾟ\n　　   精"
    u"度外データとなります。",
    u"　　静止したプリズム(250m～2500m未満)"
    u"に高精度で\n　　ロックします。\n　　レンズ視野内に複数のプリズムが存在するとき"
    u"に\n　　より良い性能を発揮します。\n　　標準測距開始前に高精度ロックを行います。\n　　\n　　※プリズムサ"
    u"ーチ、自動"
    u"追尾、ターゲットＩＤ、\n　　   "
    u"TRK測距が使用できません。\n　　※250m未満、2500m以上のデータは、ﾅﾛｰｸﾞﾘｯﾌﾟ\n　　   精"
    u"度外データとなります。",
};

constexpr uint32_t kTrackingTimeBit = 0x4000;

// The template's font size, and the description's.
constexpr int kDialogPoints = 9;
constexpr int kDescriptionPoints = 7;

} // namespace

AimSetDialog::AimSetDialog() : TsSettingsDialog(IDD_AIM_SET, 8) {}

BOOL AimSetDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    // Bit 0 offers method 1 and bit 1 offers method 2. If the record names a method that isn't
    // offered, SelectData falls back to the first item, method 0.
    const int caps2 = TSLINKGetStatus(3);
    dlg::AddItem(m_hWnd, IDC_AM_METHOD, u"プリズムホールド", 0);
    if (caps2 & 0x01)
        dlg::AddItem(m_hWnd, IDC_AM_METHOD, u"ナローグリップ", 1);
    if (caps2 & 0x02)
        dlg::AddItem(m_hWnd, IDC_AM_METHOD, u"ロングレンジ ナローグリップ", 2);
    dlg::SelectData(m_hWnd, IDC_AM_METHOD, record.aim_method);
    dlg::Check(m_hWnd, IDC_AM_OUTSIDE, record.aim_method > 0 && record.adopt_outside_grip > 0);
    // The stored time is one more than the seconds shown: 0 s is kept as 1 and 3 s as 4.
    int data = 1;
    for (const char16_t* text : {u" 0秒", u" 1秒", u" 2秒", u" 3秒"})
        dlg::AddItem(m_hWnd, IDC_AM_TIME, text, data++);
    dlg::SelectData(m_hWnd, IDC_AM_TIME, record.tracking_time);
    // Seven points of the dialog's nine: the longest line of a description fits the frame's width
    // whole, and every description its height.
    LOGFONT lf{};
    auto font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    if (font && ::GetObject(font, sizeof lf, &lf) != 0) {
        // Scales by 7/9 and keeps the sign: a height of -18 becomes -14.
        lf.lfHeight = MulDiv(lf.lfHeight, kDescriptionPoints, kDialogPoints);
        // WM_SETFONT doesn't hand the font over to the control, so it is held in a member that
        // outlives this call.
        m_description_font.CreateFontIndirect(&lf);
        ::SendDlgItemMessage(m_hWnd, IDC_AM_DESCRIPTION, WM_SETFONT,
                             reinterpret_cast<WPARAM>(m_description_font.GetSafeHandle()), FALSE);
    }
    lay_out();
    FinishInit(true);
    return TRUE;
}

// Works from the list's selection, not the record, which keeps the old method until OK. Method 0
// shows the tracking time, the others the out-of-precision switch.
void AimSetDialog::lay_out() {
    const LPARAM method = dlg::SelectedData(m_hWnd, IDC_AM_METHOD, 0);
    dlg::Show(m_hWnd, IDC_AM_OUTSIDE, method != 0);
    dlg::Show(m_hWnd, IDC_AM_TIME, method == 0);
    dlg::Show(m_hWnd, IDC_AM_TIME_LABEL, method == 0);
    if (method >= 0 && method <= 2)
        SetDlgItemText(IDC_AM_DESCRIPTION, kDescriptions[method]);
}

BOOL AimSetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_AM_METHOD) {
        if (HIWORD(wParam) == CBN_SELCHANGE)
            lay_out();
        return TRUE;
    }
    return TsSettingsDialog::OnCommand(wParam, lParam);
}

void AimSetDialog::OnOK() {
    record.aim_method = static_cast<int32_t>(dlg::SelectedData(m_hWnd, IDC_AM_METHOD, 0));
    // Only the option belonging to the chosen method is read. Method 0 clears the out-of-precision
    // switch, while the other methods leave the stored tracking time as it was.
    if (record.aim_method == 0) {
        record.adopt_outside_grip = 0;
        record.tracking_time = static_cast<int32_t>(dlg::SelectedData(m_hWnd, IDC_AM_TIME, 1));
        // Warns only when status 0 is non-zero and the instrument lacks the tracking time bit. The
        // chosen time stays in the record either way, and OK carries on.
        if (TSLINKGetStatus(0) != 0 && !(TSLINKGetStatus(2) & kTrackingTimeBit))
            TfxMessageBox(
                u"接続している機器は\n追尾継続時間の設定が行えません。\n（ファームアップが必要です）",
                MB_ICONHAND, 0);
    } else {
        record.adopt_outside_grip = dlg::Checked(m_hWnd, IDC_AM_OUTSIDE) ? 1 : 0;
    }
    TsSettingsDialog::OnOK();
}

FocusSetDialog::FocusSetDialog() : TsSettingsDialog(IDD_FOCUS_SET, 9) {}

BOOL FocusSetDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    dlg::Check(m_hWnd, IDC_FS_LINKED, record.focus_linked > 0);
    dlg::Check(m_hWnd, IDC_FS_ON_LOCK, record.focus_on_lock > 0);
    dlg::Check(m_hWnd, IDC_FS_TRIGGER, record.trigger_focus > 0);
    FinishInit(true);
    return TRUE;
}

// The record counts any value above 0 as on when shown, but 1 or 0 is what gets written back.
void FocusSetDialog::OnOK() {
    record.focus_linked = dlg::Checked(m_hWnd, IDC_FS_LINKED) ? 1 : 0;
    record.focus_on_lock = dlg::Checked(m_hWnd, IDC_FS_ON_LOCK) ? 1 : 0;
    record.trigger_focus = dlg::Checked(m_hWnd, IDC_FS_TRIGGER) ? 1 : 0;
    TsSettingsDialog::OnOK();
}
