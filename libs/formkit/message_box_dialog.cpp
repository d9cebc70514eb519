// The message box's dialog.

#include "libs/formkit/message_box_dialog.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/keyboard_held.h"
#include "libs/formkit/message_box_layout.h"
#include "libs/formkit/message_box_rules.h"
#include "libs/formkit/tdialog.h"

#include "platform/gdi/gdi.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/window_dc.h"
#include "platform/user/beep.h"
#include "platform/user/controls/text_place.h"
#include "platform/user/metrics.h"

#include <algorithm>
#include <string_view>

using namespace olza::formkit;

namespace {

// Pixels between a scrolling text and its bar.
constexpr int k_bar_gap = 4;

RECT rect_in_client(const CWnd& parent, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

int width_of(const RECT& r) {
    return r.right - r.left;
}

int height_of(const RECT& r) {
    return r.bottom - r.top;
}

// Texts measured on the box's DC in the text control's font.
class TextMeter {
public:
    explicit TextMeter(HDC dc) : m_dc(dc) { ::GetTextMetrics(dc, &m_metrics); }

    olza::formkit::TextMeasure measure() const {
        return {[this](std::u16string_view s) { return width(s); },
                [this](std::u16string_view s, int limit) { return wrapped(s, limit).cx; }};
    }
    int width(std::u16string_view s) const {
        SIZE size{};
        ::GetTextExtentPoint32(m_dc, s.data(), static_cast<int>(s.size()), &size);
        return size.cx;
    }
    // The text as the control's word wrap lays it out at `limit` pixels.
    SIZE wrapped(std::u16string_view s, int limit) const {
        RECT r{0, 0, limit, 0};
        ::DrawText(m_dc, s.data(), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    // As wide as 33 columns, and as every line of 33 columns or fewer that the breaking made, so
    // that the control's wrap leaves those whole.
    int columns_width(std::u16string_view broken) const {
        int widest = k_message_columns * m_metrics.tmAveCharWidth;
        for (size_t start = 0; start <= broken.size();) {
            const size_t end = std::min(broken.find(u'\n', start), broken.size());
            const std::u16string_view line = broken.substr(start, end - start);
            if (message_line_columns(line) <= k_message_columns)
                widest = std::max(widest, width(line));
            start = end + 1;
        }
        return widest;
    }
    int line_height() const { return m_metrics.tmHeight; }

private:
    HDC m_dc;
    TEXTMETRIC m_metrics{};
};

// The text as the box shows it in the room the work area leaves it.
struct TextLayout {
    std::u16string shown; // the broken text, with words too wide for a line broken too
    SIZE size{};          // what the text takes, its bar included
    int wrap = 0;         // the width its lines are wrapped at
    int bar_width = 0;    // the bar and its gap, when the text scrolls
    int lines = 0;        // ... the text's lines
    int visible = 0;      // ... and how many of them are in view
};

TextLayout lay_out(const TextMeter& meter, std::u16string_view broken, SIZE room) {
    const int columns_width = meter.columns_width(broken);
    TextLayout out;
    out.wrap = std::min(columns_width, room.cx);
    out.shown = break_long_runs(broken, out.wrap, meter.measure());
    out.size = meter.wrapped(out.shown, out.wrap);
    if (out.size.cy <= room.cy)
        return out;
    out.bar_width = GetSystemMetrics(SM_CXVSCROLL) + k_bar_gap;
    out.wrap = std::min(columns_width, room.cx - out.bar_width);
    out.shown = break_long_runs(broken, out.wrap, meter.measure());
    const SIZE all = meter.wrapped(out.shown, out.wrap);
    out.lines = all.cy / meter.line_height();
    out.visible = std::max(1, room.cy / meter.line_height());
    out.size = SIZE{all.cx + out.bar_width, out.visible * meter.line_height()};
    return out;
}

} // namespace

BEGIN_MESSAGE_MAP(TMessageBoxDialog, CDialog)
ON_WM_DESTROY()
ON_COMMAND_RANGE(IDC_TMB_FIRST_BUTTON, IDC_TMB_LAST_BUTTON, OnButton)
ON_MESSAGE(WM_TMB_FOCUS, OnFocusButton)
ON_WM_VSCROLL()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TMessageBoxDialog::TMessageBoxDialog(CWnd* pParentWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
    : CDialog(IDD_TMESSAGEBOX, pParentWnd), m_strText(lpszText ? lpszText : u""),
      m_strCaption(lpszCaption ? lpszCaption : u""), m_nType(nType) {}

TMessageBoxDialog::~TMessageBoxDialog() = default;

int TMessageBoxDialog::DoModal() {
    // Holds nest, so boxes opened from boxes keep the keypad held until the outermost one closes.
    KeyboardHeld hold;
    return CDialog::DoModal();
}

BOOL TMessageBoxDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    fit_text();
    SetWindowText(m_strCaption);
    show_icon();
    show_buttons();
    CenterWindow(AfxGetMainWnd());
    keep_in_work_area();
    return TRUE;
}

// Centred over the main window, the box may still pass the foot of the work area where the
// instrument's strip is not docked; it moves up (or down) into it.
void TMessageBoxDialog::keep_in_work_area() {
    const RECT area = TDialog::WorkArea();
    RECT box{};
    GetWindowRect(&box);
    const int top = std::max<int>(area.top, std::min<int>(box.top, area.bottom - height_of(box)));
    const int left = std::max<int>(area.left, std::min<int>(box.left, area.right - width_of(box)));
    if (top != box.top || left != box.left)
        SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL TMessageBoxDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && m_scroll.key(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void TMessageBoxDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar != nullptr && pScrollBar->m_hWnd == m_scroll.bar())
        m_scroll.scroll(nSBCode, nPos);
    else
        CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

void TMessageBoxDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_TMB_TEXT && m_scroll.scrolls() && lpDrawItemStruct != nullptr)
        m_scroll.draw(*this, *lpDrawItemStruct);
    else
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// There is no OK control: Enter on a button presses that button, and nothing else ends the box.
void TMessageBoxDialog::OnOK() {}

void TMessageBoxDialog::OnCancel() {
    if (int result = message_box_cancel_result(m_nType))
        EndDialog(result);
}

void TMessageBoxDialog::OnButton(UINT nID) {
    if (int result = message_box_click_result(static_cast<int>(nID)))
        EndDialog(result);
}

LRESULT TMessageBoxDialog::OnFocusButton(WPARAM wParam, LPARAM) {
    if (CWnd* button = GetDlgItem(static_cast<int>(wParam)))
        GotoDlgCtrl(button);
    return 0;
}

// Measures the broken text with the control's own font and grows the box (or shrinks an MB_OK
// box) to it, moving the text and the buttons along; the box keeps its caption's title whole. The
// text is as wide as 33 columns, so that a line the breaking left whole stays whole (a line of 33
// columns needs a little more than the template gives it), and no wider, as far as the work area
// lets the box grow; a word wider than that is broken by character. A text taller than the work
// area lets the box grow shows what fits and scrolls, with a bar beside it. The box never shrinks
// past its buttons.
void TMessageBoxDialog::fit_text() {
    const std::u16string broken = break_message_lines(
        std::u16string_view(m_strText.GetString(), static_cast<size_t>(m_strText.GetLength())));
    CWnd* label = GetDlgItem(IDC_TMB_TEXT);
    if (label == nullptr)
        return;
    const RECT text_rect = rect_in_client(*this, label->m_hWnd);
    RECT box{};
    GetWindowRect(&box);
    // The room the work area leaves the text beside and below the box's frame, icon and buttons.
    const RECT area = TDialog::WorkArea();
    const SIZE room{width_of(area) - (width_of(box) - width_of(text_rect)),
                    height_of(area) - (height_of(box) - height_of(text_rect))};
    CClientDC dc(this);
    auto font = reinterpret_cast<HFONT>(label->SendMessage(WM_GETFONT));
    olza::DcSelect select(dc.GetSafeHdc(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    const TextMeter meter(dc.GetSafeHdc());
    TextLayout layout = lay_out(meter, broken, room);
    // The box is at least as wide as its caption's title needs, as far as the work area lets it grow.
    const std::u16string_view caption(m_strCaption.GetString(),
                                      static_cast<size_t>(m_strCaption.GetLength()));
    const int for_caption = olza::caption_width_for(m_hWnd, caption) - (width_of(box) - width_of(text_rect));
    layout.size.cx = std::max<LONG>(layout.size.cx, std::min<int>(for_caption, room.cx));
    const bool may_shrink = (m_nType & 0x0F) == MB_OK;
    const MessageFit fit = fit_message_box(text_rect, layout.size, may_shrink, most_shrink());

    SetWindowPos(nullptr, 0, 0, width_of(box) + fit.grow_width, height_of(box) + fit.grow_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No wider than the lines were wrapped at, so that the control's own wrap keeps them.
    RECT text = fit.text;
    text.right = std::min<LONG>(text.right - layout.bar_width, text.left + layout.wrap);
    label->MoveWindow(&text, FALSE);
    for (int id = IDC_TMB_FIRST_BUTTON; id <= IDC_TMB_LAST_BUTTON; ++id) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        if (button == nullptr)
            continue;
        RECT r = rect_in_client(*this, button);
        ::MoveWindow(button, r.left + fit.button_dx, r.top + fit.button_dy, r.right - r.left,
                     r.bottom - r.top, FALSE);
    }
    label->SetWindowText(layout.shown.c_str());
    if (layout.bar_width > 0) {
        const RECT bar{text.right + k_bar_gap, text.top, text.right + layout.bar_width, text.bottom};
        m_scroll.start(*this, label->m_hWnd, bar, layout.lines, layout.visible, meter.line_height());
    }
}

// How far an MB_OK box may shrink: its OK button keeps the icon's margin on either side, and the
// window stays as wide as its caption's buttons need (SM_CXMIN), so that the button moves by half
// of what the box really lost.
int TMessageBoxDialog::most_shrink() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const RECT ok = rect_in_client(*this, ::GetDlgItem(m_hWnd, IDC_TMB_OK));
    const RECT icon = rect_in_client(*this, ::GetDlgItem(m_hWnd, IDC_TMB_ICON_DEFAULT));
    const int for_button = (client.right - client.left) - (ok.right - ok.left) - 2 * icon.left;
    const int for_caption = (window.right - window.left) - GetSystemMetrics(SM_CXMIN);
    return std::min(for_button, for_caption);
}

void TMessageBoxDialog::show_icon() {
    const int icon = message_box_icon_control(m_nType);
    if (icon != IDC_TMB_ICON_DEFAULT) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TMB_ICON_DEFAULT), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, icon), SW_SHOW);
    }
    if (std::optional<UINT> beep = message_box_beep(m_nType))
        MessageBeep(*beep);
}

