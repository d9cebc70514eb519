/*
 * Runs the total-station tab: it turns instrument events into the displayed point, opens the
 * function and set-up pages, and reports to an external device. OnInstEvent is the hub: it sends
 * status reports and recomputes the point, then hands the event to the open page in m_current, or
 * handles it itself when there is none. Pages talk back through OnPageRequest, which reloads
 * settings, outputs results or opens the next page. The protocol number, read by ReloadSettings,
 * decides how measurements start and which distances are reported. OnInitialUpdate and OnDestroy
 * are a pair: link settings made in the first are undone in the second.
 */
#include "shell/tstab/svy_dialog.h"

#include "shell/resource.h"
#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/functions/function_pages.h"
#include "shell/tstab/functions/setup_pages.h"
#include "shell/tstab/ts_display.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"
#include "outside/charmap/charmap.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"

#include <algorithm>
#include <string>

using namespace olza::tstab;

namespace {

constexpr int kPageCount = 3;
constexpr int kLastIndex = 3;
constexpr int kEventNoInstrument = 0;
constexpr int kEventConnected = 1;
constexpr int kEventAngle = 10;
constexpr int kEventFinal = 20;
constexpr int kEventShot = 21;
constexpr int kEventRepeat = 22;
constexpr int kEventStopped = 26;
constexpr int kEventMeasureKey = 40;
constexpr int kEventRecord = 41;
constexpr int kEventItemKey = 43;
constexpr int kEventVideo = 50;
constexpr int kEventPassThrough = 60;
constexpr int kItemInputRequest = 215;

// Status and error reports to the external device, by instrument event.
struct EventReport {
    // In status and error, -1 means there is nothing of that kind to send; each row of the table
    // fills just one of the two.
    int event;
    int status;
    int error;
};
constexpr EventReport kEventReports[] = {
    {12, 4, -1}, {13, 5, -1},  {23, 10, -1}, {24, 11, -1}, {25, -1, 3},  {31, 2, -1},
    {33, 1, -1}, {34, 3, -1},  {35, 14, -1}, {36, 13, -1}, {37, 12, -1}, {90, -1, 2},
    {91, 8, -1}, {100, 9, -1}, {110, 6, -1}, {111, 7, -1},
};
// Event 50: the status report by the library dialog that closed.
constexpr std::pair<int, int> kVideoReports[] = {{2, 15}, {4, 18}, {5, 17}, {8, 16}};

// The three events that carry a new distance; each one also renews the angle the distance belongs
// to.
bool is_distance_event(int code) {
    return code == kEventFinal || code == kEventShot || code == kEventRepeat;
}

} // namespace

IMPLEMENT_DYNCREATE(SvyDialog, CFormView)

BEGIN_MESSAGE_MAP(SvyDialog, CFormView)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_COMMAND_RANGE(kModeAvd, kModeXyz, OnModeButton)
ON_COMMAND_RANGE(kFunctionButton1, kFunctionButton4, OnFunctionButton)
ON_COMMAND_RANGE(kPointLabel, kPointLabel, OnFunctionButton)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_TSPAGE, OnPageRequest)
END_MESSAGE_MAP()

SvyDialog::SvyDialog() : CFormView(IDD_SVY_PAGE), m_setupPages(std::make_unique<SetupPages>()) {}

SvyDialog::~SvyDialog() {
    // Closed only if an open succeeded, so the open and close calls stay matched.
    if (m_charmapOpen)
        CharmapCharToTChar_Close();
}

