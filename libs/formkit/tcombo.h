#pragma once
// TCombo: the base of the typed combo boxes, bound like the edit fields: filtered typing,
// parsing when the focus leaves, Esc restoring the shown value, the Enter flag, and a hold menu
// with the input panel entries. Drop-down combo boxes keep a history of five typed values at
// the top of their list.

#include "libs/formkit/formkit_export.h"

#include "platform/mfc/combo_box.h"
#include "platform/mfc/cstring.h"

class FORMKIT_API TCombo : public CComboBox {
    DECLARE_DYNAMIC(TCombo)
public:
    TCombo();
    ~TCombo() override;

    // Window text := GetValText, when the window exists.
    void DisplayValText();
    // Whether the stored value is empty; the window text is not read first.
    BOOL IsNull() const;
    int EnterFocus() const { return m_nEnter; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual UINT GetLimitValText() const = 0;
    virtual BOOL IsValidChar(UINT nChar) const = 0;
    virtual void UpdateValText(LPCTSTR lpszText) = 0;
    virtual void GetValText(CString& rString) const = 0;
    virtual void RevertVal() = 0;

protected:
    virtual void _GetValText(CString& rString) const = 0;

    void PreSubclassWindow() override;
    // The combo box hears of losing the focus from its own CBN_KILLFOCUS.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    // Multi-tap letters off (the numeric combo boxes' CBN_SETFOCUS).
    BOOL OnCbnSetfocus();

    CString WindowText() const;

    DECLARE_MESSAGE_MAP()

private:
    void on_kill_focus();
    void keep_history();
    BOOL on_hold_timer(const MSG& msg);

    int m_nEnter = 0;
};
