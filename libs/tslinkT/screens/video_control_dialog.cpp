/*
 * Runs the control screen: two child pages share one spot, the tab picks the visible one, and held
 * arrow keys start and end a turn. Keys come in through PreTranslateMessage() or WindowProc() and
 * meet in key(), which starts a turn only while Idle() holds for both pages. TurnEnded() then
 * resets both. Every way out leads to WM_CLOSE, which sends request 0 before ending the dialog.
 * The page number and angle text outlive the window, so OnInitDialog() can restore them on the
 * next run.
 */
#include "libs/tslinkT/screens/video_control_dialog.h"

#include "libs/tslinkT/screens/video_resource.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/user.h"

namespace {

constexpr BYTE k_search_key = 129; // the status bar's hot key for the target search
constexpr COLORREF k_screen_colour = RGB(230, 255, 230);

TurnDirection arrow_direction(WPARAM vk) {
    switch (vk) {
    case VK_LEFT:
        return kTurnLeft;
    case VK_UP:
        return kTurnUp;
    case VK_RIGHT:
        return kTurnRight;
    case VK_DOWN:
        return kTurnDown;
    default:
        return kTurnNone;
    }
}

} // namespace

// Returning TRUE reports the background as erased, so the control's own erase does not paint over
// the green.
LRESULT CtrlTab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        olza::GdiObject<HBRUSH> brush(CreateSolidBrush(k_screen_colour));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CtrlDialog::CtrlDialog() : TsDialog(IDD_CTRL) {
    // The turn page is given a test that covers both pages, so it also sees a turn begun on the
    // protractor.
    m_turn.idle = [this] { return Idle(); };
}

bool CtrlDialog::Idle() const {
    return m_turn.AtRest() && m_protractor.State() == ProtDialog::kIdle;
}

BOOL CtrlDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    // The pages at the placeholder's top left, their own size.
    RECT area{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_CTRL_AREA), &area);
    // GetWindowRect() gives screen coordinates, but child windows are placed in the parent's
    // client coordinates.
    POINT corner{area.left, area.top};
    ::ScreenToClient(m_hWnd, &corner);
    for (CtrlPage* page : {static_cast<CtrlPage*>(&m_turn), static_cast<CtrlPage*>(&m_protractor)}) {
        if (page->CreatePage(this))
            ::SetWindowPos(page->m_hWnd, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (!m_tabs.m_hWnd)
        m_tabs.SubclassDlgItem(IDC_CTRL_TABS, this);
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_CTRL_TABS);
    ::SendMessage(tabs, TCM_DELETEALLITEMS, 0, 0);
    for (const char16_t* name : {u"ボタン", u"分度器"}) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        // The structure wants a writable pointer, but inserting an item only reads the text.
        item.pszText = const_cast<LPWSTR>(name);
        ::SendMessage(tabs, TCM_INSERTITEM, ::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0),
                      reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessage(tabs, TCM_SETCURSEL, static_cast<WPARAM>(m_page), 0);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page has to be shown by hand.
    show_page();

    LOGFONT lf{};
    auto font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    // WM_GETFONT returns null when a window uses the system font, hence the fallback.
    if (!font || ::GetObject(font, sizeof lf, &lf) == 0)
        ::GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    lf.lfWeight = 700;
    // The font object outlives the window: the previous run's font must go before a new one is
    // created. It stays a member because WM_SETFONT does not hand over ownership.
    m_bold.DeleteObject();
    m_bold.CreateFontIndirect(&lf);
    ::SendDlgItemMessage(m_hWnd, IDC_CTRL_ANGLES, WM_SETFONT,
                         reinterpret_cast<WPARAM>(m_bold.GetSafeHandle()), TRUE);
    ::SetDlgItemText(m_hWnd, IDC_CTRL_ANGLES, m_angle_text.c_str());

    const bool robotic = (TSLINKGetStatus(2) & 0x100) != 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CTRL_CENTRE), robotic);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CTRL_SEARCH), robotic);
    return TRUE;
}

