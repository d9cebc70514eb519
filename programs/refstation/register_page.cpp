/*
 * Registers a new base station on one screen, with the point's number and name beside tabs for
 * coordinates, antenna and receiver. The coordinates can be filled from an entered point, a chosen
 * result row or a single-point GNSS position. Slower follow-ups are posted to the page itself as
 * kWmBasePage and run in OnAction after the current handler has returned. OnRegister gathers the
 * tabs into one record, writes it, and only then saves the defaults and, if asked, the point's
 * coordinates.
 */
#include "programs/refstation/register_page.h"

#include "programs/refstation/base_point_page.h"
#include "programs/refstation/base_setup.h"
#include "programs/refstation/base_store.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/result_list_dialog.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/message_box.h"
#include "programs/gnss-common/point_helpers.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"

#include <cstring>

namespace olza::refstation {

namespace {

// These values share the wParam of kWmBasePage with IDC_REGISTER_HOLDER (1023), which OnAction
// takes as the request for the next tab; a new action must not collide with it.
enum RegisterAction : int { kActionFetch = 0, kActionPointEntered = 2 };
enum Tab : int { kTabBase = 0, kTabAntenna = 1, kTabReceiver = 2 };

} // namespace

BEGIN_MESSAGE_MAP(RegisterPage, BasePage)
ON_MESSAGE(kWmBasePage, OnAction)
ON_NOTIFY(TCN_SELCHANGE, IDC_REGISTER_TABS, OnTabChange)
ON_BN_CLICKED(IDC_PAGE_RESULT, OnResult)
ON_BN_CLICKED(IDC_PAGE_SINGLE, OnSingle)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnRegister)
ON_WM_DESTROY()
END_MESSAGE_MAP()

RegisterPage::RegisterPage() : BasePage(IDD_REGISTER_PAGE, kPageRegister) {}

RegisterPage::~RegisterPage() = default;

BOOL RegisterPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    LinkEdits(m_number, IDC_POINT_NO, m_name, IDC_POINT_NAME);
    m_tabs.SubclassDlgItem(IDC_REGISTER_TABS, this);
    m_tabs.InsertItem(kTabBase, u"基準局情報");
    const bool rtk = Program().Rtk();
    if (rtk) {
        m_tabs.InsertItem(kTabAntenna, u"ｱﾝﾃﾅ情報");
        m_tabs.InsertItem(kTabReceiver, u"受信機情報");
    }
    RECT r{};
    CWnd* holder = GetDlgItem(IDC_REGISTER_HOLDER);
    // The holder's rectangle arrives in screen coordinates, but child windows are placed in the
    // parent's client coordinates.
    holder->GetWindowRect(&r);
    ScreenToClient(&r);
    const HWND self = GetSafeHwnd();
    // All three pages are created even without RTK, when two of them have no tab, because ShowTab
    // and OnGnss use them without a null check.
    m_base = std::make_unique<BaseInfoTab>(self);
    m_antenna = std::make_unique<AntennaTab>(self);
    m_receiver = std::make_unique<ReceiverTab>(self);
    for (RegisterTab* page :
         {static_cast<RegisterTab*>(m_base.get()), static_cast<RegisterTab*>(m_antenna.get()),
          static_cast<RegisterTab*>(m_receiver.get())}) {
        page->Create(page->Resource(), this);
        page->MoveWindow(&r);
    }
    // The single-point button stays disabled until notification 12 enables it; 1, 2 and 11 disable
    // it again.
    GetDlgItem(IDC_PAGE_SINGLE)->EnableWindow(FALSE);
    m_tabs.SetCurSel(kTabBase);
    ShowTab(kTabBase, false);
    return TRUE;
}

void RegisterPage::OnDestroy() {
    // Object and window are both tested, as either can be missing if set-up did not get that far.
    for (RegisterTab* page :
         {static_cast<RegisterTab*>(m_base.get()), static_cast<RegisterTab*>(m_antenna.get()),
          static_cast<RegisterTab*>(m_receiver.get())})
        if (page && page->GetSafeHwnd())
            page->DestroyWindow();
    BasePage::OnDestroy();
}

RegisterTab* RegisterPage::TabPage(int tab) {
    switch (tab) {
    case kTabBase:
        return m_base.get();
    case kTabAntenna:
        return m_antenna.get();
    case kTabReceiver:
        return m_receiver.get();
    default:
        return nullptr;
    }
}

