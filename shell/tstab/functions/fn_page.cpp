/*
 * Common ground of the function pages: it creates the window, prepares fonts and colours, paints
 * the title and leaves the rest to the page's Title() and PaintContent(). WM_PAINT and Repaint()
 * both go through PaintTo(), which draws by way of a memory DC. CreatePage() comes first, since it
 * stores the owner and the menu flag: a page opened from the menu leaves by asking its owner for
 * another page, one opened otherwise destroys itself. Message boxes and dialogs run with the
 * instrument keyboard held.
 */
#include "shell/tstab/functions/fn_page.h"

#include "shell/tstab/ts_mode_dialog.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_settings.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"

namespace olza::tstab {
namespace {

constexpr int kFirstButton = 1049;
constexpr char16_t kGothic[] = u"ＭＳ ゴシック";

} // namespace

BEGIN_MESSAGE_MAP(FnPage, TDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

FnPage::FnPage(UINT templateId) : TDialog(templateId), m_templateId(templateId) {}

// The window's parent is the instrument link's window if there is one; the owner receives the page
// requests. Both members are set before Create(), because WM_INITDIALOG arrives before that call
// returns.
BOOL FnPage::CreatePage(CWnd* owner, bool fromMenu) {
    m_owner = owner;
    m_fromMenu = fromMenu;
    HWND link = TSLINKHwnd();
    return Create(m_templateId, link != nullptr ? CWnd::FromHandle(link) : nullptr);
}

BOOL FnPage::OnInitDialog() {
    TDialog::OnInitDialog();
    m_brushFunction.CreateSolidBrush(kTsTitleAmber);
    m_titleRect = ControlRect(this, kTitleAreaId);
    m_display = ControlRect(this, kDisplayAreaId);
    LOGFONT lf{};
    if (CFont* font = GetFont())
        font->GetLogFont(&lf);
    lf.lfHeight = 16;
    lf.lfWeight = 800;
    m_fontTitle.CreateFontIndirect(&lf);
    lf.lfHeight = 14;
    m_fontButton.CreateFontIndirect(&lf);
    // Children numbered from 1045 up get the button font, the display area excepted; lower ids
    // keep the dialog's font.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        if (const int id = child->GetDlgCtrlID(); id >= kFirstButton - 4 && id != kDisplayAreaId)
            child->SetFont(&m_fontButton);
    return TRUE;
}

void FnPage::OnCancel() {
    TSLINKStopDist();
    if (m_fromMenu) {
        if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
            m_owner->SendMessage(WM_TSPAGE, 0, 0);
    } else {
        DestroyWindow();
    }
}

void FnPage::Repaint() {
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    PaintTo(dc.GetSafeHdc());
}

void FnPage::OnPaint() {
    CPaintDC dc(this);
    PaintTo(dc.GetSafeHdc());
}

void FnPage::PaintTo(HDC dc) {
    PaintPage(this, m_pageBuffer, dc, [this](HDC memory) {
        DrawTitleArea(this, memory, m_fromMenu ? kTsTitleCyan : kTsTitleAmber, Title(), TitleFont());
        PaintContent(memory);
    });
}

// Ids 1049 to 1052 get the function brush; null for other ids lets OnCtlColor() fall back to the
// base class. The brush stays the page's own and must live as long as the buttons are drawn with
// it.
HBRUSH FnPage::ButtonColour(HDC dc, int id) {
    if (id < kFirstButton || id >= kFirstButton + 4)
        return nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    return static_cast<HBRUSH>(m_brushFunction.GetSafeHandle());
}

HBRUSH FnPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if ((nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_STATIC) && pWnd != nullptr)
        if (HBRUSH brush = ButtonColour(pDC->GetSafeHdc(), pWnd->GetDlgCtrlID()))
            return brush;
    return TDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void FnPage::SetButtons(const char16_t* b1, const char16_t* b2, const char16_t* b3, const char16_t* b4) {
    const char16_t* texts[] = {b1, b2, b3, b4};
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(kFirstButton + i, texts[i]);
}

std::u16string FnPage::ButtonText(int id) {
    CString text;
    GetDlgItemText(id, text);
    return std::u16string(text.GetString());
}

int FnPage::HeldBox(const char16_t* text, const char16_t* caption, UINT type) {
    TSLINKKeybdEnable(0);
    const int result = TMessageBox(text, caption, type);
    TSLINKKeybdEnable(1);
    return result;
}

bool FnPage::AskAveCount(int* count) {
    AveCountDialog dialog(this);
    TSLINKKeybdEnable(0);
    const int result = dialog.DoModal();
    TSLINKKeybdEnable(1);
    // On cancel *count keeps the caller's value.
    if (result != IDOK)
        return false;
    *count = GetFncAveCount();
    return true;
}

// From the menu the request is posted, so the page's own handler can return before the owner acts
// on it. Otherwise the owner handles the request first, by a direct call, and this page is
// destroyed after it.
void FnPage::OpenNextPage(int request) {
    if (m_owner == nullptr || m_owner->m_hWnd == nullptr)
        return;
    if (m_fromMenu) {
        m_owner->PostMessage(WM_TSPAGE, static_cast<WPARAM>(request), 0);
        return;
    }
    m_owner->SendMessage(WM_TSPAGE, static_cast<WPARAM>(request), 0);
    DestroyWindow();
}

void FnPage::CalcErrorBox(const char16_t* caption) {
    HeldBox(u"計算エラーが発生しました。", caption, MB_ICONSTOP);
}

// Rows have whole-pixel heights, so a remainder stays free at the bottom: a height of 100 in 3
// rows gives 33 each and leaves 1. n must not be 0.
std::vector<RECT> FnPage::Rows(int n, int indent) const {
    std::vector<RECT> rows;
    const int h = (m_display.bottom - m_display.top) / n;
    for (int k = 0; k < n; ++k)
        rows.push_back(RECT{m_display.left + indent, m_display.top + k * h, m_display.right,
                            m_display.top + (k + 1) * h});
    return rows;
}

void FnPage::WhiteDisplay(HDC dc) const {
    FillRect(dc, &m_display, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawFrameRect(dc, m_display, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The old font and background mode go back into the DC; the text colour stays black. DT_NOCLIP
// lets long text run past the rectangle.
void FnPage::DrawLine(HDC dc, const std::u16string& text, RECT rect, UINT flags, HFONT font) {
    HGDIOBJ old_font = SelectObject(dc, font);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text.c_str(), -1, &rect, DT_SINGLELINE | DT_NOCLIP | flags);
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
}

// Two fonts are kept by height and made on first use; 0 marks a free slot, so height must not be
// 0. After 20 and 24, a request for 28 gets the font of 20.
HFONT FnPage::ValueFont(int height) {
    for (int i = 0; i < 2; ++i) {
        if (m_valueHeight[i] == height)
            return static_cast<HFONT>(m_fontValue[i].GetSafeHandle());
        if (m_valueHeight[i] == 0) {
            m_fontValue[i].CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, kGothic);
            m_valueHeight[i] = height;
            return static_cast<HFONT>(m_fontValue[i].GetSafeHandle());
        }
    }
    return static_cast<HFONT>(m_fontValue[0].GetSafeHandle());
}

// The zeroed buffer gives an empty text if the library writes nothing; the two formatters below
// work the same way.
std::u16string FnAngleText(int arcsec, int width) {
    WCHAR text[64] = {};
    TSLINKGenAngleString(arcsec, width, text);
    return std::u16string(text);
}

std::u16string FnDistText(double metres, int width) {
    WCHAR text[64] = {};
    TSLINKGenDistString(metres, width, text);
    return std::u16string(text);
}

std::u16string FnPercentText(double percent, int width) {
    WCHAR text[64] = {};
    TSLINKGenPercentString(percent, width, text);
    return std::u16string(text);
}

} // namespace olza::tstab