void SvyDialog::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    LOGFONT lf{};
    if (CFont* font = GetFont())
        font->GetLogFont(&lf);
    else
        lf.lfHeight = -12;
    // The button font keeps the dialog font's face; only the child font is the Gothic one.
    std::u16string dialogFace(lf.lfFaceName);
    LOGFONT child = lf;
    const char16_t face[] = u"ＭＳ ゴシック";
    // The copy includes the terminating zero, so nothing of the earlier, possibly longer, face
    // name remains in use.
    std::copy(std::begin(face), std::end(face), child.lfFaceName);
    m_fontChild.CreateFontIndirect(&child);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        child->SetFont(&m_fontChild);
    TSLINKSetFrontPointAngle(-1, -1);
    m_channel = extlink::MakeChannel();
    m_current = nullptr;
    ReloadStation();
    // Must come before the m_nakSent line below, which depends on the protocol loaded here.
    ReloadSettings();
    m_restart = 0;
    m_reserved = 1;
    m_address = 'C';
    m_receiveGuard = 0;
    m_angleStreaming = 0;
    m_recordRequest = m_secondRequest = m_joystick = m_measuring = m_handlerWord = 0;
    // The shot count survives between sessions: it is read here and saved again in OnDestroy.
    ResetOutput(GetSavedShotCount());
    m_receive.clear();
    m_replyText.clear();
    OpenPassThrough();
    // A return of 0 means the table opened. The second operand keeps an earlier success, so the
    // destructor still closes it if this call fails.
    m_charmapOpen = CharmapCharToTChar_Open() == 0 || m_charmapOpen;
    m_nakSent = m_protocol == 2 ? 0 : 1;
    // Commands are switched off while the tab lives and on again in OnDestroy; SwapBasePlane is
    // likewise called once at each end.
    TSLINKCommandEnable(0);
    SwapBasePlane();
    m_brushPage.CreateSolidBrush(kTsBackground);
    m_brushSelected.CreateSolidBrush(kTsModeSelected);
    m_brushMode.CreateSolidBrush(kTsModeNormal);
    m_brushFunction.CreateSolidBrush(kTsTitleAmber);
    // Def packs two values: the low 16 bits hold the mode offset, the high 16 bits the function
    // page. 0x00010002 gives kModeAvd + 2 and page 1. Larger values are cut to kLastIndex.
    const DWORD def = ReadTsDword(kTsKey, u"Def", 0);
    const int mode = kModeAvd + std::min<int>(def & 0xFFFF, kLastIndex);
    m_page = std::min<int>(def >> 16, kLastIndex);
    Layout();
    const char16_t gothic[] = u"ＭＳ ゴシック";
    m_fontLarge.CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, gothic);
    m_fontXyz.CreateFont(28, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, gothic);
    m_fontButton.CreateFont(14, 0, 0, 0, 800, 0, 0, 0, 0, 0, 0, 0, 0, dialogFace.c_str());
    // Replaces the child font set above for the mode and function buttons, whose ids run without a
    // break between these two.
    for (int id = kModeAvd; id <= kFunctionButton4; ++id)
        if (CWnd* button = GetDlgItem(id))
            button->SetFont(&m_fontButton);
    m_mode = 0;
    // Left until the layout, fonts and brushes exist, because it repaints the page.
    SelectMode(mode);
    m_haLastDistance = -1;
}

// Splits the display area into the angle lines and four XYZ rows. The row height is a whole-number
// quarter, so a height of 90 gives rows of 22 and leaves 2 pixels unused at the bottom.
void SvyDialog::Layout() {
    m_display = ControlRect(this, kDisplayAreaId);
    const RECT& d = m_display;
    m_lines = AngleLineRects(d);
    const int w = (d.bottom - d.top) / 4;
    for (int k = 0; k < 4; ++k)
        m_xyzLines[k] = {d.left + 10, d.top + k * w, d.right - 10, d.top + (k + 1) * w};
}

// Station and target height are fetched first, so that the point and its label are renewed after a
// change to either.
void SvyDialog::ReloadStation() {
    GetStation(&m_station);
    m_targetHeight = GetTargetHeight();
    ComputePoint();
    UpdatePointLabel();
}

void SvyDialog::ReloadSettings() {
    m_ave = GetAveCount();
    m_distKind = GetDistKind();
    m_protocol = GetProtocol();
}

// Chooses the port setting from the link status: 1 opens with 1, 2 opens with 3, and any other
// status with 0. It runs at start-up, on a connect event and after settings may have changed.
void SvyDialog::OpenPassThrough() {
    switch (TSLINKGetStatus(0)) {
    case 1:
        TSLINKComInit(1);
        break;
    case 2:
        TSLINKComInit(3);
        break;
    default:
        TSLINKComInit(0);
        break;
    }
}

void SvyDialog::ReceiveOnce(void* context) {
    // ReceiveLink can lead back here while it is still reading; the nested call returns at once
    // and leaves the data to the outer one.
    if (m_receiveGuard != 0)
        return;
    m_receiveGuard = 1;
    extlink::ReceiveLink(*this, context);
    m_receiveGuard = 0;
}

// Ids outside the four modes are ignored. m_mode is set before labels and buttons are refreshed,
// as both read it.
void SvyDialog::SelectMode(int id) {
    if (id < kModeAvd || id > kModeXyz)
        return;
    m_mode = id;
    CheckRadioButton(kModeAvd, kModeXyz, id);
    UpdatePageLabels();
    for (int b = kModeAvd; b <= kModeXyz; ++b)
        if (CWnd* button = GetDlgItem(b))
            button->Invalidate();
    Repaint();
}

