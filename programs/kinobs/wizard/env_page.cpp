/*
 * Supplies the frame shared by the settings steps: the caption, the step list and the back and
 * next buttons. A derived page calls this OnInitDialog first, then fills its own controls, and
 * provides Save. The next button moves on only when Save returns true, with the code that NextCode
 * gives.
 */
#include "programs/kinobs/wizard/env_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"

#include "libs/formkit/column_width.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(EnvPage, RoverPage)
ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNextButton)
END_MESSAGE_MAP()

const char16_t* EnvCaption() {
    return Program().vrs ? u"VRS移動局の環境設定" : u"RTK移動局の環境設定";
}

BOOL EnvPage::OnInitDialog() {
    RoverPage::OnInitDialog();
    SetDlgItemText(IDC_PAGE_TITLE, EnvCaption());
    // Rows 4 and 5 follow the device the link-device step saved.
    const bool ntrip = Settings().DeviceIsNtrip();
    const char16_t* const rows[] = {u"①測地系",
                                    u"②座標系",
                                    u"③ｼﾞｵｲﾄﾞ補正",
                                    u"④通信機器",
                                    ntrip ? u"⑤接続設定" : u"⑤通信ポート",
                                    ntrip ? u"⑥アクセス設定" : u"⑥通信条件",
                                    u"⑦登録条件"};
    m_steps.SubclassDlgItem(IDC_ENV_STEPS, this);
    m_steps.InsertColumn(0, u"設定項目", LVCFMT_LEFT, formkit::ColumnWidth(100));
    m_steps.SetRedraw(FALSE);
    for (int i = 0; i < 7; ++i) {
        m_steps.InsertItem(i, rows[i]);
        m_steps.SetItemData(i, 0);
    }
    // The row is the distance of the page's slot from the first settings slot, so the slots must
    // be consecutive and in the order of the rows above: a slot two after the first selects row 2,
    // the geoid step.
    const int current = Slot() - kSlotSettingsFirst;
    m_steps.SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_steps.SetRedraw(TRUE);
    m_steps.SetUp();
    return TRUE;
}

void EnvPage::OnNextButton() {
    if (Save())
        Nav(NextCode());
}

} // namespace olza::kinobs
