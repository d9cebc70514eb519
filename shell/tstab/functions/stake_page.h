#pragma once
// StakePage: the frame every stakeout and station set-up page shares. A title area, a display
// area split into five equal rows, four function buttons along the bottom (a button without
// text does nothing), fonts of height 16 and 14 (weight 800) made from the dialog's font, and a
// double-buffered paint. Pages are sub-pages of the total-station tab: made without a parent,
// the tab their owner; instrument events and page requests reach them through virtuals.

#include "libs/formkit/tdialog.h"
#include "shell/tstab/ts_paint.h"

#include "platform/mfc/gdi_objects.h"

#include <array>
#include <initializer_list>

namespace olza::tstab {

inline constexpr int kPageFunc1 = 1049;
inline constexpr int kPageFunc2 = 1050;
inline constexpr int kPageFunc3 = 1051;
inline constexpr int kPageFunc4 = 1052;

class StakePage : public TDialog {
public:
    explicit StakePage(UINT templateId);
    ~StakePage() override;

    // Makes the window; the owner (the tab) hears the page's requests.
    BOOL CreatePage(CWnd* owner);
    CWnd* owner() const { return m_owner; }
    void OnOK() override {}
    // The cancel key: the page's own close.
    void OnCancel() override { ClosePage(); }
    // Closes the page the way its "終了" does.
    virtual void ClosePage();
    void Repaint();
    // Repaints the display area alone, through a picture of its own size (the events of a page
    // change nothing outside it).
    void RepaintDisplay();

protected:
    // Rectangles and fonts; the height-14 font on the function buttons and the given buttons.
    void InitFrame(std::initializer_list<int> moreButtons = {});
    void SetButtons(const char16_t* b1, const char16_t* b2, const char16_t* b3, const char16_t* b4);
    void ShowControls(std::initializer_list<int> ids, bool show);
    // The page's own drawing into the memory picture after the title and frame.
    virtual void PaintContent(HDC dc) = 0;
    virtual const char16_t* Title() const = 0;
    virtual void OnFunction(int id) = 0;
    virtual void OnInstrument(int code, int data);
    virtual void OnPageRequest(int type, int data);
    // Text in row k (1..5) centred, at the top of the row (or its bottom).
    void DrawRow(HDC dc, int row, const char16_t* text, bool bottom = false);
    void FillDisplay(HDC dc);
    // A rectangle of the page moved to where the current picture draws it.
    RECT Placed(RECT r) const;
    // The input error box titled "入力エラー", then the focus to the control.
    void InputError(const char16_t* text, int control);
    // The box of a calculation the library refused, titled "エラー".
    void CalcError(const char16_t* text = u"計算エラーが発生しました。");
    // A modal screen of this page inside the instrument keyboard hold.
    template <typename Run>
    auto Held(Run run) {
        HoldKeyboard(true);
        auto result = run();
        HoldKeyboard(false);
        return result;
    }
    // Asks the tab for a page.
    void RequestPage(int type, int data);

    void OnPaint();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnFunctionButton(UINT nID);
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnTsPage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:
    RECT m_title{};
    RECT m_display{};
    std::array<RECT, 5> m_rows{};
    CFont m_font16;
    CFont m_font14;

private:
    static void HoldKeyboard(bool hold);
    POINT m_origin{}; // the page point at the current picture's top left
    UINT m_templateId;
    CWnd* m_owner = nullptr;
    CBrush m_brushFunction;
    olza::tstab::PageBuffer m_pageBuffer;
};

} // namespace olza::tstab
