#pragma once
// The message box's dialog: template 990, with one icon and one row of buttons shown out of the
// template's five icons and six rows, the text broken into lines and the box fitted to it. The
// box stays inside the work area whatever its text: a text too tall for it scrolls.
// Only its own buttons end it (it has no control with IDOK); Esc answers by the button set.
// DoModal holds the instrument keypad for as long as the box runs.

#include "libs/formkit/message_box_scroll.h"

#include "platform/mfc/cstring.h"
#include "platform/mfc/dialog.h"

// Posted by the box to itself: wParam is the id of the button that gets the focus.
#define WM_TMB_FOCUS (WM_USER + 100)

class TMessageBoxDialog : public CDialog {
public:
    // Null texts are empty.
    TMessageBoxDialog(CWnd* pParentWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
    ~TMessageBoxDialog() override;

    int DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnButton(UINT nID);
    LRESULT OnFocusButton(WPARAM wParam, LPARAM lParam);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void fit_text();
    int most_shrink() const;
    void keep_in_work_area();
    void show_icon();
    void show_buttons();
    void widen_to_label(HWND button);

    CString m_strText;
    CString m_strCaption;
    UINT m_nType = 0;
    olza::formkit::MessageScroll m_scroll; // a text too long for the screen
};
