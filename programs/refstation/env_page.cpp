/*
 * Gives the environment wizard's pages their shared frame: title, step list and the two buttons. A
 * derived page fills its controls after EnvPage::OnInitDialog and supplies Save. On "next", OnNext
 * calls Save first and reports to the frame only if it returned true, so a refused setting leaves
 * the page open.
 */
#include "programs/refstation/env_page.h"

#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::refstation {

BEGIN_MESSAGE_MAP(EnvPage, BasePage)
ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

BOOL EnvPage::OnInitDialog() {
    BasePage::OnInitDialog();
    const bool rtk = Program().Rtk();
    SetDlgItemText(IDC_PAGE_TITLE, rtk ? u"RTK基準局の環境設定" : u"VRS基準局の環境設定");
    // The page ids run in step order, so the distance from the first one is the step's index: 149
    // - 147 = 2 selects ③.
    const int current = Id() - kPageSettingsFirst;
    if (rtk) {
        ShowSteps(u"設定項目",
                  {u"①測地系", u"②座標系", u"③ｼﾞｵｲﾄﾞ補正", u"④基準局入力", u"⑤通信機器", u"⑥通信ポート",
                   u"⑦通信条件"},
                  current);
    } else {
        // A VRS base sends nothing: no correction link.
        ShowSteps(u"設定項目", {u"①測地系", u"②座標系", u"③ｼﾞｵｲﾄﾞ補正", u"④基準局入力"}, current);
    }
    return TRUE;
}

bool EnvPage::Last() const {
    return Id() == kPageSettingsLast;
}

void EnvPage::OnBack() {
    Report(kButtonBack);
}

void EnvPage::OnNext() {
    if (!Save())
        return;
    // The frame leaves the wizard on 1000, after what earlier pages confirmed.
    Report(Last() ? kButtonEnd : kButtonNext);
}

bool EnvPage::NothingChosen(const char16_t* message) {
    ShowBox(GetSafeHwnd(), message, u"エラー", MB_ICONHAND);
    return false;
}

} // namespace olza::refstation
