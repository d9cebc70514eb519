// Commands 401 and 429: the display settings and rotation dialogs, and what the window does
// when they are accepted.
#include "libs/geopane/window/dialogs.h"
#include "libs/geopane/window/map_wnd.h"

#include "libs/geopane/store/window_access.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/trackbar.h"
#include "platform/user/commdlg/choose_color.h"

#include <algorithm>

namespace geopane {
namespace {

constexpr int kMarkSize = 1001, kLabelKind = 1005, kTextSize = 1006, kFixed = 1009, kColour = 1010;
constexpr int kTrackbar = 1007, kDegrees = 1008;
constexpr int kSizes = 10; // 2, 4, ... 20

// The entry of a size; above the list the last entry (the size then becomes 20).
int size_entry(int size) {
    // Sizes 2, 4 and 20 give entries 0, 1 and 9. An odd size falls to the even one below, so 5
    // shows as 4, and 0 is held at the first entry.
    return std::clamp(size / 2 - 1, 0, kSizes - 1);
}

// Entry i - 1 holds size 2 * i; size_entry and OnOK both count on this order.
void fill_sizes(HWND list) {
    for (int i = 1; i <= kSizes; ++i) {
        std::u16string s = olza::format(u"%2d", 2 * i);
        ::SendMessage(list, CB_ADDSTRING, 0, LPARAM(s.c_str()));
    }
}

} // namespace

DisplaySettingsDialog::DisplaySettingsDialog(CWnd* parent, MapDisplaySettings& settings, COLORREF& background)
    : TDialog(kTemplate, parent), m_settings(settings), m_background(background) {}

DisplaySettingsDialog::~DisplaySettingsDialog() {
    if (m_brush)
        DeleteObject(m_brush);
}

// Keeps m_colour and the brush that paints it in step, freeing the brush before it is replaced.
// The button is not repainted from here, so a caller must invalidate it once the dialog is
// showing.
void DisplaySettingsDialog::set_colour(COLORREF c) {
    if (m_brush)
        DeleteObject(m_brush);
    m_colour = c;
    m_brush = CreateSolidBrush(c);
}

BOOL DisplaySettingsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    HWND marks = ::GetDlgItem(m_hWnd, kMarkSize), kinds = ::GetDlgItem(m_hWnd, kLabelKind),
         texts = ::GetDlgItem(m_hWnd, kTextSize);
    fill_sizes(marks);
    fill_sizes(texts);
    // The entries stand for number, name and none in the order of label_kind 0, 1 and 2, since
    // OnOK stores the list index itself.
    for (const char16_t* k : {u"番号", u"名称", u"なし"})
        ::SendMessage(kinds, CB_ADDSTRING, 0, LPARAM(k));
    // A stored kind outside the list is pulled to its nearest end. With kind 2 no labels are
    // drawn, so the text size list is disabled, here and whenever the choice changes.
    const int kind = std::clamp<int>(m_settings.label_kind, 0, 2);
    ::SendMessage(kinds, CB_SETCURSEL, WPARAM(kind), 0);
    ::EnableWindow(texts, kind != 2);
    ::SendMessage(marks, CB_SETCURSEL, WPARAM(size_entry(m_settings.mark_size)), 0);
    ::SendMessage(texts, CB_SETCURSEL, WPARAM(size_entry(m_settings.text_size)), 0);
    ::SendMessage(::GetDlgItem(m_hWnd, kFixed), BM_SETCHECK,
                  m_settings.fixed == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    set_colour(m_background);
    return TRUE;
}

BOOL DisplaySettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kLabelKind && code == CBN_SELCHANGE) {
        LRESULT kind = ::SendMessage(::GetDlgItem(m_hWnd, kLabelKind), CB_GETCURSEL, 0, 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, kTextSize), kind != 2);
        return TRUE;
    }
    if (id == kColour && code == BN_CLICKED) {
        CHOOSECOLOR cc;
        cc.lStructSize = sizeof(cc);
        cc.hwndOwner = m_hWnd;
        cc.rgbResult = m_colour;
        cc.Flags = CC_RGBINIT;
        // The chosen colour stays in the dialog until OnOK; cancelling the colour box keeps the
        // former one.
        if (ChooseColor(&cc)) {
            set_colour(cc.rgbResult);
            ::InvalidateRect(::GetDlgItem(m_hWnd, kColour), nullptr, TRUE);
        }
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

LRESULT DisplaySettingsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CTLCOLORBTN names the button by its window in lParam, WM_DRAWITEM by its control id in
    // wParam.
    if (message == WM_CTLCOLORBTN && HWND(lParam) == ::GetDlgItem(m_hWnd, kColour) && m_brush)
        return LRESULT(m_brush);
    if (message == WM_DRAWITEM && wParam == WPARAM(kColour) && m_brush) {
        // The owner-drawn button is its colour, framed.
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        FillRect(item->hDC, &item->rcItem, m_brush);
        FrameRect(item->hDC, &item->rcItem, HBRUSH(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    }
    return TDialog::WindowProc(message, wParam, lParam);
}

// Writes the choices through the caller's references, which stay untouched unless this runs. Sizes
// reverse size_entry: entry 4 becomes 10. OnInitDialog has selected an entry in each list, which
// this needs, as an index of -1 would store size 0.
void DisplaySettingsDialog::OnOK() {
    auto selected = [&](int id) { return int(::SendMessage(::GetDlgItem(m_hWnd, id), CB_GETCURSEL, 0, 0)); };
    m_settings.mark_size = int16_t((selected(kMarkSize) + 1) * 2);
    m_settings.label_kind = int8_t(selected(kLabelKind));
    m_settings.text_size = int16_t((selected(kTextSize) + 1) * 2);
    m_settings.fixed = ::SendMessage(::GetDlgItem(m_hWnd, kFixed), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    m_background = m_colour;
    EndDialog(IDOK);
}

AngleDialog::AngleDialog(CWnd* parent, int32_t rotation) : TDialog(kTemplate, parent), m_rotation(rotation) {}

// Asks the trackbar for its position instead of taking it from a message, so the same call serves
// the opening of the dialog and each scroll.
void AngleDialog::show_position() {
    LRESULT pos = ::SendMessage(::GetDlgItem(m_hWnd, kTrackbar), TBM_GETPOS, 0, 0);
    std::u16string s = olza::format(u"%d°", int(pos));
    ::SetWindowText(::GetDlgItem(m_hWnd, kDegrees), reinterpret_cast<LPCWSTR>(s.c_str()));
}

BOOL AngleDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // The range goes in before the position, because a trackbar holds its position within the
    // range it has at that moment. Setting the position sends no WM_HSCROLL, so the degrees are
    // written by an explicit call afterwards.
    HWND bar = ::GetDlgItem(m_hWnd, kTrackbar);
    ::SendMessage(bar, TBM_SETRANGE, FALSE, MAKELONG(0, 359));
    ::SendMessage(bar, TBM_SETPAGESIZE, 0, 10);
    ::SendMessage(bar, TBM_SETPOS, TRUE, m_rotation);
    show_position();
    return TRUE;
}

LRESULT AngleDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL && HWND(lParam) == ::GetDlgItem(m_hWnd, kTrackbar)) {
        show_position();
        return 0;
    }
    return TDialog::WindowProc(message, wParam, lParam);
}

