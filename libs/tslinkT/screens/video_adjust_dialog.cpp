/*
 * Lets the user adjust the camera picture and the reticle, with each change taking effect at once
 * instead of on OK. OnCommand changes a copy of the current settings, stores it, and then calls
 * changed, which notifies the core's window where needed and refreshes the controls. The settings
 * live outside the dialog, so refresh and draw_sample read them afresh on each call. Brightness,
 * contrast and white balance carry a request number; reticle changes carry none and stay within
 * the stored settings.
 */
#include "libs/tslinkT/screens/video_adjust_dialog.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/screens/video_settings.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/commdlg/choose_color.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/user.h"

#include <algorithm>

namespace {

struct Item {
    const char16_t* text;
    int data;
};
constexpr Item k_balance[] = {{u"太陽光", 1}, {u"電球", 2}, {u"蛍光灯", 3}};
constexpr Item k_modes[] = {{u"なし", 0}, {u"指定色", 1}, {u"反転色", 2}};
constexpr Item k_shapes[] = {{u"○", 0}, {u"＋", 1}, {u"＋抜", 2}};

template <size_t N>
void fill(HWND dialog, int id, const Item (&items)[N], int current) {
    // If no item carries the current value, the first row is selected.
    int selected = 0;
    for (size_t i = 0; i < N; ++i) {
        // The row comes from the reply and not from the loop counter, because a sorted combo box
        // may insert the text elsewhere.
        const LRESULT at =
            ::SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].text));
        ::SendDlgItemMessage(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(at), items[i].data);
        if (items[i].data == current)
            selected = static_cast<int>(at);
    }
    ::SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int selected_data(HWND dialog, int id) {
    const LRESULT at = ::SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    // With nothing selected the result is 0, which the callers clamp into their range; the white
    // balance then becomes 1.
    return at < 0 ? 0
                  : static_cast<int>(
                        ::SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

} // namespace

void PlaceTopRight(HWND dialog) {
    RECT work{}, r{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    ::GetWindowRect(dialog, &r);
    const int w = r.right - r.left;
    ::SetWindowPos(dialog, nullptr, r.left + work.right - w, r.top - r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

VsetDialog::VsetDialog(CWnd* parent) : TsDialog(IDD_VIDEO_ADJUST, parent) {
    // The colour chooser reads and writes these custom colours. As a member they last as long as
    // the dialog object, so colours defined in one call are there in the next.
    m_custom.fill(RGB(255, 255, 255));
}

BOOL VsetDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    // FinishInit is not called in this method: it would maximise the window, which is meant to
    // keep its size in the corner.
    PlaceTopRight(m_hWnd);
    const VideoSettings& s = CurrentVideoSettings();
    fill(m_hWnd, IDC_ADJ_BALANCE, k_balance, s.white_balance);
    fill(m_hWnd, IDC_ADJ_RETICLE, k_modes, s.reticle_mode);
    fill(m_hWnd, IDC_ADJ_SHAPE, k_shapes, s.reticle_shape);
    m_changed = 0;
    refresh();
    return TRUE;
}

// Brings the numbers and the enabled states in line with the stored settings. The step buttons go
// grey at the ends of the range 1 to 9: at brightness 9 only "down" remains. The colour matters
// just for mode 1, the shape for modes 1 and 2.
void VsetDialog::refresh() {
    const VideoSettings& s = CurrentVideoSettings();
    ::SetDlgItemText(m_hWnd, IDC_ADJ_BRIGHT, olza::format(u"%d", s.brightness).c_str());
    ::SetDlgItemText(m_hWnd, IDC_ADJ_CONTRAST, olza::format(u"%d", s.contrast).c_str());
    const auto enable = [&](int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); };
    enable(IDC_ADJ_BRIGHT_DOWN, s.brightness > 1);
    enable(IDC_ADJ_BRIGHT_UP, s.brightness < 9);
    enable(IDC_ADJ_CONTRAST_DOWN, s.contrast > 1);
    enable(IDC_ADJ_CONTRAST_UP, s.contrast < 9);
    enable(IDC_ADJ_COLOUR, s.reticle_mode == 1);
    enable(IDC_ADJ_SHAPE, s.reticle_mode > 0);
}

void VsetDialog::changed(int request) {
    // 0 stands for a change that needs no message to the core's window. The other numbers are
    // handled there before SendMessage returns, so the settings must already be stored when this
    // is called.
    if (request != 0) {
        if (TsCore* core = TsCore::Current(); core && core->Window())
            ::SendMessage(core->Window(), WM_INSTSCREEN, 14, request);
    }
    m_changed = 1;
    refresh();
}

BOOL VsetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Changed on a copy and stored before the request goes out: the link thread reads the
    // stored settings when it sends the value to the camera.
    VideoSettings s = CurrentVideoSettings();
    const int id = LOWORD(wParam);
    const bool picked = HIWORD(wParam) == CBN_SELCHANGE;
    int request = 0;
    switch (id) {
    case IDC_ADJ_BRIGHT_DOWN:
    case IDC_ADJ_BRIGHT_UP:
        // The clamp holds even if a click arrives at the end of the range: 9 + 1 stays 9.
        s.brightness = std::clamp(s.brightness + (id == IDC_ADJ_BRIGHT_UP ? 1 : -1), 1, 9);
        request = 11;
        break;
    case IDC_ADJ_CONTRAST_DOWN:
    case IDC_ADJ_CONTRAST_UP:
        s.contrast = std::clamp(s.contrast + (id == IDC_ADJ_CONTRAST_UP ? 1 : -1), 1, 9);
        request = 12;
        break;
    case IDC_ADJ_BALANCE:
        if (!picked)
            return TsDialog::OnCommand(wParam, lParam);
        s.white_balance = std::clamp(selected_data(m_hWnd, id), 1, 3);
        request = 13;
        break;
    case IDC_ADJ_RETICLE:
        if (!picked)
            return TsDialog::OnCommand(wParam, lParam);
        s.reticle_mode = std::clamp(selected_data(m_hWnd, id), 0, 2);
        break;
    case IDC_ADJ_SHAPE:
        if (!picked)
            return TsDialog::OnCommand(wParam, lParam);
        s.reticle_shape = std::clamp(selected_data(m_hWnd, id), 0, 2);
        break;
    case IDC_ADJ_COLOUR:
        // An owner-drawn button can also report double clicks, which must not open the chooser a
        // second time.
        if (HIWORD(wParam) != BN_CLICKED)
            return TsDialog::OnCommand(wParam, lParam);
        // Works on a separate variable, so a cancelled choice leaves the settings copy untouched.
        if (COLORREF colour = s.reticle_colour; choose_colour(colour)) {
            s = CurrentVideoSettings(); // as they are after the chooser's own loop
            s.reticle_colour = colour;
            // Leaves the switch, not just the if, and so reaches the storing below.
            break;
        }
        return TRUE; // cancelled: nothing changed
    default:
        return TsDialog::OnCommand(wParam, lParam);
    }
    SetVideoSettings(s);
    // The samples are painted from the stored settings and do not follow a change by themselves,
    // so the one affected is invalidated after storing.
    if (id == IDC_ADJ_SHAPE)
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_ADJ_SHAPE_SAMPLE), nullptr, FALSE);
    if (id == IDC_ADJ_COLOUR)
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_ADJ_COLOUR), nullptr, FALSE);
    changed(request);
    return TRUE;
}

