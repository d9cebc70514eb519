/*
 * Shows the preparation notice in its VRS or RTK wording, and lets the surveyor go on only when a
 * base is registered.
 */
#include "programs/kinobs/wizard/prep_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(WizPrepDialog, WizPage)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

WizPrepDialog::WizPrepDialog() : WizPage(IDD_WIZ_PREP, kSlotVrsNotice) {}

BOOL WizPrepDialog::OnInitDialog() {
    WizPage::OnInitDialog();
    SetDlgItemText(IDC_WIZ_PREP_TEXT, Program().vrs
                                          ? u"ＶＲＳ観測を始める前には、\n予め使用する仮想基準点を\n"
                                            u"「ＶＲＳ基準局設置」にて\n登録しておいてください。"
                                          : u"ＲＴＫ観測を始める前には、\n予め使用する基準点を\n"
                                            u"「ＲＴＫ基準局設置」にて\n登録しておいてください。");
    // The box says hide while the setting says show, so the two are opposites: 0 ticks the box,
    // and OnNext stores 0 for a ticked one.
    CheckDlgButton(IDC_WIZ_PREP_HIDE, Settings().noticePage == 0 ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_PAGE_NEXT)->EnableWindow(Work().BaseCount() > 0 ? TRUE : FALSE);
    return TRUE;
}

void WizPrepDialog::OnNext() {
    // Repeats the condition that enables the button; leaving any other way does not store the
    // check box.
    if (Work().BaseCount() < 1)
        return;
    Settings().noticePage = IsDlgButtonChecked(IDC_WIZ_PREP_HIDE) == BST_CHECKED ? 0 : 1;
    Nav(kNavNext);
}

} // namespace olza::kinobs