void SvyDialog::UpdatePageLabels() {
    if (m_page >= 0 && m_page < kPageCount) {
        const bool items = m_mode != kModeXyz && !ExtItemsRecord().items.empty();
        for (const FunctionEntry& e : FunctionTable()) {
            if (e.page != m_page)
                continue;
            // The item-input button goes blank in XYZ mode or when no items are defined. It can
            // still be tapped, so OpenItemInput repeats the same test.
            const bool shown = e.open != &SvyDialog::OpenItemInput || items;
            SetDlgItemText(e.button, shown ? e.text : u"");
        }
        const char16_t* names[] = {u"P1/3", u"P2/3", u"P3/3"};
        SetDlgItemText(kFunctionButton4, names[m_page]);
    }
    // The point label belongs to XYZ mode alone and is hidden in the others.
    if (CWnd* label = GetDlgItem(kPointLabel))
        label->ShowWindow(m_mode == kModeXyz ? SW_SHOW : SW_HIDE);
}

void SvyDialog::OnModeButton(UINT nID) {
    SelectMode(static_cast<int>(nID));
}

void SvyDialog::OnFunctionButton(UINT nID) {
    // Joystick driving and any running measurement end before the button acts, so no page opens on
    // top of them.
    if (m_joystick != 0) {
        TSLINKJoystickEnd();
        m_joystick = 0;
    }
    TSLINKStopDist();
    m_measuring = 0;
    const int id = static_cast<int>(nID);
    if (id == kPointLabel) {
        OpenTargetHeight();
        return;
    }
    if (id == kFunctionButton4) {
        // Pages turn in a ring: 0, 1, 2 and back to 0.
        m_page = m_page >= kPageCount - 1 ? 0 : m_page + 1;
        UpdatePageLabels();
        return;
    }
    for (const FunctionEntry& e : FunctionTable())
        if (e.page == m_page && e.button == id && e.open != nullptr)
            (this->*e.open)();
}

void SvyDialog::OpenTsMode() {
    // A settings window still open is destroyed first, because the same object is used to create
    // the new one.
    if (m_tsMode.m_hWnd != nullptr)
        m_tsMode.DestroyWindow();
    if (m_tsMode.CreatePage(this))
        m_current = &m_tsMode;
}

void SvyDialog::OpenTargetHeight() {
    m_tgtHeight.SetOwner(this);
    m_tgtHeight.SetModes(1, 0);
    // Set before DoModal, which does not return until the dialog closes, so that instrument events
    // reach the dialog meanwhile. The pointer may stay afterwards: OnInstEvent also checks for a
    // live window.
    m_current = &m_tgtHeight;
    TSLINKKeybdEnable(0);
    m_tgtHeight.DoModal();
    TSLINKKeybdEnable(1);
}

void SvyDialog::OpenItemInput() {
    if (m_mode != kModeXyz && !ExtItemsRecord().items.empty())
        extlink::RunItemInput(*this);
}

void SvyDialog::OpenStationMenu() {
    OpenSetupPage(218, 0);
}

void SvyDialog::OpenStakeMenu() {
    OpenSetupPage(224, 0);
}

void SvyDialog::OpenSetupPage(int type, int data) {
    // An unknown type gives no page and leaves m_current as it was. Otherwise m_current is set
    // before Open, so events arriving during the opening already go to the page.
    if (CWnd* page = m_setupPages->Page(type)) {
        m_current = page;
        m_setupPages->Open(this, type, data);
    }
}

std::span<const SvyDialog::FunctionEntry> SvyDialog::FunctionTable() {
    // Static, so the span returned stays valid after the call. Each row ties a page and button to
    // a caption and an opener; UpdatePageLabels and OnFunctionButton both read it, which keeps
    // caption and action together.
    static const FunctionEntry table[] = {
        {0, 1049, u"器設", &SvyDialog::OpenStationMenu},
        {0, 1050, u"測設", &SvyDialog::OpenStakeMenu},
        {0, 1051, u"設定", &SvyDialog::OpenTsMode},
        {1, 1049, u"対辺", &SvyDialog::OpenMissingLine},
        {1, 1050, u"測高", &SvyDialog::OpenRemoteHeight},
        {1, 1051, u"P_Z", &SvyDialog::OpenTransform},
        {2, 1049, u"角出", &SvyDialog::OpenCorner},
        {2, 1050, u"芯出", &SvyDialog::OpenCentre},
        {2, 1051, u"入力", &SvyDialog::OpenItemInput},
    };
    return table;
}

