/*
 * Hosts the rover program's pages one at a time and moves between them. A page reports a slot and
 * a navigation code through kWmPageNav; NextSlot turns these into the next slot, and MakePage
 * builds the page for it. GNSS notifications arrive at the frame, update the shared position state
 * and are passed on to the current page. The frame also notes when settings pages were stepped
 * through, so that the receiver link and the calculation library are set up again when the
 * settings end.
 */
#include "programs/kinobs/frame.h"

#include "programs/kinobs/antenna_page.h"
#include "programs/kinobs/base_point_page.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/menu_page.h"
#include "programs/kinobs/obs_screen.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/wizard/antenna_step.h"
#include "programs/kinobs/wizard/base_step.h"
#include "programs/kinobs/wizard/call_pages.h"
#include "programs/kinobs/wizard/coord_datum_page.h"
#include "programs/kinobs/wizard/coord_zone_page.h"
#include "programs/kinobs/wizard/geoid_page.h"
#include "programs/kinobs/wizard/link_device_page.h"
#include "programs/kinobs/wizard/link_line_pages.h"
#include "programs/kinobs/wizard/ntrip_pages.h"
#include "programs/kinobs/wizard/obs_step.h"
#include "programs/kinobs/wizard/prep_page.h"
#include "programs/kinobs/wizard/record_cond_page.h"
#include "programs/kinobs/wizard/settings_page.h"
#include "programs/kinobs/work_record.h"

#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(RoverFrame, TDialog)
ON_MESSAGE(kWmGpsNotify, OnGnss)
ON_MESSAGE(kWmPageNav, OnPageNav)
ON_WM_DESTROY()
END_MESSAGE_MAP()

std::unique_ptr<RoverPage> MakePage(int slot) {
    // Each call builds a new page, so nothing kept only in a page object survives leaving it. An
    // unknown slot gives null.
    switch (slot) {
    case kSlotMenu:
        return std::make_unique<MenuPage>();
    case kSlotAntenna:
        return std::make_unique<AntennaPage>();
    case kSlotBasePoint:
        return std::make_unique<BasePointPage>();
    case kSlotObservation:
        return std::make_unique<ObsScreen>();
    case kSlotVrsNotice:
        return std::make_unique<WizPrepDialog>();
    case kSlotWizardCheck:
        return std::make_unique<WizSettingsDialog>();
    case kSlotWizAntenna:
        return std::make_unique<WizAntennaDialog>();
    case kSlotWizBase:
        return std::make_unique<WizBaseDialog>();
    case kSlotWizDial:
        return std::make_unique<WizDialDialog>();
    case kSlotWizObs:
        return std::make_unique<WizObsDialog>();
    case kSlotWizHangup:
        return std::make_unique<WizHangupDialog>();
    case kSlotDatum:
        return std::make_unique<CoordDatumPage>();
    case kSlotZone:
        return std::make_unique<CoordZonePage>();
    case kSlotGeoid:
        return std::make_unique<GeoidPage>();
    case kSlotDevice:
        return std::make_unique<LinkDevicePage>();
    // The path of steps 5 and 6 follows the device the fourth step saved.
    case kSlotPort:
        // Decided when the page is made, so the device must be saved before the move to this slot.
        // The line slot below tests the same setting, which keeps the two steps on one path.
        if (Settings().DeviceIsNtrip())
            return std::make_unique<NtripFormatPage>();
        return std::make_unique<ReceiverPortPage>();
    case kSlotLine:
        if (Settings().DeviceIsNtrip())
            return std::make_unique<NtripCasterPage>();
        return std::make_unique<SerialParamPage>();
    case kSlotRecord:
        return std::make_unique<RecordCondPage>();
    default:
        return nullptr;
    }
}

RoverFrame::RoverFrame() : TDialog(IDD_ROVER_FRAME) {}

RoverFrame::~RoverFrame() = default;

// The first page depends on DisplayMode: nonzero opens the menu, zero opens the wizard at its
// notice or, with noticePage off, at the settings check.
BOOL RoverFrame::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    SetWindowText(Program().title.c_str());
    if (GetIntJkn(u"DisplayMode") != 0)
        ShowPage(kSlotMenu);
    else
        ShowPage(Settings().noticePage ? kSlotVrsNotice : kSlotWizardCheck);
    // After the first page exists, so that every notification finds one.
    Link().createWin(GetSafeHwnd(), kWmGpsNotify, Program().vrs ? 3 : 2);
    // That page then lies under the GNSS window, as every later page does, so that the window
    // docked at the foot shows its status there too.
    if (Current() && Current()->GetSafeHwnd())
        ::SetWindowPos(Current()->GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

void RoverFrame::ShowPage(int slot) {
    // The new page is constructed before Replace runs, so its constructor executes while the old
    // page still exists.
    Replace(this, MakePage(slot));
}

LRESULT RoverFrame::OnGnss(WPARAM code, LPARAM) {
    // The position state is updated first, even with no page to tell, so a page handling the
    // message already finds the new state.
    Positions().Notify(code);
    if (!Current() || !Current()->GetSafeHwnd())
        return 0;
    // Sent, not posted: the page has finished with the notification before the frame returns. Only
    // the code is passed on; the second parameter is always 0.
    return ::SendMessage(Current()->GetSafeHwnd(), kWmGpsNotify, code, 0);
}

LRESULT RoverFrame::OnPageNav(WPARAM slotParam, LPARAM codeParam) {
    const int slot = static_cast<int>(slotParam);
    const int code = static_cast<int>(codeParam);
    const bool settingsPage = slot >= kSlotSettingsFirst && slot <= kSlotSettingsLast;
    // Next on any settings page marks the settings as changed. Next on two pages and then End
    // applies them once; End without an earlier Next applies nothing.
    if (settingsPage && code == kNavNext)
        m_settingsChanged = true;
    if (settingsPage && code == kNavEnd && m_settingsChanged) {
        // Done before the next page is made, so that page starts with the link parameters sent and
        // the library initialised for the new settings.
        Link().recParam();
        Link().radioParam(Program().vrs ? 3 : 2);
        gc_Init();
        m_settingsChanged = false;
    }
    // The base choice and the device's dialling are read now, after the page has reported, because
    // they decide which steps follow.
    const int next = NextSlot(slot, code, {Work().job.baseChoice, Settings().DeviceDials()});
    // Ending closes the modal frame; kStay leaves the current page untouched, and any other result
    // replaces it.
    if (next == kEndProgram)
        EndDialog(2);
    else if (next != kStay)
        ShowPage(next);
    return 0;
}

void RoverFrame::OnDestroy() {
    TDialog::OnDestroy();
    // The pages go before the GNSS window, the reverse of the order in which OnInitDialog made
    // them.
    DropAll();
    Link().destroyWin();
}

} // namespace olza::kinobs
