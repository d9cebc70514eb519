/*
 * Gives the pages their window life, layout, painting and message routing. CreatePage opens the
 * window, and the derived OnInitDialog has to call InitFrame before anything is drawn, since the
 * rectangles and fonts come from there. A full paint draws the title and then the derived
 * PaintContent; RepaintDisplay runs the same PaintContent with a shifted origin. Button,
 * instrument and tab messages become virtual calls, while RequestPage carries wishes back to the
 * tab.
 */
#include "shell/tstab/functions/stake_page.h"

#include "shell/tstab/ts_paint.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"

namespace olza::tstab {

BEGIN_MESSAGE_MAP(StakePage, TDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_COMMAND_RANGE(kPageFunc1, kPageFunc4, OnFunctionButton)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_TSPAGE, OnTsPage)
END_MESSAGE_MAP()

StakePage::StakePage(UINT templateId) : TDialog(templateId), m_templateId(templateId) {}

// The derived part is already gone here, so no ClosePage override runs; what one adds, such as
// stopping a measurement, needs the page closed earlier.
StakePage::~StakePage() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL StakePage::CreatePage(CWnd* owner) {
    // Stored before Create, which runs OnInitDialog, so the page can already reach the tab while
    // it is being set up.
    m_owner = owner;
    if (m_hWnd != nullptr)
        DestroyWindow();
    return Create(m_templateId, nullptr);
}

void StakePage::ClosePage() {
    DestroyWindow();
}

void StakePage::InitFrame(std::initializer_list<int> moreButtons) {
    m_title = ControlRect(this, kTitleAreaId);
    m_display = ControlRect(this, kDisplayAreaId);
    // Whole pixels only: a display 103 high gives rows of 20, and the last 3 pixels belong to no
    // row.
    const int h = (m_display.bottom - m_display.top) / 5;
    for (int k = 0; k < 5; ++k)
        m_rows[k] = {m_display.left, m_display.top + k * h, m_display.right, m_display.top + (k + 1) * h};
    LOGFONT lf{};
    if (CFont* font = GetFont())
        font->GetLogFont(&lf);
    lf.lfWeight = 800;
    lf.lfHeight = 16;
    m_font16.CreateFontIndirect(&lf);
    lf.lfHeight = 14;
    m_font14.CreateFontIndirect(&lf);
    m_brushFunction.CreateSolidBrush(kTsTitleAmber);
    // The buttons use the font without copying it, so it has to be a member that lasts as long as
    // they do. Ids absent from the template are skipped.
    for (int id = kPageFunc1; id <= kPageFunc4; ++id)
        if (CWnd* button = GetDlgItem(id))
            button->SetFont(&m_font14);
    for (int id : moreButtons)
        if (CWnd* button = GetDlgItem(id))
            button->SetFont(&m_font14);
}

void StakePage::SetButtons(const char16_t* b1, const char16_t* b2, const char16_t* b3, const char16_t* b4) {
    SetDlgItemText(kPageFunc1, b1);
    SetDlgItemText(kPageFunc2, b2);
    SetDlgItemText(kPageFunc3, b3);
    SetDlgItemText(kPageFunc4, b4);
}

void StakePage::ShowControls(std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void StakePage::OnInstrument(int, int) {}
void StakePage::OnPageRequest(int, int) {}

// In a full paint the origin is zero and nothing moves. In RepaintDisplay with the display's left
// at 10 the origin is 11, so x 30 becomes 19. PaintContent must pass its page rectangles through
// here to suit both.
RECT StakePage::Placed(RECT r) const {
    return RECT{r.left - m_origin.x, r.top - m_origin.y, r.right - m_origin.x, r.bottom - m_origin.y};
}

void StakePage::DrawRow(HDC dc, int row, const char16_t* text, bool bottom) {
    // Rows count from 1, so callers must stay within 1 to 5.
    RECT r = Placed(m_rows[static_cast<size_t>(row - 1)]);
    HGDIOBJ old = SelectObject(dc, m_font16.GetSafeHandle());
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_CENTER | (bottom ? DT_BOTTOM : DT_TOP) | DT_NOCLIP);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void StakePage::FillDisplay(HDC dc) {
    RECT inner = Placed({m_display.left + 1, m_display.top + 1, m_display.right - 1, m_display.bottom - 1});
    FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void StakePage::HoldKeyboard(bool hold) {
    TSLINKKeybdEnable(hold ? 0 : 1);
}

void StakePage::InputError(const char16_t* text, int control) {
    Held([&] { return TMessageBox(text, u"入力エラー", MB_OK | MB_ICONSTOP); });
    // Set after the box has closed, because the modal box takes the focus itself.
    if (CWnd* w = GetDlgItem(control))
        w->SetFocus();
}

void StakePage::CalcError(const char16_t* text) {
    Held([&] { return TMessageBox(text, u"エラー", MB_OK | MB_ICONSTOP); });
}

// SendMessage returns only when the tab has handled the request, so a caller's following ClosePage
// comes after that. Without a live owner window the request is dropped.
void StakePage::RequestPage(int type, int data) {
    if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
        m_owner->SendMessage(WM_TSPAGE, static_cast<WPARAM>(type), data);
}

void StakePage::Repaint() {
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) {
        DrawTitleArea(this, memory, kTsTitleAmber, Title(), static_cast<HFONT>(m_font16.GetSafeHandle()));
        PaintContent(memory);
    });
}

void StakePage::RepaintDisplay() {
    if (m_hWnd == nullptr)
        return;
    // Inside the display's frame, which stays as painted.
    const RECT area{m_display.left + 1, m_display.top + 1, m_display.right - 1, m_display.bottom - 1};
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    // Also covers a call before InitFrame: the empty display then gives a width of -2.
    if (w <= 0 || h <= 0)
        return;
    CClientDC dc(this);
    HDC screen = dc.GetSafeHdc();
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would yield
    // another one.
    HBITMAP picture = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, picture);
    m_origin = {area.left, area.top};
    PaintContent(memory);
    m_origin = {};
    BitBlt(screen, area.left, area.top, w, h, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while selected, so the old one goes back in first.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
}

void StakePage::OnPaint() {
    // CPaintDC validates the update region; with a plain client DC, as in Repaint, WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) {
        DrawTitleArea(this, memory, kTsTitleAmber, Title(), static_cast<HFONT>(m_font16.GetSafeHandle()));
        PaintContent(memory);
    });
}

HBRUSH StakePage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const int id = pWnd != nullptr && pWnd->m_hWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (id >= kPageFunc1 && id <= kPageFunc4 && m_brushFunction.GetSafeHandle() != nullptr) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        // The brush stays the page's own; Windows only borrows it for the button's background.
        return static_cast<HBRUSH>(m_brushFunction.GetSafeHandle());
    }
    return TDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void StakePage::OnFunctionButton(UINT nID) {
    CString text;
    GetDlgItemText(static_cast<int>(nID), text);
    if (text.IsEmpty())
        return; // a button without text has no function on this page or step
    OnFunction(static_cast<int>(nID));
}

LRESULT StakePage::OnInstEvent(WPARAM wParam, LPARAM lParam) {
    OnInstrument(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

// The same message RequestPage sends, in the other direction: here the tab addresses the page,
// which ignores it unless it overrides OnPageRequest.
LRESULT StakePage::OnTsPage(WPARAM wParam, LPARAM lParam) {
    OnPageRequest(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

} // namespace olza::tstab
