#include "programs/setobs-common/auto_start_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/controls/button.h"

namespace olza::setobs {

namespace {

constexpr const char16_t* kSemiText =
    u"半自動は、観測対象点へ自動的に旋回します。\n※視準作業と記録作業は手動で行います。";
constexpr const char16_t* kFullText =
    u"全自動は、観測対象点への旋回→プリズムの捕捉\n→データの取得まで、すべて自動で行います。\n"
    u"※プリズムモードのみでの計測となります。";
constexpr const char16_t* kFullDistanceLine = u"\n※すべての1rデータに対して距離計測が必要です。";

// The controls of 350's template and of 351/352's.
struct StartIds {
    int semi, full, explanation, remaining, lockOff, robotic, manual;
};
constexpr StartIds kCtrlIds{IDC_AS_SEMI,     IDC_AS_FULL,    IDC_AS_EXPLANATION, IDC_AS_REMAINING,
                            IDC_AS_LOCK_OFF, IDC_AS_ROBOTIC, IDC_AS_MANUAL};
constexpr StartIds kSpurIds{IDC_SAS_SEMI,     IDC_SAS_FULL,    IDC_SAS_EXPLANATION, IDC_SAS_REMAINING,
                            IDC_SAS_LOCK_OFF, IDC_SAS_ROBOTIC, IDC_SAS_MANUAL};
const StartIds& StartScreenIds() {
    return Ctx().control() ? kCtrlIds : kSpurIds;
}

} // namespace

AutoStartScreen::AutoStartScreen(uint8_t* semiAutomatic, CWnd* parent)
    : TDialog(Ctx().control() ? IDD_AUTO_START : IDD_SPUR_AUTO_START, parent),
      m_semiAutomatic(semiAutomatic) {}

BOOL AutoStartScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    // Over the screen above the status bar: at its owner's client origin its 計測開始 would lie
    // under the bar.
    ShowWindow(SW_SHOWNORMAL);
    const bool robotic = TSLINKGetStatus(1) != 0;
    const StartIds& ids = StartScreenIds();
    GetDlgItem(robotic ? ids.robotic : ids.manual)->ShowWindow(SW_SHOW);
    CheckDlgButton(ids.lockOff, Ctx().settings.lockOff ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(ids.semi, BST_CHECKED);
    ShowMode(false);
    int total = 0;
    if (Ctx().control()) {
        // While the second set pair is observed 1L is done with.
        const CtrlRemaining left = RemainingCtrl();
        total = left.total;
        SetDlgItemText(ids.remaining, format(u"1L:%3d点\n2L:%3d点\n2r:%3d点\n計:%3d点", left.set1L,
                                             left.set2L, left.set2r, left.total)
                                          .c_str());
    } else {
        total = RemainingSpur().face1;
        SetGothicFont(GetDlgItem(ids.remaining));
        SetDlgItemText(ids.remaining, format(u"1L:%3d点", total).c_str());
    }
    GetDlgItem(IDOK)->EnableWindow(total != 0);
    return TRUE;
}

bool AutoStartScreen::Full() const {
    return IsDlgButtonChecked(StartScreenIds().full) == BST_CHECKED;
}

void AutoStartScreen::ShowMode(bool full) {
    const bool robotic = TSLINKGetStatus(1) != 0;
    std::u16string text = full ? kFullText : kSemiText;
    if (full && robotic)
        text += kFullDistanceLine;
    SetDlgItemText(StartScreenIds().explanation, text.c_str());
    const bool lockOffShown = full && !robotic && TSLINKGetCnfMode(90) == 0;
    GetDlgItem(StartScreenIds().lockOff)->ShowWindow(lockOffShown ? SW_SHOW : SW_HIDE);
}

BOOL AutoStartScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == StartScreenIds().semi || id == StartScreenIds().full)) {
        ShowMode(id == StartScreenIds().full);
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void AutoStartScreen::OnOK() {
    const bool full = Full();
    const int measured = Ctx().control() ? AllFirstSetDistancesMeasured() : AllFaceLeftDistancesMeasured();
    if (full && TSLINKGetStatus(1) == 1 && measured == 0) {
        TMessageBox(u"1rの観測データで距離が計測されていない点がありますので全自動で開始できません。\n観測デ"
                    u"ータを確認ください。",
                    u"確認", MB_ICONHAND);
        return;
    }
    if (full && TSLINKGetMsrMode(2) == 1) {
        if (TMessageBox(u"全自動での観測は、すべてプリズムモードで観測を行います。\nプリズムモードに切り替え"
                        u"ます。\nよろしいですか？",
                        u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        TSLINKSetMsrMode(2, 0);
    }
    if (TMessageBox(u"自動対回観測を開始します。\nよろしいですか？\n\n注意：精度劣化の原因となるため、\n"
                    u"　　　機器動作中は手を触れないで\n　　　ください。",
                    u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    *m_semiAutomatic = full ? 0 : 1;
    Ctx().settings.lockOff =
        TSLINKGetCnfMode(90) == 0 && IsDlgButtonChecked(StartScreenIds().lockOff) == BST_CHECKED;
    EndDialog(IDOK);
}

} // namespace olza::setobs
