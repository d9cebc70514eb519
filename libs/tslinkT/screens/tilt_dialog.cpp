/*
 * Shows the instrument's tilt as three bubbles on a level picture, with the values as text, and
 * turns the user's decision on the compensator into the dialog's result. The owner sets the public
 * fields and calls Repaint or UpdateRangeText after changing them. Repaint merely invalidates the
 * picture area; WindowProc then answers WM_PAINT by having paint compose everything off screen.
 * m_painting links the two, so that a report arriving during a paint does not ask for another.
 */
#include "libs/tslinkT/screens/tilt_dialog.h"

#include "libs/tslinkT/core/library_module.h"
#include "libs/tslinkT/tslinkT_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/controls/button.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The picture's place in the dialog, and where its parts rest (picture coordinates).
constexpr int k_pic_x = 20, k_pic_y = 8;
constexpr int k_round_x = 56, k_round_y = 56;
constexpr int k_h_vial_x = 56, k_h_vial_y = 127;
constexpr int k_v_vial_x = 127, k_v_vial_y = 56;
constexpr int k_travel = 47;
// Unlike the resting points above, the text positions are used without adding the picture's
// offset. The middle of this rectangle, about 76, matches the horizontal vial's centre at 20 + 56.
constexpr RECT k_x_text = {20, 150, 133, 161};         // the tilt x value, under the picture
constexpr int k_y_text_left = 162;                     // the tilt y value, right of the vertical vial
constexpr int k_area_right = 320, k_area_bottom = 165; // painted above the controls

struct Picture {
    olza::GdiObject<HBITMAP> bitmap;
    int width = 0, height = 0;
    // If the bitmap does not load, the sizes stay 0 and both drawing helpers skip the picture, so
    // the rest of the screen still appears.
    explicit Picture(int id) : bitmap(LoadBitmap(LibraryModule(), MAKEINTRESOURCE(id))) {
        BITMAP b{};
        if (bitmap && GetObject(bitmap.get(), sizeof b, &b)) {
            width = b.bmWidth;
            height = b.bmHeight;
        }
    }
};

void draw(HDC dc, const Picture& p, int x, int y, DWORD rop) {
    if (!p.bitmap)
        return;
    olza::UniqueDc mem(CreateCompatibleDC(dc));
    olza::DcSelect use(mem.get(), p.bitmap.get());
    BitBlt(dc, x, y, p.width, p.height, mem.get(), 0, 0, rop);
}

// A bubble centred on a picture point, its white corners left out.
void draw_bubble(HDC dc, const Picture& p, int cx, int cy) {
    if (!p.bitmap)
        return;
    olza::UniqueDc mem(CreateCompatibleDC(dc));
    olza::DcSelect use(mem.get(), p.bitmap.get());
    TransparentBlt(dc, k_pic_x + cx - p.width / 2, k_pic_y + cy - p.height / 2, p.width, p.height, mem.get(),
                   0, 0, p.width, p.height, RGB(255, 255, 255));
}

} // namespace

std::u16string TiltText(int arcsec) {
    // The sign is kept apart because the degrees can be zero: -307 has 0 degrees, and a sign
    // carried by them would be lost.
    const char16_t* sign = arcsec < 0 ? u"-" : u"";
    // Widened before taking the absolute value, since the lowest int has no positive counterpart
    // in int.
    const long long a = std::llabs(static_cast<long long>(arcsec));
    // For 3725: 3725 / 3600 is 1 degree, the remaining 125 seconds give 2 minutes, and 3725 % 60
    // leaves 5 seconds.
    const long d = static_cast<long>(a / 3600), m = static_cast<long>(a % 3600 / 60),
               s = static_cast<long>(a % 60);
    if (d < 1)
        return olza::format(u"%s%ld'%02ld\"", sign, m, s);
    return olza::format(u"%s%ldﾟ%02ld'%02ld\"", sign, d, m, s);
}

TiltDialog::TiltDialog() : TsDialog(IDD_TILT) {}

BOOL TiltDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    // The box says "off", so it shows the inverse of the switch.
    CheckDlgButton(IDC_COMPENSATOR_OFF, compensator_on ? BST_UNCHECKED : BST_CHECKED);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), cancel_allowed ? SW_SHOW : SW_HIDE);
    UpdateRangeText();
    m_painting = 0;
    FinishInit(false);
    return TRUE;
}

void TiltDialog::UpdateRangeText() {
    // May be called before the window exists; OnInitDialog sets the text from in_range anyway.
    if (m_hWnd)
        SetDlgItemText(IDC_RANGE_TEXT, in_range ? u"コンペンセータ：範囲内" : u"コンペンセータ：範囲外");
}

