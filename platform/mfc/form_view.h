#pragma once
// CFormView: a view made from a dialog template, with the template's controls as children.
//
// The template is looked up along the resource chain, the module of the view's own class
// first. It becomes a child window whatever its style says (caption and pop-up style are
// dropped) and is shown as the frame asks; the view's map sees every message from WM_NCCREATE
// on, the dialog manager does the rest (keyboard navigation through PreTranslateMessage, the
// focus coming back to the last focused control). OnInitialUpdate loads the controls
// (UpdateData(FALSE)) before the base update.

#include "platform/mfc/view.h"

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCTSTR m_lpszTemplateName = nullptr;

protected:
    explicit CFormView(LPCTSTR lpszTemplateName);
    explicit CFormView(UINT nIDTemplate);

    // The dialog manager's WM_INITDIALOG; the controls are loaded at the initial update instead.
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CString m_strTemplateName;
};
