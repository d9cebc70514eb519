#pragma once
// TsDialog: the base of every screen of the link library. The suite's look (grey buttons on a
// light green dialog, a Gothic font for the edit fields, the keypad's input-mode label on the
// title bar, Enter moving on like Tab), as TDialog gives the program screens, with these
// differences: the label shows "12" until the first WM_INPSTATE, it is redrawn on
// WM_NCACTIVATE too and drawn under either caption bit, and Enter on a field moves on even in a
// screen with the caption's OK button. The library's screens take no command hold.

#include "platform/mfc/dialog.h"
#include "platform/mfc/gdi_objects.h"

// The keypad's input mode sent to the registered screens (0 "12", 1 "AB", 2 "ab").
#define WM_INPSTATE (WM_USER + 101)

class TsDialog : public CDialog {
    DECLARE_DYNAMIC(TsDialog)
public:
    TsDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~TsDialog() override;

    // The base initialisation; a screen's OnInitDialog calls it first, then FinishInit.
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT InputMode() const { return m_nInputMode; }
    CFont* GetGothicFont() { return &m_fontGothic; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The end of a screen's initialisation: the caption's OK button added or removed, and the
    // screen shown maximised.
    void FinishInit(bool caption_ok);
    // Draws the label when the screen shows one (after a screen paints its own client area).
    void RedrawInputModeLabel();

private:
    CFont m_fontCaption;
    CFont m_fontGothic;
    CBrush m_brushButton;
    CBrush m_brushBackground;
    UINT m_nInputMode = 0;
};