void TiltDialog::Repaint() {
    if (!m_hWnd || m_painting)
        return;
    // Covers the same area as the canvas in paint. No erase is requested because the final copy
    // overwrites every pixel of it.
    const RECT area{0, 0, k_area_right, k_area_bottom};
    ::InvalidateRect(m_hWnd, &area, FALSE);
}

// The "off" box wins over everything, even when the tilt is out of range. Otherwise the dialog
// closes only within range, with 2 if the compensator is already on and 1 if it has to be switched
// on. Out of range it plays a sound and stays open.
void TiltDialog::OnOK() {
    if (IsDlgButtonChecked(IDC_COMPENSATOR_OFF)) {
        EndDialog(6);
    } else if (in_range) {
        EndDialog(compensator_on ? 2 : 1);
    } else {
        PlayLibrarySound(893);
    }
}

void TiltDialog::OnCancel() {
    // The Escape key can reach this method without the button, so a hidden Cancel button also has
    // to mean that cancelling is refused.
    if (::IsWindowVisible(::GetDlgItem(m_hWnd, IDCANCEL)))
        EndDialog(2);
}

LRESULT TiltDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        m_painting = 1;
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        paint(dc);
        ::EndPaint(m_hWnd, &ps);
        m_painting = 0;
        // This branch never reaches the base's WM_PAINT handling, which would redraw the label, so
        // it is done here.
        RedrawInputModeLabel();
        return 0;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}

void TiltDialog::paint(HDC dc) {
    const int w = k_area_right, h = k_area_bottom;
    // Everything is drawn into a memory bitmap and copied once at the end, so the bubbles do not
    // flicker as they move.
    olza::UniqueDc mem(CreateCompatibleDC(dc));
    olza::GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(dc, w, h));
    olza::DcSelect use_canvas(mem.get(), canvas.get());
    RECT all{0, 0, w, h};
    olza::GdiObject<HBRUSH> background(CreateSolidBrush(0xE6FFE6));
    FillRect(mem.get(), &all, background.get());

    const Picture back(IDB_LEVEL_BACK), scale(IDB_LEVEL_SCALE);
    draw(mem.get(), back, k_pic_x, k_pic_y, SRCCOPY);
    // Both tilts must be known. Otherwise the bubbles and texts are left out and the empty level
    // with its scale remains.
    if (tilt_x != kTiltNone && tilt_y != kTiltNone) {
        // The bubbles stop at 1200 arc-seconds (20') while the texts below use the unclamped
        // values: a tilt of 3000 shows the bubble at the end of its travel and reads 50'00".
        const int tx = std::clamp(tilt_x, -1200, 1200), ty = std::clamp(tilt_y, -1200, 1200);
        // Positive x moves the bubble left and positive y moves it down. A tilt of 600 on both
        // axes gives dx = -23 and dy = 23, as integer division cuts 23.5 towards zero.
        const int dx = -k_travel * tx / 1200, dy = k_travel * ty / 1200;
        draw_bubble(mem.get(), Picture(IDB_BUBBLE_ROUND), k_round_x + dx, k_round_y + dy);
        draw_bubble(mem.get(), Picture(IDB_BUBBLE_H), k_h_vial_x + dx, k_h_vial_y);
        draw_bubble(mem.get(), Picture(IDB_BUBBLE_V), k_v_vial_x, k_v_vial_y + dy);
        SetBkMode(mem.get(), TRANSPARENT);
        SetTextColor(mem.get(), RGB(0, 0, 0));
        olza::DcSelect font(mem.get(), GetStockObject(DEFAULT_GUI_FONT));
        const std::u16string x_text = TiltText(tilt_x), y_text = TiltText(tilt_y);
        RECT x_rect = k_x_text;
        DrawText(mem.get(), x_text.c_str(), -1, &x_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        RECT y_rect{k_y_text_left, k_pic_y + k_v_vial_y - 6, w, k_pic_y + k_v_vial_y + 6};
        DrawText(mem.get(), y_text.c_str(), -1, &y_rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    // Comes after the bubbles so that the marks lie over them. SRCAND lets the white parts of the
    // scale leave the picture unchanged and the black ones show.
    draw(mem.get(), scale, k_pic_x, k_pic_y, SRCAND);
    RECT edge{0, 0, w, h};
    DrawEdge(mem.get(), &edge, EDGE_RAISED, BF_BOTTOM);
    BitBlt(dc, 0, 0, w, h, mem.get(), 0, 0, SRCCOPY);
}
