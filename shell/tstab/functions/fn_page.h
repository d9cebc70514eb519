#pragma once
// FnPage: the frame every built-in measuring page shares: opened from the total-station tab
// (amber title, closed by destroying its window) or from the instrument's functions menu (cyan
// title, closed by asking the view with WM_TSPAGE 0); a title area, a white display area cut
// into rows, four function buttons whose texts change by step, boxes inside the keyboard hold,
// and painting through an off-screen bitmap.

#include "libs/formkit/tdialog.h"
#include "shell/tstab/ts_paint.h"

#include "platform/mfc/gdi_objects.h"

#include <string>
#include <vector>

namespace olza::tstab {

class FnPage : public TDialog {
public:
    explicit FnPage(UINT templateId);

    // Makes the window as a child of the instrument library's window; owner hears WM_TSPAGE.
    BOOL CreatePage(CWnd* owner, bool fromMenu);
    bool from_menu() const { return m_fromMenu; }
    BOOL OnInitDialog() override;
    // Enter does nothing on a page.
    void OnOK() override {}
    void OnCancel() override;
    // The page repainted now (a client DC through the off-screen bitmap).
    void Repaint();
    // The function pages' averaging count asked for (dialog 236); true and *count read again
    // when it was saved.
    bool AskAveCount(int* count);
    // Opens the next offset page (231 measuring, 232 result) through the owner; from the tab the
    // page closes itself, from the menu the view closes it.
    void OpenNextPage(int request);
    // The calculation-error box.
    void CalcErrorBox(const char16_t* caption = u"エラー");

protected:
    virtual const char16_t* Title() const = 0;
    virtual void PaintContent(HDC dc) = 0;

    // The brush and text colour of a button of the page, or null for the dialog's own look:
    // the function buttons black on amber.
    virtual HBRUSH ButtonColour(HDC dc, int id);
    // Button colours come before the dialog's own look.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

protected:
    void SetButtons(const char16_t* b1, const char16_t* b2, const char16_t* b3, const char16_t* b4);
    std::u16string ButtonText(int id);
    // A box inside the instrument's keyboard hold.
    int HeldBox(const char16_t* text, const char16_t* caption, UINT type);
    // The display rectangle in n equal rows, each starting indent pixels right of its left edge.
    std::vector<RECT> Rows(int n, int indent = 0) const;
    // The display area filled white and framed.
    void WhiteDisplay(HDC dc) const;
    static void DrawLine(HDC dc, const std::u16string& text, RECT rect, UINT flags, HFONT font);
    HFONT TitleFont() { return static_cast<HFONT>(m_fontTitle.GetSafeHandle()); }
    // The gothic font at a height, made on first use.
    HFONT ValueFont(int height);

    CWnd* m_owner = nullptr;
    bool m_fromMenu = false;
    RECT m_titleRect{};
    RECT m_display{};

private:
    void PaintTo(HDC dc);

    UINT m_templateId;
    CFont m_fontTitle;
    CFont m_fontButton;
    CFont m_fontValue[2];
    int m_valueHeight[2]{};
    CBrush m_brushFunction;
    olza::tstab::PageBuffer m_pageBuffer;
};

// The instrument library's texts: angle (arc-seconds), distance and grade, at a width.
std::u16string FnAngleText(int arcsec, int width);
std::u16string FnDistText(double metres, int width);
std::u16string FnPercentText(double percent, int width);

} // namespace olza::tstab