// The template's 42 units of the box's font leave "キャンセル" a pixel short at the screen's
// resolution: a button grows about its middle by what its label lacks.
void TMessageBoxDialog::widen_to_label(HWND button) {
    const std::optional<olza::TextPlace> place = olza::button_label_place(button);
    if (!place)
        return;
    char16_t label[32]{};
    const int length = ::GetWindowText(button, label, 32);
    CClientDC dc(this);
    olza::DcSelect select(dc.GetSafeHdc(),
                          reinterpret_cast<HGDIOBJ>(::SendMessage(button, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32(dc.GetSafeHdc(), label, length, &size);
    const int lacks = size.cx - (place->area.right - place->area.left);
    if (lacks <= 0)
        return;
    const int each_side = (lacks + 1) / 2;
    RECT r = rect_in_client(*this, button);
    ::MoveWindow(button, r.left - each_side, r.top, r.right - r.left + 2 * each_side, r.bottom - r.top,
                 FALSE);
}

void TMessageBoxDialog::show_buttons() {
    std::span<const MessageButton> buttons = message_box_buttons(m_nType);
    if (buttons.front().id != IDC_TMB_OK) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TMB_OK), SW_HIDE);
        for (const MessageButton& b : buttons)
            ::ShowWindow(::GetDlgItem(m_hWnd, b.id), SW_SHOW);
    }
    for (const MessageButton& b : buttons)
        widen_to_label(::GetDlgItem(m_hWnd, b.id));
    for (int id : message_box_focus_posts(m_nType))
        PostMessage(WM_TMB_FOCUS, static_cast<WPARAM>(id));
}
