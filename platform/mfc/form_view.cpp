/*
 * Builds a view window from a dialog template. Create finds the template, restyles a copy of it as
 * a child window and has the dialog manager make it with a window class registered here, whose
 * procedure is AfxWndProc; DefDlgProc is set as the procedure behind the view's map. Later
 * OnInitialUpdate fills the controls, and PreTranslateMessage offers keystrokes to the dialog
 * manager.
 */
#include "platform/mfc/form_view.h"

#include "platform/kernel/module.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/resource_chain.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/resource.h"

#include <typeinfo>

using namespace olza::mfc_detail;

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

namespace {

// Form views are dialogs whose class procedure is the class library's, so that the view's map
// sees their creation (WM_CREATE joins the document) as a plain view's does; the dialog
// manager's DefDlgProc is the base procedure behind it.
constexpr char16_t kFormClass[] = u"OlzaFormView";

// The static's initializer runs once, at the first call, so later views skip the registration. A
// class that already exists counts as registered.
void register_form_class() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &AfxWndProc;
        // DefDlgProc keeps its per-dialog state in the window's extra bytes, so a class used for
        // dialogs must reserve DLGWINDOWEXTRA of them.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        // A system colour is given as its index plus one, so that index 0 is not taken for a null
        // brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kFormClass;
        return RegisterClass(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
}

// Everything reaches the map through AfxWndProc; the dialog procedure has nothing to add.
INT_PTR form_dialog_proc(HWND, UINT, WPARAM, LPARAM) {
    // FALSE tells DefDlgProc that the message was not handled, so its default processing goes on.
    return FALSE;
}

} // namespace

CFormView::CFormView(LPCTSTR lpszTemplateName) {
    // An integer id is carried in the pointer itself and must not be read as text. A real name is
    // copied into m_strTemplateName, so the caller's buffer need not outlive the constructor.
    if (IS_INTRESOURCE(lpszTemplateName) || lpszTemplateName == nullptr) {
        m_lpszTemplateName = lpszTemplateName;
    } else {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    if (m_hWnd != nullptr || pParentWnd == nullptr || m_lpszTemplateName == nullptr)
        return FALSE;
    // typeid(*this) names the most derived class, so the search starts in the module that defines
    // the actual view, not the one that holds CFormView.
    HMODULE module =
        find_resource_module(m_lpszTemplateName, RT_DIALOG, {olza::module_from_address(&typeid(*this))});
    const olza::DialogTemplate* found =
        module != nullptr ? olza::find_dialog_template(module, m_lpszTemplateName) : nullptr;
    if (found == nullptr)
        return FALSE;
    // A child of the frame, whatever the template says; shown below as the frame asks.
    olza::DialogTemplate form = *found;
    // Only the copy is changed; the template found stays as it is for the next view. WS_VISIBLE is
    // dropped here so that the window does not appear before it has its id and position.
    form.style = (form.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE |
                                 DS_MODALFRAME | DS_CENTER | DS_ABSALIGN | DS_SYSMODAL)) |
                 WS_CHILD | (dwStyle & (WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    form.exstyle &= ~(WS_EX_CAPTIONOKBTN | WS_EX_DLGMODALFRAME);
    form.window_class = olza::ResourceName{kFormClass};
    register_form_class();

    // Must be set before the creation call, because messages already arrive while that call runs.
    m_pfnSuper = &DefDlgProc;
    // The earlier pending object is kept and put back after the call, so that a creation running
    // around this one can carry on with its own.
    CWnd* outer = pending_create();
    set_pending_create(this);
    HWND hwnd = ::CreateDialogIndirectParam(module, &form, pParentWnd->m_hWnd, form_dialog_proc,
                                            reinterpret_cast<LPARAM>(pContext));
    set_pending_create(outer);
    if (hwnd == nullptr || m_hWnd != hwnd) {
        if (hwnd != nullptr)
            ::DestroyWindow(hwnd);
        if (m_hWnd == nullptr)
            m_pfnSuper = nullptr;
        return FALSE;
    }
    // The creation call takes no control id, so it is set afterwards. CFrameWnd::RecalcLayout
    // finds its pane by this id.
    SetDlgCtrlID(static_cast<int>(nID));
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

LRESULT CFormView::HandleInitDialog(WPARAM, LPARAM) {
    Default();
    return FALSE; // the focus is the frame's to give
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

// Nothing to draw: the controls paint themselves on the background of the class brush.
void CFormView::OnDraw(CDC*) {}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    // Only keystrokes for this window or its descendants go to IsDialogMessage. A Tab pressed in a
    // child edit box can thus move the focus, while a mouse message or a key for another window
    // returns FALSE and is dispatched as usual.
    const UINT m = pMsg->message;
    const bool keys = m >= WM_KEYFIRST && m <= WM_KEYLAST;
    if (!keys || pMsg->hwnd == nullptr || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