bool VsetDialog::choose_colour(COLORREF& colour) {
    CHOOSECOLOR choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = m_hWnd;
    choose.rgbResult = colour;
    choose.lpCustColors = m_custom.data();
    // CC_RGBINIT makes the chooser start from the colour passed in.
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColor(&choose))
        return false;
    colour = choose.rgbResult;
    return true;
}

LRESULT VsetDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        draw_sample(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}

// Paints the owner-drawn items: the colour button as a raised frame filled with the reticle
// colour, and otherwise the reticle shape on the dialog's green. Both fill their rectangle
// completely, which is why the invalidations in OnCommand ask for no erase.
void VsetDialog::draw_sample(const DRAWITEMSTRUCT& item) const {
    const VideoSettings& s = CurrentVideoSettings();
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    if (item.CtlID == IDC_ADJ_COLOUR) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
        RECT inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        olza::GdiObject<HBRUSH> colour(CreateSolidBrush(s.reticle_colour));
        FillRect(dc, &inside, colour);
        return;
    }
    olza::GdiObject<HBRUSH> background(CreateSolidBrush(RGB(230, 255, 230)));
    FillRect(dc, &r, background);
    const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // The shape is fitted to the shorter side. An item of 21 by 21 leaves 19 inside the margin, so
    // e is 19 and the radius 9.
    const int e = std::min(in.right - in.left, in.bottom - in.top), radius = e / 2;
    const int cx = (in.left + in.right) / 2, cy = (in.top + in.bottom) / 2;
    olza::DcSelect pen(dc, GetStockObject(BLACK_PEN));
    olza::DcSelect brush(dc, GetStockObject(NULL_BRUSH));
    const auto line = [&](int x0, int y0, int x1, int y1) {
        MoveToEx(dc, x0, y0, nullptr);
        // LineTo leaves out its end point, hence the + 1 on the far ends; from cx - 9 to cx + 10
        // it draws 19 pixels centred on cx.
        LineTo(dc, x1, y1);
    };
    switch (s.reticle_shape) {
    case 0:
        Ellipse(dc, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
        break;
    case 1:
        line(cx - radius, cy, cx + radius + 1, cy);
        line(cx, cy - radius, cx, cy + radius + 1);
        break;
    default:
        // The cross with an open middle. With e = 19 the gap reaches e / 4 = 4 pixels to either
        // side: the left arm ends at cx - 5 because the end point is excluded, and the right arm
        // starts at cx + 5, so both arms have 5 pixels.
        line(cx - radius, cy, cx - e / 4, cy);
        line(cx + e / 4 + 1, cy, cx + radius + 1, cy);
        line(cx, cy - radius, cx, cy - e / 4);
        line(cx, cy + e / 4 + 1, cx, cy + radius + 1);
        break;
    }
}
