#pragma once
// TDialog: the base class of every screen of the suite. It gives all screens one look and one
// keyboard: grey buttons on a light green dialog, a monospaced Gothic font for controls that
// ask for it (SetGothicFont), Enter moving to the next field like Tab, the keypad's input mode
// ("12", "AB", "ab") drawn at the right of the title bar, placement above the instrument status
// bar (ShowWindow(SW_SHOWNORMAL)), and a modal run that holds the instrument's command buttons.
//
// The typed fields (tedit*.h, tcombo*.h, point_fields.h) are bound to dialog items with
// LinkEdit, LinkCombo and LinkEdits from the derived screen's OnInitDialog, after calling
// TDialog::OnInitDialog.

#include "libs/formkit/formkit_export.h"

#include "platform/mfc/dialog.h"
#include "platform/mfc/gdi_objects.h"

// Sent by the instrument library to the dialogs registered with TSLINKSetInpDialog: wParam is
// the keypad's input mode (0 "12", 1 "AB", 2 "ab"; others draw no label).
#define WM_INPSTATE (WM_USER + 101)

class TEditStr;
class TEditInt;
class TEditDbl;
class TEditDms;
class TEditPno;
class TEditPnm;
class TComboStr;
class TComboInt;
class TComboDbl;

class FORMKIT_API TDialog : public CDialog {
    DECLARE_DYNAMIC(TDialog)
public:
    TDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    TDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    TDialog();
    ~TDialog() override;

    // The modal run, with the instrument's command buttons held for its whole span; holds nest,
    // so a screen opened from a screen keeps them held until the outermost one closes.
    int DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // SW_SHOWNORMAL fills the work area above the instrument status bar; other commands are
    // passed on.
    BOOL ShowWindow(int nCmdShow);
    // The work area that SW_SHOWNORMAL fills: the screen's work area down to the top of the
    // instrument status bar.
    static RECT WorkArea();
    // The suite's message box owned by this dialog; a null caption is the application title.
    int TMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    CFont* GetGothicFont() { return &m_fontGothic; }
    void SetGothicFont(CWnd* pControl);

    // Field binding; each returns the subclassing result (non-zero on success).
    BOOL LinkEdit(TEditInt& edit, UINT nID, int nInit, int nMin, int nMax, short nDigits);
    BOOL LinkEdit(TEditStr& edit, UINT nID, LPCTSTR lpszInit, UINT nMaxLength);
    BOOL LinkEdit(TEditDbl& edit, UINT nID, double dInit, double dMin, double dMax, short nDecimals,
                  short nDigits);
    BOOL LinkEdit(TEditDms& edit, UINT nID, double dInit, short nDecimals, short nRounding, short nWidth);
    BOOL LinkCombo(TComboStr& combo, UINT nID, LPCTSTR lpszInit, UINT nMaxLength);
    BOOL LinkCombo(TComboInt& combo, UINT nID, int nInit, int nMin, int nMax, short nDigits);
    BOOL LinkCombo(TComboDbl& combo, UINT nID, double dInit, double dMin, double dMax, short nDecimals,
                   short nDigits);
    // Pairs a point-number and a point-name field (1..99999, 5 digits; 16 characters) in the
    // input mode of the shared setting "InpHoho"; 0 when either cannot be bound.
    BOOL LinkEdits(TEditPno& number, UINT nNumberID, TEditPnm& name, UINT nNameID);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    // The suite's look: grey buttons, the light green dialog and its statics and scroll bars,
    // text drawn transparently. A screen that colours controls of its own maps ON_WM_CTLCOLOR
    // to its handler and calls this one for every other control.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    BOOL IsPushButton() const;
    void draw_input_mode_label();

    CBrush m_brushButton;
    CBrush m_brushBackground;
    UINT m_nInputMode = 255;
    CFont m_fontCaption;
    CFont m_fontGothic;
};
