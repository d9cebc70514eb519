/*
 * Runs the antenna step of the set-up wizard: the fields are filled from the settings, follow
 * events of the GNSS link while the page is open, and go into the shared draft on Next. The draft
 * belongs to the caller and must outlive the page.
 */
#include "programs/refstation/antenna_page.h"

#include "programs/refstation/base_setup.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::refstation {

BEGIN_MESSAGE_MAP(AntennaPage, BasePage)
ON_BN_CLICKED(IDC_SERIAL_DROP, OnSerialDrop)
ON_BN_CLICKED(IDC_HEIGHT_DROP, OnHeightDrop)
ON_CBN_SELCHANGE(IDC_SERIAL_HISTORY, OnSerialChosen)
ON_CBN_SELCHANGE(IDC_HEIGHT_HISTORY, OnHeightChosen)
ON_BN_CLICKED(IDC_ANT_GUIDE, OnGuide)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

AntennaPage::AntennaPage(BaseDraft& draft) : BasePage(IDD_ANTENNA_PAGE, kPageAntenna), m_draft(draft) {}

BOOL AntennaPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    ShowSetupSteps();
    m_fields.Bind(*this);
    return TRUE;
}

LRESULT AntennaPage::OnGnss(WPARAM code, LPARAM) {
    // Code 31 counts only for an RTK program; codes not named here are ignored.
    if (code == 1 || code == 2)
        m_fields.CheckInternal();
    else if (code == 31 && Program().Rtk())
        m_fields.TakeLinkAntenna();
    return 0;
}

void AntennaPage::OnNext() {
    AntennaChoice choice;
    // A refused choice leaves draft and settings untouched and the page open, since Report is
    // reached only after both are written.
    if (!m_fields.Take(GetSafeHwnd(), &choice))
        return;
    m_draft.rec.antennaType = choice.code;
    PutRecordText(m_draft.rec.antennaSerial, choice.serial);
    m_draft.rec.antennaHeight = choice.height;
    m_fields.Save(choice);
    Report(kButtonNext);
}

} // namespace olza::refstation
