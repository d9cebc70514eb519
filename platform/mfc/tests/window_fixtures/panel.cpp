/*
 * Implements a library with its own window, edit and dialog classes, resource loaders and
 * extension-chain calls, for tests that need code and resources outside the test program. The
 * windows write what reaches them to logs that the tests compare, and the dialog is driven by a
 * script that advances when its modal loop is idle. The loaders and chain calls are compiled here
 * so that the library counts as the calling module.
 */
#include "platform/mfc/tests/window_fixtures/panel.h"

#include "platform/core/constants.h"
#include "platform/kernel/module.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/tests/window_fixtures/panel_resource.h"

IMPLEMENT_DYNCREATE(CPanelWnd, CWnd)

BEGIN_MESSAGE_MAP(CPanelWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_PANEL_PING, OnPanelPing)
END_MESSAGE_MAP()

void CPanelWnd::OnTimer(UINT_PTR nIDEvent) {
    m_log.push_back("panel OnTimer " + std::to_string(nIDEvent));
}

LRESULT CPanelWnd::OnPanelPing(WPARAM wParam, LPARAM) {
    m_log.push_back("panel ping " + std::to_string(wParam));
    return static_cast<LRESULT>(wParam) * 2;
}

IMPLEMENT_DYNAMIC(CPanelEdit, CEdit)

BEGIN_MESSAGE_MAP(CPanelEdit, CEdit)
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPanelEdit::CPanelEdit() : m_brush(PANEL_EDIT_COLOUR) {}

BOOL CPanelEdit::OnChange() {
    if (m_log)
        m_log->push_back("edit EN_CHANGE");
    return FALSE; // the dialog hears of it too
}

HBRUSH CPanelEdit::CtlColor(CDC* pDC, UINT) {
    // The background colour is used behind the text and the returned brush for the rest of the
    // field, so both need the same colour. The brush is a member because it must outlive this
    // call.
    pDC->SetBkColor(PANEL_EDIT_COLOUR);
    return m_brush;
}

IMPLEMENT_DYNAMIC(CPanelDialog, CDialog)

BEGIN_MESSAGE_MAP(CPanelDialog, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_EN_CHANGE(IDC_PANEL_NAME, OnNameChange)
END_MESSAGE_MAP()

CPanelDialog::CPanelDialog(CWnd* pParent) : CDialog(IDD_PANEL, pParent) {}

void CPanelDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PANEL_KIND, m_kindBox);
    DDX_Text(pDX, IDC_PANEL_NAME, m_name);
    // Each check directly follows the exchange of its field, so that a failure puts the focus back
    // on that field. A failed check ends the exchange: with a count of 100, m_kind and m_lock keep
    // their old values.
    DDV_MaxChars(pDX, m_name, 8);
    DDX_Text(pDX, IDC_PANEL_COUNT, m_count);
    DDV_MinMaxInt(pDX, m_count, 1, 99);
    DDX_CBIndex(pDX, IDC_PANEL_KIND, m_kind);
    DDX_Check(pDX, IDC_PANEL_LOCK, m_lock);
}

BOOL CPanelDialog::OnInitDialog() {
    ++m_init_calls;
    if (m_watch_name) {
        // The log is set before the control is taken over, and both come before the base call,
        // whose exchange fills the name field.
        m_nameEdit.m_log = m_log;
        m_nameEdit.SubclassDlgItem(IDC_PANEL_NAME, this);
    }
    // The list is filled before the exchange puts the selection in.
    for (LPCTSTR kind : {u"点", u"線", u"面"})
        SendDlgItemMessage(IDC_PANEL_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
    return CDialog::OnInitDialog();
}

BOOL CPanelDialog::PreTranslateMessage(MSG* pMsg) {
    // Logged before the replacement below, so an Enter that moves on like Tab is still recorded as
    // 13.
    if (pMsg->message == WM_KEYDOWN && m_log)
        m_log->push_back("pretranslate " + std::to_string(pMsg->wParam));
    if (m_enter_as_tab && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
        ::GetDlgCtrlID(::GetFocus()) == IDC_PANEL_NAME)
        pMsg->wParam = VK_TAB;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CPanelDialog::OnKickIdle(WPARAM, LPARAM) {
    if (m_next < m_script.size()) {
        // m_next moves on before the step runs, so idle processing started inside a step gets the
        // next one. With two steps, the third idle call ends the dialog with -99; an empty script
        // leaves it open.
        m_script[m_next++](*this);
        return TRUE;
    }
    if (!m_script.empty()) {
        m_ran_out = true;
        EndDialog(-99);
    }
    return FALSE;
}

void CPanelDialog::OnNameChange() {
    if (m_log)
        m_log->push_back("dialog EN_CHANGE");
}

CString PanelLoadString(UINT nID) {
    CString text;
    // The result is dropped, so an id that is not found gives an empty string.
    text.LoadString(nID);
    return text;
}

BOOL PanelLoadBitmap(CBitmap& bitmap, UINT nID) {
    return bitmap.LoadBitmap(nID);
}

namespace {
AFX_EXTENSION_MODULE g_panel_module;
} // namespace

HMODULE PanelModule() {
    // The variable lies in this library's image, so its address identifies the library's module.
    return olza::module_from_address(&g_panel_module);
}

void PanelJoinChain() {
    // Fills the module record that the CDynLinkLibrary object is then built from, so it has to
    // come first.
    AfxInitExtensionModule(g_panel_module, PanelModule());
    new CDynLinkLibrary(g_panel_module);
}

void PanelLeaveChain() {
    // ResourceChainTest calls this after each test, including those that never joined or have
    // already left, so it must tolerate both.
    AfxTermExtensionModule(g_panel_module);
}
