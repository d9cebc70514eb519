#pragma once
// CCtrlView: a view that is a control of another window class ("SysTabControl32", "Edit", ...).
//
// The view's window is made of a class derived from the control's (same styles, extra bytes and
// background, the class library's procedure in front), so the view's map sees the control's
// creation messages (WM_CREATE joins the document, as for any view) and every message after
// them; what the map leaves goes to the control's own procedure, which also paints. The
// control's class must be registered when the view is made.

#include "platform/mfc/view.h"

class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The control paints itself.
    void OnDraw(CDC* pDC) override;

protected:
    void OnPaint();

    CString m_strClass;
    DWORD m_dwDefaultStyle;

    DECLARE_MESSAGE_MAP()
};
