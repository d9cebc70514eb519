#pragma once
// Dialog data exchange: CWnd::UpdateData runs DoDataExchange with a CDataExchange that says
// the direction (FALSE: values to the controls; TRUE: controls to the values, with checks).
// A DDX_ or DDV_ routine that finds bad input tells the user, puts the focus on the control (an
// edit field gets its text selected) and calls Fail, which ends the exchange; UpdateData then
// returns FALSE.

#include "platform/mfc/cstring.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/wnd.h"

// What Fail throws; UpdateData catches it.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

[[noreturn]] void AfxThrowUserException();

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control the last routine worked on, for Fail.
    HWND m_idLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The dialog's control nIDC; fails the exchange when there is none.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    [[noreturn]] void Fail();
};

// Binds rControl to the dialog's control nIDC by subclassing it, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The window text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A decimal number; text that is not one fails the exchange.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// A check box's state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A combo box's selected index (-1 none).
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);

// Checks after the DDX_Text of the same value; loading sets the edit field's limit.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