void AngleDialog::OnOK() {
    LRESULT pos = ::SendMessage(::GetDlgItem(m_hWnd, kTrackbar), TBM_GETPOS, 0, 0);
    // A position outside 0 to 359 counts as no rotation.
    m_rotation = pos >= 0 && pos <= 359 ? int32_t(pos) : 0;
    EndDialog(IDOK);
}

void MapWnd::settings_dialog() {
    // The dialog edits copies, so Cancel leaves the painter's settings as they were.
    MapDisplaySettings s = settings();
    COLORREF background = s.background;
    DisplaySettingsDialog dlg(this, s, background);
    if (dlg.DoModal() == IDOK) {
        s.background = background;
        m_painter.set_settings(s);
        // The flag covers this one redraw and must be cleared after it, or later redraws would run
        // with it set.
        m_points.frozen = true;
        redraw();
        m_points.frozen = false;
    }
    SetFocus();
}

void MapWnd::angle_dialog() {
    AngleDialog dlg(this, m_view.rotation);
    if (dlg.DoModal() == IDOK) {
        m_view.set_rotation(dlg.rotation());
        // A new rotation moves what is drawn to other screen positions, so the drawn tables and
        // the temporaries are marked changed before the redraw.
        mark_drawn_tables_changed();
        temporaries.changed = true;
        redraw();
    }
    SetFocus();
}

} // namespace geopane
