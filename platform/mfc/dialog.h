#pragma once
// CDialog: a dialog made from a template, modal (DoModal) or modeless (Create).
//
// Templates. A template given by id or name is looked up along the resource chain
// (resource_chain.h) with two modules in front: the module of the dialog's own class (so a
// screen class finds its library's template even when another library uses the same id), then
// the module of the code that constructed the object.
//
// The window. The dialog manager makes the window with the class library's dialog procedure;
// at the dialog's first message the object attaches and subclasses it, so the message map sees
// WM_INITDIALOG and everything after it, and DefWindowProc leads to the dialog manager's
// DefDlgProc. WM_INITDIALOG calls OnInitDialog, whose TRUE gives the first tab stop the focus.
// The base OnInitDialog loads the controls with UpdateData(FALSE).
//
// DoModal runs the class library's own modal loop (CWnd::RunModalLoop), not the dialog
// manager's, so that PreTranslateMessage sees every message as in the application's loop; the
// dialog's own PreTranslateMessage hands keys and the stylus to IsDialogMessage (Tab, Enter,
// Esc). The owner, the safe owner of the parent given (GetSafeOwner), is disabled while the
// dialog runs: through its object's BeginModalState and EndModalState when it has one, else
// directly; it is enabled again before the dialog is hidden, so the activation goes back to it.
// The dialog is shown at the loop's first idle time (unless its template made it visible) and
// destroyed before DoModal returns. DoModal returns EndDialog's value, -1 when the dialog could
// not be made.
//
// OnOK saves the controls (UpdateData(TRUE)) and, when that succeeds, ends with IDOK; OnCancel
// ends with IDCANCEL (Esc and the caption's close button come here). For a modeless dialog
// EndDialog hides the window; screens override OnOK and OnCancel to destroy or to do nothing.

#include "platform/kernel/module_anchor.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/wnd.h"
#include "platform/user/dialog/dialog.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // The constructing code's module is where the template is looked up after the class's own.
    OLZA_MODULE_LOCAL CDialog() : CDialog(nullptr, nullptr, &olza::module_anchor) {}
    OLZA_MODULE_LOCAL explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr)
        : CDialog(lpszTemplateName, pParentWnd, &olza::module_anchor) {}
    OLZA_MODULE_LOCAL explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : CDialog(reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(nIDTemplate))),
                  pParentWnd, &olza::module_anchor) {}
    ~CDialog() override;

    // Modeless: TRUE when the window was made.
    using CWnd::Create; // the window's Create stays callable beside these
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual int DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The focus among the controls, as the dialog manager moves it.
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    // DC_HASDEFID in the high word when there is a default button.
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CWnd* m_pParentWnd = nullptr;
    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Before and after the modal loop; PreModal returns the owner.
    HWND PreModal();
    void PostModal();

    DECLARE_MESSAGE_MAP()

private:
    // module_anchor: an address in the constructing module (module_anchor.h).
    CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd, const void* module_anchor);
    static INT_PTR dialog_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The module holding the template and its name; NULL module when there is none.
    HMODULE find_template(LPCTSTR& name) const;
    BOOL create_from(HMODULE module, LPCTSTR name, HWND parent);

    CString m_strTemplateName;
    HMODULE m_creator_module = nullptr;
};

// A message box owned by the thread's main window (or its active pop-up) with the
// application's name as caption.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string resource nIDPrompt, looked up along the resource chain.
namespace olza::mfc_detail {
int message_box_from(UINT nIDPrompt, UINT nType, UINT nIDHelp, const void* module_anchor);
} // namespace olza::mfc_detail
// The calling module is asked first.
OLZA_MODULE_LOCAL inline int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK,
                                           UINT nIDHelp = static_cast<UINT>(-1)) {
    return olza::mfc_detail::message_box_from(nIDPrompt, nType, nIDHelp, &olza::module_anchor);
}