void RegisterPage::ShowTab(int tab, bool focus) {
    for (int t = kTabBase; t <= kTabReceiver; ++t)
        TabPage(t)->ShowWindow(t == tab ? SW_SHOW : SW_HIDE);
    if (!focus)
        return;
    // With no tab selected (-1) the loop above has hidden every page, and the focus falls to the
    // register button, as it does when a page has no field to take it.
    const bool focused = tab == kTabBase ? m_base->FocusFirst() : tab >= 0 && TabPage(tab)->FocusFirst();
    if (!focused)
        GetDlgItem(IDC_PAGE_NEXT)->SetFocus();
}

void RegisterPage::NextTab() {
    // Without RTK there is a single tab, so next is 1, equal to the count, and the focus goes
    // straight to the register button.
    const int next = m_tabs.GetCurSel() + 1;
    if (next >= m_tabs.GetItemCount()) {
        GetDlgItem(IDC_PAGE_NEXT)->SetFocus();
        return;
    }
    m_tabs.SetCurSel(next);
    ShowTab(next, true);
}

void RegisterPage::OnTabChange(NMHDR*, LRESULT* result) {
    ShowTab(m_tabs.GetCurSel(), true);
    *result = 0;
}

// The action is posted because the key has not reached the edits yet; Enter itself is still passed
// on.
BOOL RegisterPage::PreTranslateMessage(MSG* msg) {
    // Enter in the point pair: once the pair has taken the point, its coordinates fill the pages.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
        (msg->hwnd == m_number.GetSafeHwnd() || msg->hwnd == m_name.GetSafeHwnd()))
        PostMessage(kWmBasePage, kActionPointEntered, 0);
    return BasePage::PreTranslateMessage(msg);
}

void RegisterPage::FillFromPoint() {
    double x = 0, y = 0, z = 0;
    // Plane position and height are both needed: a point without a height leaves the base tab as
    // it was.
    if (m_number.HasXY() != 0 && m_number.HasZ() != 0 && m_number.GetXY(&x, &y) == 0 &&
        m_number.GetZ(&z) == 0)
        m_base->Fill({records::kPosPlane, x, y, z, records::kNoGeoid});
}

LRESULT RegisterPage::OnAction(WPARAM action, LPARAM) {
    if (action == kActionFetch) {
        double lat = 0, lon = 0, h = 0;
        if (FetchSinglePoint(GetSafeHwnd(), m_positions, &lat, &lon, &h))
            m_base->Fill({records::kPosGnss, lat, lon, h, records::kNoGeoid});
    } else if (action == kActionPointEntered) {
        FillFromPoint();
    } else if (action == IDC_REGISTER_HOLDER) {
        NextTab();
    }
    return 0;
}

LRESULT RegisterPage::OnGnss(WPARAM code, LPARAM) {
    // The position watch gets every code before the switch, including those the switch ignores,
    // because FetchSinglePoint works with it.
    m_positions.Notify(code);
    switch (code) {
    case 1:
    case 2:
        GetDlgItem(IDC_PAGE_SINGLE)->EnableWindow(FALSE);
        m_antenna->Fields().CheckInternal();
        m_receiver->Fields().CheckConnected();
        break;
    case 11:
        GetDlgItem(IDC_PAGE_SINGLE)->EnableWindow(FALSE);
        break;
    case 12:
        GetDlgItem(IDC_PAGE_SINGLE)->EnableWindow(TRUE);
        break;
    case 31:
        // Outside RTK the fetch is posted here, since OnSingle returns after dlgAnt without
        // posting it.
        if (Program().Rtk()) {
            m_antenna->Fields().TakeLinkAntenna();
        } else {
            StoreDialogAntenna();
            PostMessage(kWmBasePage, kActionFetch, 0);
        }
        break;
    default:
        break;
    }
    return 0;
}