void SvyDialog::ReportInstEvent(int code, int data) {
    if (code == kEventConnected) {
        OpenPassThrough();
        return;
    }
    if (code == kEventAngle) {
        // Angles go out only when streaming is on and no measurement is running.
        if (m_angleStreaming != 0 && m_measuring == 0)
            extlink::ReportAngles(*this);
        return;
    }
    if (is_distance_event(code)) {
        // The horizontal angle at the moment of the distance, kept as the reference for later
        // comparison with the present one.
        m_haLastDistance = TSLINKGetAngleData(1);
        return;
    }
    if (code == kEventVideo) {
        for (const auto& [datum, status] : kVideoReports)
            if (datum == data)
                extlink::ReportStatus(*this, status);
        return;
    }
    // Event 23 matches a row with status 10 and sends that; event 25 has status -1, so error 3
    // goes out instead. An event without a row sends nothing.
    for (const EventReport& r : kEventReports) {
        if (r.event != code)
            continue;
        if (r.status >= 0)
            extlink::ReportStatus(*this, r.status);
        else
            extlink::ReportError(*this, r.error);
    }
}

// The order matters: reports to the device and the new point come first, so they happen even while
// a page is open.
LRESULT SvyDialog::OnInstEvent(WPARAM wParam, LPARAM lParam) {
    const int code = static_cast<int>(wParam);
    ReportInstEvent(code, static_cast<int>(lParam));
    const bool new_reading = code == kEventNoInstrument || code == kEventAngle || is_distance_event(code);
    // The point follows the instrument under a page too: a page closed without a word to the tab
    // leaves it showing, and the record key storing, the last measurement.
    if (new_reading)
        ComputePoint();
    // An open page takes the event over completely: the tab then does not repaint, report the
    // distance or act on the keys.
    if (m_current != nullptr && m_current->m_hWnd != nullptr)
        return m_current->SendMessage(WM_INSTEVENT, wParam, lParam);
    if (new_reading)
        Repaint();
    if (is_distance_event(code)) {
        const bool plain = m_protocol == 0 && m_mode != kModeXyz;
        // Protocol 0 reports each distance event outside XYZ mode. Protocols 1 and 2 report in any
        // mode but skip the final event unless the count is 1: with a count of 5, event 21 is sent
        // and event 20 is not.
        const bool framed = (m_protocol == 1 || m_protocol == 2) && (code != kEventFinal || m_ave == 1);
        if (plain || framed)
            extlink::ReportDistance(*this);
    }
    switch (code) {
    case kEventStopped:
        m_measuring = 0;
        break;
    case kEventMeasureKey:
        StartMeasure(m_ave);
        break;
    case kEventRecord:
        // The record key stores the point in XYZ mode; in the other modes it asks for a report to
        // the external device.
        if (m_mode == kModeXyz) {
            StorePoint();
        } else {
            m_recordRequest = 1;
            extlink::RequestReport(*this);
        }
        break;
    case kEventItemKey:
        if (m_mode != kModeXyz) {
            TSLINKStopDist();
            m_measuring = 0;
            // Posted so that the instrument event finishes before item input starts.
            PostMessage(WM_TSPAGE, kItemInputRequest, 0);
        }
        break;
    case kEventPassThrough:
        // In XYZ mode incoming data is read only under protocols 1 and 2.
        if (m_mode == kModeXyz && m_protocol != 1 && m_protocol != 2)
            break;
        ReceiveOnce(nullptr);
        break;
    default:
        break;
    }
    return 0;
}

// Requests 1 and 2 carry a pointer in lParam, so what it points to must still exist when the
// message is handled.
LRESULT SvyDialog::OnPageRequest(WPARAM wParam, LPARAM lParam) {
    switch (static_cast<int>(wParam)) {
    case 0:
        ReloadStation();
        ReloadSettings();
        // The port is asked to reopen before anything paints: a paint greets the device, and a
        // greeting on the port about to close, or its answer, would go with it. The greeting
        // follows at the first paint once the reopened port is open.
        OpenPassThrough();
        // Same rule as at start-up: only protocol 2 starts with the flag cleared.
        m_nakSent = m_protocol == 2 ? 0 : 1;
        m_angleStreaming = 0;
        if (m_mode == kModeXyz)
            Repaint();
        break;
    case 1:
        ReceiveOnce(reinterpret_cast<void*>(lParam));
        break;
    case 2:
        // A null result is ignored. Otherwise each slot of the two buffers gets the same slope or
        // horizontal distance, so the page's single result stands in for a full series of shots.
        if (const auto* result = reinterpret_cast<const OfsResult*>(lParam)) {
            for (double& d : m_outputBuffers[0])
                d = result->sd;
            for (double& d : m_outputBuffers[1])
                d = result->hd;
            m_outputCounter = 4;
            extlink::ReportMeasurement(*this, result->ha, result->va);
        }
        break;
    case 3:
        if (m_protocol == 1 || m_protocol == 2)
            extlink::ReportDistance(*this);
        break;
    case kItemInputRequest:
        extlink::RunItemInput(*this);
        break;
    case 231:
    case 232:
        OpenOffsetPage(static_cast<int>(wParam));
        break;
    // The set-up and stakeout menus (218, 224) open only from their buttons: no page returns
    // to them by a request, so those requests fall to the default and do nothing.
    case 219:
    case 220:
    case 221:
    case 222:
    case 223:
    case 225:
    case 226:
    case 227:
        OpenSetupPage(static_cast<int>(wParam), static_cast<int>(lParam));
        break;
    default:
        // Pages the tab does not hold (the other offset steps open from their own pages).
        break;
    }
    return 0;
}

