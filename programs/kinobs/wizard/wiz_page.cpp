/*
 * Builds the frame that the wizard's pages share: the title, the step list with the page's own
 * step selected, and the question before the program ends.
 */
#include "programs/kinobs/wizard/wiz_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "libs/formkit/column_width.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(WizPage, RoverPage)
ON_BN_CLICKED(IDC_PAGE_END, OnAbort)
ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
END_MESSAGE_MAP()

BOOL WizPage::OnInitDialog() {
    RoverPage::OnInitDialog();
    SetTitleText();
    const char16_t* const rows[] = {u"①観測の前に", u"②設定確認", u"③ｱﾝﾃﾅ設定", u"④基準点選択",
                                    u"⑤通話接続",   u"⑥観測",     u"⑦通話切断"};
    // Steps 5 and 7 are passed over when the correction link does not dial.
    const bool dials = Settings().DeviceDials();
    m_steps.SubclassDlgItem(IDC_WIZ_STEPS, this);
    m_steps.InsertColumn(0, u"作業項目", LVCFMT_LEFT, formkit::ColumnWidth(100));
    m_steps.SetRedraw(FALSE);
    for (int i = 0; i < 7; ++i) {
        m_steps.InsertItem(i, rows[i]);
        // Rows 4 and 6 are steps ⑤ and ⑦, as the index counts from 0; item data 1 marks them as
        // passed over.
        m_steps.SetItemData(i, !dials && (i == 4 || i == 6) ? 1 : 0);
    }
    // Needs the wizard's slots to be consecutive and in step order: slot 156 less 151 gives row 5,
    // which is ⑥観測.
    const int current = Slot() - kSlotVrsNotice;
    m_steps.SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_steps.EnsureVisible(current, FALSE);
    m_steps.SetRedraw(TRUE);
    m_steps.SetUp();
    return TRUE;
}

// Without a connection there is no question and the answer is true.
bool WizPage::ConfirmEnd() {
    return !Work().job.connected ||
           Box(u"通話を切断しましたか？\nプログラムを終了します。\n\nよろしいですか？", u"確認",
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void WizPage::OnAbort() {
    if (ConfirmEnd())
        Nav(kNavEnd);
}

} // namespace olza::kinobs
