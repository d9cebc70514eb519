#pragma once
// TEdit: the base of every input field. A field keeps a typed value beside its text: it
// filters typed characters by type, shows the value in its editing form while it has the
// focus and in its display form otherwise, turns the text into the value when the focus leaves
// (a value it refuses leaves the previous one), restores the shown value on Esc, remembers
// whether Enter was pressed, opens the hold menu when the stylus rests on it for half a second
// and toggles the input panel on a double tap.
//
// Fields are members of their dialog, bound to a dialog item by TDialog::LinkEdit (or their
// own Link) during the dialog's OnInitDialog.

#include "libs/formkit/formkit_export.h"

#include "platform/mfc/cstring.h"
#include "platform/mfc/edit.h"

class FORMKIT_API TEdit : public CEdit {
    DECLARE_DYNAMIC(TEdit)
public:
    TEdit();
    ~TEdit() override;

    // Window text := GetValText, when the window exists.
    void DisplayValText();
    // Reads the window text into the value; TRUE when the value's editing text is empty.
    BOOL IsNull();
    // Whether Enter passed the field's pre-translation last.
    int EnterFocus() const { return m_nEnter; }
    DWORD GetPopupStyle() const { return m_dwPopupStyle; }
    // new = add | (old & ~remove); a change repaints the field.
    void ModifyPopupStyle(DWORD dwRemove, DWORD dwAdd);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The typed value, in this slot order after CEdit's.
    virtual UINT GetLimitValText() const = 0;
    virtual BOOL IsValidChar(UINT nChar) const = 0;
    virtual void UpdateValText(LPCTSTR lpszText) = 0;
    virtual void GetValText(CString& rString) const = 0;
    virtual void RevertVal() = 0;

protected:
    virtual void _GetValText(CString& rString) const = 0;
    // A coordinate record chosen from the point list; 1 when taken.
    virtual int OnSelectZahyo(int nRecord);

    void PreSubclassWindow() override;

    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    // Multi-tap letters off, so the keypad types digits (the numeric fields' EN_SETFOCUS).
    BOOL OnNumericSetFocus();

    // The window text, or empty when there is no window.
    CString WindowText() const;

    DECLARE_MESSAGE_MAP()

private:
    BOOL on_hold_timer(const MSG& msg);
    BOOL on_menu_command(UINT id);
    void show_hold_menu();

    int m_nEnter = 0;
    DWORD m_dwPopupStyle = 0;
};