// Only protocol 2 uses count; 0 and 1 take the tab's own m_ave. Where a count of 0 is tested for,
// it selects the plain start without averaging.
void SvyDialog::StartMeasure(int count) {
    switch (m_protocol) {
    case 0:
        TSLINKStartDistWithAve(m_ave);
        m_outputFlags[0] = 1;
        break;
    case 1:
        TSLINKStopDist();
        // Cleared with the stop and set again at the end, once the new measurement has been
        // started.
        m_measuring = 0;
        m_restart = 1;
        if (m_ave != 0)
            TSLINKStartDistWithAve(m_ave);
        else
            TSLINKStartDist();
        break;
    case 2:
        if (m_measuring != 0) {
            TSLINKStopDist();
            m_measuring = 0;
        }
        if (count != 0)
            TSLINKStartDistWithAve(count);
        else
            TSLINKStartDist();
        break;
    default:
        break;
    }
    m_measuring = 1;
}

// Ends the measurement first, then sends the instrument's present angles.
void SvyDialog::StopAndSendAngles() {
    TSLINKStopDist();
    m_measuring = 0;
    extlink::ReportMeasurement(*this, TSLINKGetAngleData(1), TSLINKGetAngleData(3));
}

// Starts a new output series: flags, counter and both distance buffers are cleared, so no value
// from the last series is left.
void SvyDialog::ResetOutput(int shots) {
    m_outputShots = shots;
    m_outputFlags[0] = m_outputFlags[1] = 0;
    m_outputCounter = 0;
    for (auto& buffer : m_outputBuffers)
        std::fill(std::begin(buffer), std::end(buffer), 0.0);
}

HBRUSH SvyDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The brushes returned here are members, so they outlive the call and can be used by the
    // system for painting.
    if (nCtlColor == CTLCOLOR_DLG)
        return static_cast<HBRUSH>(m_brushPage.GetSafeHandle());
    const int id = pWnd != nullptr && pWnd->m_hWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (id >= kModeAvd && id <= kModeXyz) {
        pDC->SetBkMode(TRANSPARENT);
        const bool selected = id == m_mode;
        pDC->SetTextColor(selected ? kTsSelectedText : RGB(0, 0, 0));
        return static_cast<HBRUSH>((selected ? m_brushSelected : m_brushMode).GetSafeHandle());
    }
    if (id >= kFunctionButton1 && id <= kFunctionButton4) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        return static_cast<HBRUSH>(m_brushFunction.GetSafeHandle());
    }
    return CFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}

void SvyDialog::OnDestroy() {
    CFormView::OnDestroy();
    // Pages are closed before the link is shut down, as they depend on the tab and its instrument.
    CloseFunctionPages();
    // The settings page has no parent: it goes with the tab, its keyboard hold released.
    if (m_tsMode.m_hWnd != nullptr)
        m_tsMode.OnCancel();
    m_setupPages->CloseAll();
    if (m_joystick != 0)
        TSLINKJoystickEnd();
    m_joystick = 0;
    TSLINKSetFrontPointAngle(-1, -1);
    m_channel.reset();
    // The port setting goes back to 0 and measuring stops only after the channel is gone.
    TSLINKComInit(0);
    TSLINKStopDist();
    m_measuring = 0;
    TSLINKCommandEnable(1);
    SwapBasePlane();
    // The reverse of the unpacking in OnInitialUpdate: kModeAvd + 2 on page 1 is written as
    // 0x00010002.
    WriteTsDword(kTsKey, u"Def", static_cast<DWORD>(m_mode - kModeAvd) | (static_cast<DWORD>(m_page) << 16));
    SetSavedShotCount(m_outputShots);
}
