/*
 * The receiver step of the RTK set-up: it binds the shared receiver fields to its own controls and
 * on Next copies the choice into the draft. The draft is held by reference and must outlive the
 * page.
 */
#include "programs/refstation/receiver_page.h"

#include "programs/refstation/navigation.h"
#include "programs/refstation/refstation_resource.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::refstation {

BEGIN_MESSAGE_MAP(ReceiverPage, BasePage)
ON_BN_CLICKED(IDC_SERIAL_DROP, OnSerialDrop)
ON_CBN_SELCHANGE(IDC_SERIAL_HISTORY, OnSerialChosen)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

ReceiverPage::ReceiverPage(BaseDraft& draft) : BasePage(IDD_RECEIVER_PAGE, kPageReceiver), m_draft(draft) {}

BOOL ReceiverPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    ShowSetupSteps();
    m_fields.Bind(*this);
    return TRUE;
}

LRESULT ReceiverPage::OnGnss(WPARAM code, LPARAM) {
    if (code == 1 || code == 2)
        m_fields.CheckConnected();
    return 0;
}

void ReceiverPage::OnNext() {
    ReceiverChoice choice;
    // A refused choice leaves draft and settings untouched and the page on screen.
    if (!m_fields.Take(GetSafeHwnd(), &choice))
        return;
    // The draft is complete before Report, since the frame may already build the next page during
    // that call.
    PutRecordText(m_draft.rec.receiverModel, choice.model);
    PutRecordText(m_draft.rec.receiverSerial, choice.serial);
    m_fields.Save(choice);
    Report(kButtonNext);
}

} // namespace olza::refstation
