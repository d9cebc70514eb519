#include "platform/mfc/dialog.h"

#include "platform/core/constants.h"
#include "platform/kernel/module.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/resource_chain.h"
#include "platform/mfc/win_app.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/resource.h"

#include <typeinfo>

using namespace olza::mfc_detail;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

// At the dialog's first message the object being created attaches and subclasses the window
// with AfxWndProc; from then on the message map has every message first, and this procedure,
// reached again through DefDlgProc, leaves them all to the dialog manager's defaults.
INT_PTR CDialog::dialog_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd::FromHandlePermanent(hwnd) != nullptr)
        return FALSE;
    CWnd* wnd = take_pending_create(hwnd);
    if (wnd == nullptr)
        return FALSE;
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    wnd->m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    if (message == WM_INITDIALOG)
        return call_window_proc(wnd, hwnd, message, wParam, lParam);
    return FALSE;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd, const void* module_anchor)
    : m_pParentWnd(pParentWnd), m_creator_module(olza::module_from_address(module_anchor)) {
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    } else if (lpszTemplateName != nullptr) {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

CDialog::~CDialog() {
    // A modeless dialog still open goes with its object, as every window does.
    if (m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

HMODULE CDialog::find_template(LPCTSTR& name) const {
    if (name == nullptr)
        return nullptr;
    HMODULE own_class = olza::module_from_address(&typeid(*this));
    return find_resource_module(name, RT_DIALOG, {own_class, m_creator_module});
}

BOOL CDialog::create_from(HMODULE module, LPCTSTR name, HWND parent) {
    CWnd* outer = pending_create();
    set_pending_create(this);
    HWND hwnd =
        ::CreateDialogParam(module, name, parent, &CDialog::dialog_proc, reinterpret_cast<LPARAM>(this));
    set_pending_create(outer);
    if (hwnd == nullptr)
        return FALSE;
    if (m_hWnd == nullptr) {
        // The dialog never called its procedure: take it over now.
        if (!SubclassWindow(hwnd))
            return FALSE;
    }
    return m_hWnd == hwnd;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    if (m_hWnd != nullptr)
        return FALSE;
    if (lpszTemplateName != nullptr && !IS_INTRESOURCE(lpszTemplateName)) {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    } else {
        m_lpszTemplateName = lpszTemplateName;
    }
    m_pParentWnd = pParentWnd;
    LPCTSTR name = m_lpszTemplateName;
    HMODULE module = find_template(name);
    if (module == nullptr)
        return FALSE;
    return create_from(module, name, pParentWnd ? pParentWnd->m_hWnd : nullptr);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

HWND CDialog::PreModal() {
    HWND top = nullptr;
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, &top);
    return owner ? owner->m_hWnd : nullptr;
}

void CDialog::PostModal() {}

int CDialog::DoModal() {
    if (m_hWnd != nullptr)
        return -1;
    LPCTSTR name = m_lpszTemplateName;
    HMODULE module = find_template(name);
    if (module == nullptr)
        return -1;
    // A modeless top-level screen without a parent (a program's) is not owned by the main window
    // that owns the dialog: the activation goes back to it, not to the owner, when the dialog ends.
    // A hidden screen that held the activation (a palette made hidden takes it with its focus)
    // hands it to the first of its owners that shows.
    HWND was_active = ::GetActiveWindow();
    while (was_active != nullptr && !::IsWindowVisible(was_active))
        was_active = ::GetWindow(was_active, GW_OWNER);
    HWND owner = PreModal();
    bool enable_owner = false;
    if (owner != nullptr && ::IsWindowEnabled(owner)) {
        if (CWnd* o = CWnd::FromHandlePermanent(owner))
            o->BeginModalState();
        else
            ::EnableWindow(owner, FALSE);
        enable_owner = !::IsWindowEnabled(owner);
    }
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (create_from(module, name, owner) && (m_nFlags & WF_CONTINUEMODAL)) {
        DWORD flags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
            flags |= MLF_NOIDLEMSG;
        RunModalLoop(flags);
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    // The owner first, so that hiding the dialog gives the activation back to it.
    if (enable_owner && ::IsWindow(owner)) {
        if (CWnd* o = CWnd::FromHandlePermanent(owner))
            o->EndModalState();
        else
            ::EnableWindow(owner, TRUE);
    }
    if (m_hWnd != nullptr) {
        const bool back_to_screen = was_active != nullptr && was_active != owner && was_active != m_hWnd &&
                                    ::IsWindow(was_active) && ::IsWindowVisible(was_active) &&
                                    ::IsWindowEnabled(was_active);
        // Activated while the dialog still shows, so that hiding it hands nothing to the owner.
        if (back_to_screen)
            ::SetActiveWindow(was_active);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const HWND back = back_to_screen ? was_active : owner;
        if (back != nullptr && ::IsWindow(back) && ::GetActiveWindow() != back)
            ::SetActiveWindow(back);
        DestroyWindow();
    }
    PostModal();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nResult);
        return;
    }
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl != nullptr)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT nID) {
    SendMessage(DM_SETDEFID, nID);
}

DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    ::MapDialogRect(m_hWnd, lpRect);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    const UINT m = pMsg->message;
    const bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    return input && ::IsDialogMessage(m_hWnd, pMsg);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    CWnd* owner = CWnd::GetSafeOwner();
    return ::MessageBox(owner ? owner->m_hWnd : nullptr, lpszText, AfxGetAppName(), nType);
}

int olza::mfc_detail::message_box_from(UINT nIDPrompt, UINT nType, UINT nIDHelp, const void* module_anchor) {
    CString text;
    if (!load_chain_string(nIDPrompt, text, {olza::module_from_address(module_anchor)}))
        return 0;
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}
