// The message box's dialog.

#include "libs/formkit/message_box_dialog.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/keyboard_held.h"
#include "libs/formkit/message_box_layout.h"
#include "libs/formkit/message_box_rules.h"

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

RECT rect_in_client(const CWnd& parent, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

} // namespace

BEGIN_MESSAGE_MAP(TMessageBoxDialog, CDialog)
ON_WM_DESTROY()
ON_COMMAND_RANGE(IDC_TMB_FIRST_BUTTON, IDC_TMB_LAST_BUTTON, OnButton)
ON_MESSAGE(WM_TMB_FOCUS, OnFocusButton)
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
    return TRUE;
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
// box) to it, moving the text and the buttons along; the box keeps its caption's title whole. The text is
// measured as wide as the screen lets the box grow, so that a line the breaking left whole stays whole (a
// line of 33 columns needs a little more than the template gives it in some faces); the box never shrinks
// past its buttons.
void TMessageBoxDialog::fit_text() {
    const std::u16string text = break_message_lines(
        std::u16string_view(m_strText.GetString(), static_cast<size_t>(m_strText.GetLength())));
    CWnd* label = GetDlgItem(IDC_TMB_TEXT);
    if (label == nullptr)
        return;
    const RECT text_rect = rect_in_client(*this, label->m_hWnd);
    RECT box{};
    GetWindowRect(&box);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int text_width = text_rect.right - text_rect.left;
    const int widest = (work.right - work.left) - (box.right - box.left - text_width);
    RECT measured{0, 0, std::max(text_width, widest), 0};
    {
        CClientDC dc(this);
        auto font = reinterpret_cast<HFONT>(label->SendMessage(WM_GETFONT));
        olza::DcSelect select(dc.GetSafeHdc(),
                              font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
        ::DrawText(dc.GetSafeHdc(), text.c_str(), static_cast<int>(text.size()), &measured,
                   DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    // The text is given at least the width that makes the box as wide as its caption's title
    // needs, as far as the screen lets the box grow.
    const std::u16string_view caption(m_strCaption.GetString(),
                                      static_cast<size_t>(m_strCaption.GetLength()));
    const int for_caption = olza::caption_width_for(m_hWnd, caption) - (box.right - box.left - text_width);
    measured.right = std::max<LONG>(measured.right, measured.left + std::min(for_caption, widest));
    const bool may_shrink = (m_nType & 0x0F) == MB_OK;
    const MessageFit fit =
        fit_message_box(text_rect, SIZE{measured.right - measured.left, measured.bottom - measured.top},
                        may_shrink, most_shrink());

    SetWindowPos(nullptr, 0, 0, box.right - box.left + fit.grow_width, box.bottom - box.top + fit.grow_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    label->MoveWindow(&fit.text, FALSE);
    for (int id = IDC_TMB_FIRST_BUTTON; id <= IDC_TMB_LAST_BUTTON; ++id) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        if (button == nullptr)
            continue;
        RECT r = rect_in_client(*this, button);
        ::MoveWindow(button, r.left + fit.button_dx, r.top + fit.button_dy, r.right - r.left,
                     r.bottom - r.top, FALSE);
    }
    label->SetWindowText(text.c_str());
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
