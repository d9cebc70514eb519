/*
 * Runs the program as one modal frame with a page inside it. A page reports a button through
 * kWmBasePage; OnBasePage applies finished settings, asks NextPage where to go, and then closes
 * the frame, stays or swaps the page through MakePage. GNSS notifications go from the link to the
 * frame and on to the current page. The draft lives in the frame, so what one set-up page writes
 * is still there for the next.
 */
#include "programs/refstation/frame.h"

#include "programs/refstation/antenna_page.h"
#include "programs/refstation/base_point_page.h"
#include "programs/refstation/coordinates_page.h"
#include "programs/refstation/geo_setting_pages.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/link_setting_pages.h"
#include "programs/refstation/main_page.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/receiver_page.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/register_page.h"
#include "programs/refstation/settings_check_page.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

#include <cstring>

namespace olza::refstation {

BEGIN_MESSAGE_MAP(BaseFrame, TDialog)
ON_MESSAGE(kWmGpsNotify, OnGnss)
ON_MESSAGE(kWmBasePage, OnBasePage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

records::BaseStationRec ZeroBase() {
    records::BaseStationRec r;
    // memset also clears the padding between members, which setting them one by one would not.
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

// The draft is handed over by reference and CoordinatesPage keeps that reference, so the draft
// must outlive the page.
std::unique_ptr<BasePage> MakePage(int id, BaseDraft& draft) {
    switch (id) {
    case kPageMain:
        return std::make_unique<MainPage>();
    case kPageRegister:
        return std::make_unique<RegisterPage>();
    case kPageCheck:
        return std::make_unique<SettingsCheckPage>();
    case kPageBasePoint:
        return std::make_unique<BasePointPage>(draft);
    case kPageReceiver:
        return std::make_unique<ReceiverPage>(draft);
    case kPageAntenna:
        return std::make_unique<AntennaPage>(draft);
    case kPageCoordinates:
        return std::make_unique<CoordinatesPage>(draft);
    case IDD_ENV_DATUM_PAGE:
        return std::make_unique<DatumPage>();
    case IDD_ENV_ZONE_PAGE:
        return std::make_unique<ZonePage>();
    case IDD_ENV_GEOID_PAGE:
        return std::make_unique<GeoidPage>();
    case IDD_ENV_INPUT_PAGE:
        return std::make_unique<InputMethodPage>();
    case IDD_ENV_DEVICE_PAGE:
        return std::make_unique<LinkDevicePage>();
    case IDD_ENV_PORT_PAGE:
        return std::make_unique<LinkPortPage>();
    case IDD_ENV_LINE_PAGE:
        return std::make_unique<LinkLinePage>();
    default:
        return nullptr;
    }
}

BaseFrame::BaseFrame() : TDialog(IDD_BASE_FRAME) {
    m_draft.rec = ZeroBase();
}

BaseFrame::~BaseFrame() = default;

BOOL BaseFrame::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(11); // the device's maximise: the frame takes the work area
    SetWindowText(Program().title.c_str());
    ShowPage(GetIntJkn(u"DisplayMode") != 0 ? kPageMain : kPageCheck);
    Link().createWin(GetSafeHwnd(), kWmGpsNotify, Program().Rtk() ? 0 : 1);
    // The first page came before the GNSS window: under it, as every later page is, so that the
    // window docked at the foot shows its status (the receiver being searched for) there too.
    if (Current() && Current()->GetSafeHwnd())
        ::SetWindowPos(Current()->GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

void BaseFrame::ShowPage(int id) {
    Replace(this, MakePage(id, m_draft));
}

LRESULT BaseFrame::OnGnss(WPARAM code, LPARAM datum) {
    if (!Current() || !Current()->GetSafeHwnd())
        return 0;
    // Sent, not posted: the page has handled the notification before the link gets its answer.
    return ::SendMessage(Current()->GetSafeHwnd(), kWmGpsNotify, code, datum);
}

LRESULT BaseFrame::OnBasePage(WPARAM pageParam, LPARAM buttonParam) {
    const int page = static_cast<int>(pageParam);
    const int button = static_cast<int>(buttonParam);
    const bool settingsPage = page >= kPageSettingsFirst && page <= kPageSettingsLast;
    // An environment page reports "next" only after its Save succeeded, so the flag means that
    // something was stored. The link and the geodetic library are restarted once, when the wizard
    // ends, and not after each page.
    if (settingsPage && button == kButtonNext)
        m_settingsChanged = true;
    if (settingsPage && button == kButtonEnd && m_settingsChanged) {
        Link().radioParam(Program().Rtk() ? 0 : 1);
        Link().calcInit();
        m_settingsChanged = false;
    }
    // Going on from the check page starts a new base, so nothing of an earlier draft is carried
    // over. This has to come before ShowPage below, which builds the page that works on the draft.
    if (page == kPageCheck && button == kButtonNext)
        m_draft = BaseDraft{ZeroBase(), {}};
    const int next = NextPage(page, button, Program().Rtk());
    if (next == kEndProgram)
        EndDialog(IDCANCEL);
    else if (next != kStay)
        ShowPage(next);
    return 0;
}

void BaseFrame::OnDestroy() {
    TDialog::OnDestroy();
    Link().destroyWin();
    DropAll();
}

} // namespace olza::refstation
