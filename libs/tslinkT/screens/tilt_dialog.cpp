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

// Where the picture's parts rest (picture coordinates); the picture itself moves with the
// dialog's controls (TiltDialog::PictureOrigin).
constexpr int k_round_x = 56, k_round_y = 56;
constexpr int k_h_vial_x = 56, k_h_vial_y = 127;
constexpr int k_v_vial_x = 127, k_v_vial_y = 56;
constexpr int k_travel = 47;
constexpr int k_pic_size = 137;                          // the background and scale bitmaps are square
constexpr int k_x_text_top = 142, k_x_text_bottom = 153; // the tilt x value, under the picture
constexpr int k_x_text_width = 113;
constexpr int k_y_text_left = 142; // the tilt y value, right of the vertical vial
constexpr int k_area_gap = 8;      // between the picture's area and the range text

struct Picture {
    olza::GdiObject<HBITMAP> bitmap;
    int width = 0, height = 0;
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
void draw_bubble(HDC dc, const Picture& p, POINT origin, int cx, int cy) {
    if (!p.bitmap)
        return;
    olza::UniqueDc mem(CreateCompatibleDC(dc));
    olza::DcSelect use(mem.get(), p.bitmap.get());
    TransparentBlt(dc, origin.x + cx - p.width / 2, origin.y + cy - p.height / 2, p.width, p.height,
                   mem.get(), 0, 0, p.width, p.height, RGB(255, 255, 255));
}

} // namespace

std::u16string TiltText(int arcsec) {
    const char16_t* sign = arcsec < 0 ? u"-" : u"";
    const long long a = std::llabs(static_cast<long long>(arcsec));
    const long d = static_cast<long>(a / 3600), m = static_cast<long>(a % 3600 / 60),
               s = static_cast<long>(a % 60);
    if (d < 1)
        return olza::format(u"%s%ld'%02ld\"", sign, m, s);
    return olza::format(u"%s%ldﾟ%02ld'%02ld\"", sign, d, m, s);
}

TiltDialog::TiltDialog() : TsDialog(IDD_TILT) {}

BOOL TiltDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    CheckDlgButton(IDC_COMPENSATOR_OFF, compensator_on ? BST_UNCHECKED : BST_CHECKED);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), cancel_allowed ? SW_SHOW : SW_HIDE);
    UpdateRangeText();
    m_painting = 0;
    FinishInit(false);
    return TRUE;
}

void TiltDialog::UpdateRangeText() {
    if (m_hWnd)
        SetDlgItemText(IDC_RANGE_TEXT, in_range ? u"コンペンセータ：範囲内" : u"コンペンセータ：範囲外");
}

void TiltDialog::Repaint() {
    if (!m_hWnd || m_painting)
        return;
    const RECT area = pictureArea();
    ::InvalidateRect(m_hWnd, &area, FALSE);
}

RECT TiltDialog::pictureArea() const {
    RECT client{}, text{};
    ::GetClientRect(m_hWnd, &client);
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_RANGE_TEXT), &text);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&text), 2);
    return RECT{0, 0, client.right, std::clamp<int>(text.top - k_area_gap, 0, client.bottom)};
}

POINT TiltDialog::PictureOrigin() const {
    const RECT area = pictureArea();
    return POINT{std::max(0, (area.right - k_pic_size) / 2),
                 std::max(0, (area.bottom - k_x_text_bottom) / 2)};
}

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
        RedrawInputModeLabel();
        return 0;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}

void TiltDialog::paint(HDC dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const RECT area = pictureArea();
    const POINT at = PictureOrigin();
    const int w = area.right, h = area.bottom;
    olza::UniqueDc mem(CreateCompatibleDC(dc));
    olza::GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(dc, w, h));
    olza::DcSelect use_canvas(mem.get(), canvas.get());
    RECT all{0, 0, w, h};
    olza::GdiObject<HBRUSH> background(CreateSolidBrush(0xE6FFE6));
    FillRect(mem.get(), &all, background.get());

    const Picture back(IDB_LEVEL_BACK), scale(IDB_LEVEL_SCALE);
    draw(mem.get(), back, at.x, at.y, SRCCOPY);
    if (tilt_x != kTiltNone && tilt_y != kTiltNone) {
        const int tx = std::clamp(tilt_x, -1200, 1200), ty = std::clamp(tilt_y, -1200, 1200);
        const int dx = -k_travel * tx / 1200, dy = k_travel * ty / 1200;
        draw_bubble(mem.get(), Picture(IDB_BUBBLE_ROUND), at, k_round_x + dx, k_round_y + dy);
        draw_bubble(mem.get(), Picture(IDB_BUBBLE_H), at, k_h_vial_x + dx, k_h_vial_y);
        draw_bubble(mem.get(), Picture(IDB_BUBBLE_V), at, k_v_vial_x, k_v_vial_y + dy);
        SetBkMode(mem.get(), TRANSPARENT);
        SetTextColor(mem.get(), RGB(0, 0, 0));
        olza::DcSelect font(mem.get(), GetStockObject(DEFAULT_GUI_FONT));
        const std::u16string x_text = TiltText(tilt_x), y_text = TiltText(tilt_y);
        RECT x_rect{at.x, at.y + k_x_text_top, at.x + k_x_text_width, at.y + k_x_text_bottom};
        DrawText(mem.get(), x_text.c_str(), -1, &x_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        RECT y_rect{at.x + k_y_text_left, at.y + k_v_vial_y - 6, w, at.y + k_v_vial_y + 6};
        DrawText(mem.get(), y_text.c_str(), -1, &y_rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    draw(mem.get(), scale, at.x, at.y, SRCAND);
    RECT edge{0, 0, w, h};
    DrawEdge(mem.get(), &edge, EDGE_RAISED, BF_BOTTOM);
    BitBlt(dc, 0, 0, w, h, mem.get(), 0, 0, SRCCOPY);
}
