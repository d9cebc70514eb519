/*
 * Ties the step's controls to a shared AntennaFields object and leaves the editing to it; the
 * button and list handlers in the header only forward. The stored rover antenna is handed over
 * when the dialog opens, link notifications may then refresh the fields, and the values are stored
 * when the user goes on.
 */
#include "programs/kinobs/wizard/antenna_step.h"

#include "programs/kinobs/antenna_page.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(WizAntennaDialog, WizPage)
ON_BN_CLICKED(IDC_WIZ_ANT_SERIAL_DROP, OnSerialDrop)
ON_BN_CLICKED(IDC_WIZ_ANT_HEIGHT_DROP, OnHeightDrop)
ON_CBN_SELCHANGE(IDC_WIZ_ANT_SERIAL_HISTORY, OnSerialChosen)
ON_CBN_SELCHANGE(IDC_WIZ_ANT_HEIGHT_HISTORY, OnHeightChosen)
ON_BN_CLICKED(IDC_WIZ_ANT_GUIDE, OnGuide)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

WizAntennaDialog::WizAntennaDialog() : WizPage(IDD_WIZ_ANTENNA, 153) {}

BOOL WizAntennaDialog::OnInitDialog() {
    WizPage::OnInitDialog();
    m_fields.Bind(*this,
                  {IDC_WIZ_ANT_TYPE, IDC_WIZ_ANT_SERIAL, IDC_WIZ_ANT_HEIGHT, IDC_WIZ_ANT_SERIAL_DROP,
                   IDC_WIZ_ANT_SERIAL_HISTORY, IDC_WIZ_ANT_HEIGHT_HISTORY},
                  gnsscommon::AntennaLinkOf(Link), StoredRoverAntenna());
    return TRUE;
}

LRESULT WizAntennaDialog::OnGnss(WPARAM code) {
    if (code == 31)
        m_fields.TakeLinkAntenna();
    else if (code == 1 || code == 2)
        m_fields.CheckInternal();
    return 0;
}

void WizAntennaDialog::OnNext() {
    // A non-null result is the text of a refusal: it is shown and the step stays, so Nav runs only
    // after a store without complaint.
    if (const char16_t* message = StoreRoverAntenna(m_fields)) {
        Box(message, u"エラー", MB_ICONHAND);
        return;
    }
    Nav(kNavNext);
}

} // namespace olza::kinobs