void RegisterPage::OnResult() {
    ResultRow row;
    if (ChooseResultRow(GetSafeHwnd(), &row) == 0)
        return;
    // The row holds latitude and longitude packed; Fill is given degrees.
    const double lat = gc_PackedToDeg(&row.latitude);
    const double lon = gc_PackedToDeg(&row.longitude);
    m_base->Fill({records::kPosDatum, lat, lon, row.height, records::kNoGeoid});
    // The question comes up only when the row's number differs from the entered one. The
    // coordinates are already filled in by then, so answering No just keeps the number and name.
    if (row.number != m_number.GetPno() && ShowBox(GetSafeHwnd(), u"点Ｎｏと名称も取り込みますか？", u"確認",
                                                   MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_number.SetPnonm(row.number, row.name);
}

void RegisterPage::OnSingle() {
    if (!Program().Rtk()) {
        Link().dlgAnt();
        return;
    }
    AntennaChoice antenna;
    // In RTK the antenna comes from the tab. If it is refused, the antenna tab is brought up and
    // no fetch starts.
    if (!m_antenna->Fields().Take(GetSafeHwnd(), &antenna)) {
        m_tabs.SetCurSel(kTabAntenna);
        ShowTab(kTabAntenna, false);
        return;
    }
    // The link receives the antenna before the fetch is queued.
    Link().setAnt(static_cast<int16_t>(antenna.code), static_cast<float>(antenna.height));
    PostMessage(kWmBasePage, kActionFetch, 0);
}

void RegisterPage::OnRegister() {
    records::BaseStationRec rec;
    // Zeroing the whole record leaves the antenna and receiver fields, which are filled only for
    // RTK, with defined contents in a VRS base.
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
    // With the coordinates also stored, the point goes in after the base with its name after its
    // coordinates, so that a declined overwrite keeps it as it was, name and all; without them
    // the pair is stored now.
    const bool alsoStore = m_base->AlsoStore();
    std::u16string name;
    const int32_t number = TakeBasePoint(GetSafeHwnd(), m_number, !alsoStore, &name);
    if (number == 0)
        return;
    rec.number = number;
    gnsscommon::Position p;
    // Each failed read shows its tab before the message, so the focus lands on a shown field.
    m_tabs.SetCurSel(kTabBase);
    ShowTab(kTabBase, false);
    if (!m_base->Read(&p))
        return;
    rec.kind = static_cast<uint8_t>(p.kind);
    rec.a = p.a;
    rec.b = p.b;
    rec.c = p.c;
    rec.geoid = p.geoid;
    // Declared outside the RTK block because they are read here but saved as defaults only after
    // the base has been written.
    AntennaChoice antenna;
    ReceiverChoice receiver;
    if (Program().Rtk()) {
        m_tabs.SetCurSel(kTabAntenna);
        ShowTab(kTabAntenna, false);
        if (!m_antenna->Fields().Take(GetSafeHwnd(), &antenna))
            return;
        m_tabs.SetCurSel(kTabReceiver);
        ShowTab(kTabReceiver, false);
        if (!m_receiver->Fields().Take(GetSafeHwnd(), &receiver))
            return;
        rec.antennaType = antenna.code;
        PutRecordText(rec.antennaSerial, antenna.serial);
        rec.antennaHeight = antenna.height;
        PutRecordText(rec.receiverModel, receiver.model);
        PutRecordText(rec.receiverSerial, receiver.serial);
    }
    // A write that returns 0 ends here with the screen still open and neither the defaults nor the
    // point's coordinates stored.
    if (WriteNewBase(rec, name) == 0)
        return;
    // The running state and the stored setting change together, so this run and the next start
    // agree.
    Program().settings.writeCoords = alsoStore ? 1 : 0;
    SetIntJkn(u"GpsZhyMode", alsoStore ? 1 : 0);
    if (Program().Rtk()) {
        m_antenna->Fields().Save(antenna);
        m_receiver->Fields().Save(receiver);
    }
    if (alsoStore) {
        double x = 0, y = 0, elev = 0;
        // The base may be held as plane, datum or GNSS coordinates; the point list takes plane
        // ones, so they are converted with the working datum and zone.
        gnsscommon::ToPlaneCoord({Program().settings.datum, Program().settings.zone},
                                 gnsscommon::PositionOf(rec), &x, &y, &elev);
        // The base stays registered; a point the list did not take is said (its own refusal
        // by the list).
        if (const int stored = gnsscommon::PutPointXYZ(number, name, x, y, elev); stored != 0)
            gnsscommon::TellPointNotStored(GetSafeHwnd(), number, stored);
    }
    // Reached even when the point was not stored; NextPage turns Next on this page into the main
    // screen.
    Report(kButtonNext);
}

} // namespace olza::refstation