// Highlights the current tab but does not clear the old one; OnNotify() does that before it
// changes m_page.
void CtrlDialog::show_page() {
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_CTRL_TABS);
    ::SendMessage(tabs, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(m_page), TRUE);
    ::ShowWindow(m_turn.m_hWnd, m_page == 0 ? SW_SHOW : SW_HIDE);
    ::ShowWindow(m_protractor.m_hWnd, m_page == 1 ? SW_SHOW : SW_HIDE);
}

// The text is stored even without a window, and OnInitDialog() shows it later.
void CtrlDialog::SetAngleText(const std::u16string& text) {
    m_angle_text = text;
    if (m_hWnd)
        ::SetDlgItemText(m_hWnd, IDC_CTRL_ANGLES, text.c_str());
    if (m_page == 1)
        m_protractor.Repaint();
}

void CtrlDialog::TurnEnded() {
    m_turn.Reset();
    m_protractor.EndTurn();
}

bool CtrlDialog::key(UINT message, WPARAM vk) {
    if (message == WM_KEYDOWN && vk == VK_ESCAPE) {
        ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        return true;
    }
    const TurnDirection d = arrow_direction(vk);
    if (d == kTurnNone || (message != WM_KEYDOWN && message != WM_KEYUP))
        return false;
    if (message == WM_KEYDOWN) {
        // Held keys repeat: only the first press of an idle screen turns.
        if (Idle()) {
            m_turn.SetDirection(d);
            // Releasing the key leaves this state set, so Idle() stays false after the release and
            // a quick second press starts nothing.
            m_protractor.SetState(ProtDialog::kKeyTurning);
        }
    } else if (!m_turn.AtRest() && m_turn.Direction() == d) {
        // Only the key that is turning counts: with Left held, letting go of Right changes
        // nothing.
        m_turn.SetDirection(kTurnNone);
    }
    return true;
}

BOOL CtrlDialog::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) && key(pMsg->message, pMsg->wParam))
        return TRUE;
    return TsDialog::PreTranslateMessage(pMsg);
}

BOOL CtrlDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_CTRL_CENTRE:
        if (Idle())
            SendTurnRequest(40);
        return TRUE;
    case IDC_CTRL_SEARCH:
        if (Idle()) {
            keybd_event(k_search_key, 0, 0, 0);
            // Without the injected release the system would go on treating the key as held.
            keybd_event(k_search_key, 0, KEYEVENTF_KEYUP, 0);
        }
        return TRUE;
    case IDOK:
    case IDCANCEL:
        ::SendMessage(m_hWnd, WM_CLOSE, 0, 0);
        return TRUE;
    default:
        return TsDialog::OnCommand(wParam, lParam);
    }
}

BOOL CtrlDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_CTRL_TABS && header->code == TCN_SELCHANGE) {
        // Request 0 goes out before the page changes, and the old tab loses its highlight while
        // m_page still names it.
        SendTurnRequest(0);
        HWND tabs = ::GetDlgItem(m_hWnd, IDC_CTRL_TABS);
        ::SendMessage(tabs, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(m_page), FALSE);
        m_page = static_cast<int>(::SendMessage(tabs, TCM_GETCURSEL, 0, 0)) == 1 ? 1 : 0;
        show_page();
        *pResult = 0;
        return TRUE;
    }
    return TsDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CtrlDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (key(message, wParam))
            return 0;
        break;
    case WM_CLOSE:
        SendTurnRequest(0);
        ::SendDlgItemMessage(m_hWnd, IDC_CTRL_TABS, TCM_HIGHLIGHTITEM, static_cast<WPARAM>(m_page), FALSE);
        EndDialog(IDCANCEL);
        return 0;
    case WM_DESTROY:
        // The children still exist at this point. Detaching the tab and destroying the pages
        // leaves the member objects without handles, so the next OnInitDialog() can attach and
        // create them again.
        if (m_tabs.m_hWnd)
            m_tabs.UnsubclassWindow();
        if (m_turn.m_hWnd)
            m_turn.DestroyWindow();
        if (m_protractor.m_hWnd)
            m_protractor.DestroyWindow();
        break;
    default:
        break;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}
