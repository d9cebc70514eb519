/*
 * Moves values between a dialog's controls and variables in one pass. UpdateData builds a
 * CDataExchange and calls DoDataExchange, whose DDX_ calls each fetch their control through
 * PrepareCtrl or PrepareEditCtrl and then copy in the direction of m_bSaveAndValidate. Failures
 * travel as exceptions, which UpdateData turns into FALSE.
 */
#include "platform/mfc/data_exchange.h"

#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() {
    // Thrown as a pointer; whoever catches it must call Delete, as UpdateData does.
    throw new CUserException;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (control == nullptr)
        AfxThrowNotSupportedException();
    m_idLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    // Loading values cannot fail on the user's input; only a save puts the focus back.
    if (m_bSaveAndValidate && m_idLastControl != nullptr) {
        ::SetFocus(m_idLastControl);
        // 0 and -1 select the whole text, so that typing replaces it.
        if (m_bEditLastControl)
            ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// Values copied before a failure stay copied. Exceptions of other types pass through to the
// caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    } catch (CNotSupportedException* e) {
        // A control the exchange names is missing: a fault of the screen, reported as failure.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // UpdateData runs repeatedly; a control already bound must not be subclassed again.
    if (rControl.m_hWnd != nullptr)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control))
        AfxThrowNotSupportedException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    CWnd* wnd = CWnd::FromHandle(control);
    if (pDX->m_bSaveAndValidate)
        wnd->GetWindowText(value);
    else
        wnd->SetWindowText(value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
