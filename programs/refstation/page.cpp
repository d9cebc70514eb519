#include "programs/refstation/page.h"

#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::refstation {

BEGIN_MESSAGE_MAP(BasePage, TDialog)
ON_MESSAGE(kWmGpsNotify, OnGnssMessage)
ON_BN_CLICKED(IDC_PAGE_END, OnEndButton)
END_MESSAGE_MAP()

void BasePage::Report(int button) {
    if (CWnd* frame = GetParent())
        ::SendMessage(frame->GetSafeHwnd(), kWmBasePage, static_cast<WPARAM>(m_id),
                      static_cast<LPARAM>(button));
}

void BasePage::OnEndButton() {
    Report(kButtonEnd);
}

LRESULT BasePage::OnGnssMessage(WPARAM code, LPARAM datum) {
    return OnGnss(code, datum);
}

void BasePage::SetTitleText() {
    SetDlgItemText(IDC_PAGE_TITLE, Program().title.c_str());
}

PendingPage::PendingPage(int id) : BasePage(IDD_PENDING_PAGE, id) {}

BOOL PendingPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    return TRUE;
}

} // namespace olza::refstation
