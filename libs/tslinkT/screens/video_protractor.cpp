/*
 * Turns mouse presses on two drawn dials into turn requests and shows the turn until it ends.
 * press() keeps the dial in m_drag and the aimed angle in m_target; letting go passes the dial to
 * start_turn(), which sets m_state, sends the request and starts the blink timer. Draw() works
 * from the same fields, so press(), start_turn() and the timer each repaint after changing them.
 * While m_state is not kIdle, new presses and the back sight button do nothing; EndTurn() sets it
 * back.
 */
#include "libs/tslinkT/screens/video_protractor.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/screens/video_turn_page.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/user/focus.h"
#include "platform/user/timer.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr UINT_PTR k_blink_timer = 706;
constexpr COLORREF k_needle = RGB(8, 15, 115), k_red = RGB(255, 0, 0);
constexpr double k_pi = std::numbers::pi;

struct Dial {
    double cx, cy, radius;
};

// The centre is cut to whole pixels, the radius is not: the rectangle 45, 20, 158, 133 gives the
// centre (101, 76) and the radius 56.5.
Dial horizontal() {
    const RECT r = ProtDialog::HorizontalDial();
    return Dial{static_cast<double>((r.left + r.right) / 2), static_cast<double>((r.top + r.bottom) / 2),
                (r.bottom - r.top) / 2.0};
}

// The rectangle holds little more than the right half of the circle, so the centre is not its
// middle but 4 pixels in and 56 down, here (194, 76). dial_face() uses the same two offsets, and
// both places must change together.
Dial vertical() {
    const RECT r = ProtDialog::VerticalDial();
    return Dial{static_cast<double>(r.left + 4), static_cast<double>(r.top + 56), (r.bottom - r.top) / 2.0};
}

// The point at radius r and angle theta (clockwise from the top), whole pixels.
POINT on_dial(const Dial& d, double r, double theta) {
    // The casts cut toward zero, so opposite angles land equally far from the centre: at 90
    // degrees a radius of 45.5 gives 45 pixels to the right.
    return POINT{static_cast<LONG>(d.cx + static_cast<int>(r * std::sin(theta))),
                 static_cast<LONG>(d.cy + static_cast<int>(-r * std::cos(theta)))};
}

// The pen and brush are declared before the selections, so the selections end first; GDI does not
// delete an object that is still selected.
void needle(HDC dc, const Dial& d, double theta, COLORREF colour) {
    olza::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, colour));
    olza::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    olza::DcSelect use_pen(dc, pen);
    olza::DcSelect use_brush(dc, brush);
    const POINT tip = on_dial(d, d.radius - 11, theta);
    MoveToEx(dc, static_cast<int>(d.cx), static_cast<int>(d.cy), nullptr);
    LineTo(dc, tip.x, tip.y);
    Ellipse(dc, tip.x - 4, tip.y - 4, tip.x + 4, tip.y + 4);
}

void dial_face(HDC dc, const RECT& r, bool half) {
    olza::GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
    olza::DcSelect use(dc, white);
    if (!half) {
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        return;
    }
    // The right half of a circle whose centre is (left + 4, top + 56).
    const int cx = r.left + 4, cy = r.top + 56, rad = (r.bottom - r.top) / 2;
    // Pie runs counterclockwise from the first end point to the second, here from the bottom to
    // the top, which encloses the right half. Swapping the two points would draw the left half.
    Pie(dc, cx - rad, cy - rad, cx + rad, cy + rad, cx, cy + rad, cx, cy - rad);
}

void centred_text(HDC dc, int x, int y, const std::u16string& text, UINT valign = DT_BOTTOM) {
    RECT r{x - 60, y - 20, x + 60, y};
    if (valign == DT_TOP)
        r = RECT{x - 60, y, x + 60, y + 20};
    DrawText(dc, text.c_str(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOCLIP | valign);
}

} // namespace

ProtDialog::ProtDialog() : CtrlPage(IDD_CTRL_PROTRACTOR) {}

RECT ProtDialog::HorizontalDial() {
    return RECT{45, 20, 45 + 113, 20 + 113};
}

RECT ProtDialog::VerticalDial() {
    return RECT{190, 20, 190 + 61, 20 + 113};
}

BOOL ProtDialog::OnInitDialog() {
    CtrlPage::OnInitDialog();
    m_robotic = (TSLINKGetStatus(2) & 0x100) != 0;
    m_state = kIdle;
    m_drag = 0;
    m_target = kNoTarget;
    // Without a core the back sight is -1, which disables its button and keeps the "B" off the
    // dial.
    TsCore* core = TsCore::Current();
    m_back_sight = core ? core->BackSight() : -1;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CTRL_BACKSIGHT), m_back_sight >= 0);
    return TRUE;
}

// Only stores the angles; the needles move at the next repaint.
void ProtDialog::SetAngles(int ha, int va) {
    m_ha = ha;
    m_va = va;
}

void ProtDialog::SetSearchRange(int h_from, int h_to, int v_from, int v_to) {
    m_range[0] = h_from;
    m_range[1] = h_to;
    m_range[2] = v_from;
    m_range[3] = v_to;
}

// Setting kIdle also drops the blink bit, whichever phase the needle was in. The flag is reset
// even when the page has no window.
void ProtDialog::EndTurn() {
    if (m_hWnd)
        ::KillTimer(m_hWnd, k_blink_timer);
    m_state = kIdle;
    Repaint();
}

// m_target must be set before this call: the request names only the dial, 31 or 32, and
// SendTurnRequest() comes back only after the receiver has handled it.
void ProtDialog::start_turn(int state) {
    m_state = state;
    Repaint();
    SendTurnRequest(30 + static_cast<WPARAM>(state));
    ::SetTimer(m_hWnd, k_blink_timer, 500, nullptr);
}

void ProtDialog::press(int x, int y, bool release) {
    const DialPress p = ProtractorPress(HorizontalDial(), VerticalDial(), x, y, m_va);
    m_drag = p.drag;
    if (p.drag != 0) {
        m_target = p.target;
        const RECT r = p.drag == 1 ? HorizontalDial() : VerticalDial();
        m_anchor = POINT{(r.left + r.right) / 2, r.bottom};
    }
    Repaint();
    // Letting go outside the dials leaves m_drag at 0, so dragging off a dial cancels the turn.
    if (release && m_drag != 0) {
        const int state = m_drag;
        // Cleared before the turn starts, because Draw() shows the target needle steadily while
        // m_drag is set and it would not blink.
        m_drag = 0;
        start_turn(state);
    }
}

BOOL ProtDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_CTRL_BACKSIGHT:
        if (m_state == kIdle && m_back_sight >= 0) {
            // A gon is 3240 arc-seconds (1296000 / 400), so a back sight of 324000 becomes 100
            // gon.
            m_target = m_back_sight / 3240.0;
            start_turn(1);
        }
        return TRUE;
    default:
        return CtrlPage::OnCommand(wParam, lParam);
    }
}

LRESULT ProtDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed: with the mouse captured, a drag left of or above the window
    // gives negative values.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_TIMER:
        if (wParam == k_blink_timer) {
            // Switches between 1 and 0x1001, or 2 and 0x1002. Draw() tests for exactly 1 or 2, so
            // the needle disappears in every other phase while the state still counts as turning.
            m_state ^= kBlink;
            Repaint();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if (m_state != kIdle)
            return 0;
        ::SetCapture(m_hWnd);
        m_capture = true;
        press(x, y, false);
        return 0;
    case WM_MOUSEMOVE:
        if (m_capture && m_state == kIdle)
            press(x, y, false);
        return 0;
    case WM_LBUTTONUP:
        if (!m_capture)
            return 0;
        ::ReleaseCapture();
        m_capture = false;
        if (m_state == kIdle)
            press(x, y, true);
        return 0;
    default:
        break;
    }
    return CtrlPage::WindowProc(message, wParam, lParam);
}

void ProtDialog::Draw(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    const RECT hr = HorizontalDial(), vr = VerticalDial();
    const Dial hd = horizontal(), vd = vertical();
    constexpr double k_per_second = k_pi / 648000;

    dial_face(dc, hr, false);
    SetTextColor(dc, RGB(0, 0, 0));
    centred_text(dc, hr.right, hr.top, u"HA");
    centred_text(dc, static_cast<int>(hd.cx), hr.top, u"0");
    if (m_back_sight >= 0) {
        const POINT b = on_dial(hd, hd.radius - 15, m_back_sight * k_per_second);
        RECT r{b.x - 10, b.y - 8, b.x + 10, b.y + 8};
        DrawText(dc, u"B", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    dial_face(dc, vr, true);
    centred_text(dc, vr.right, vr.top, u"VA");
    // The dial's side mark stands for 90 degrees (324000), or for 270 (972000) once the vertical
    // angle has passed 180.
    const int level = TSLINKXchgV0Dir(m_va >= 0 && m_va > 648000 ? 972000 : 324000);
    RECT label{vr.right, static_cast<int>(vd.cy) - 8, vr.right + 50, static_cast<int>(vd.cy) + 8};
    DrawText(dc, olza::format(u" %ld", static_cast<long>(level / 3600)).c_str(), -1, &label,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);

    if (m_ha >= 0)
        needle(dc, hd, m_ha * k_per_second, k_needle);
    if (m_va >= 0)
        needle(dc, vd, m_va * k_per_second, k_needle);

    if (m_robotic) {
        olza::GdiObject<HBRUSH> red(CreateSolidBrush(k_red));
        const auto mark = [&](const Dial& d, double r, int degree) {
            const POINT p = on_dial(d, r, degree * k_pi / 180);
            RECT sq{p.x - 3, p.y - 3, p.x + 3, p.y + 3};
            FillRect(dc, &sq, red);
        };
        const int h_from = m_range[0] / 3600;
        int h_to = m_range[1] / 3600;
        // A range across zero is unrolled: 350 to 10 becomes 350 to 370 and marks 350 to 369,
        // which the sine and cosine fold back onto the circle.
        if (h_to < h_from)
            h_to += 360;
        for (int d = h_from; d < h_to; ++d)
            mark(hd, hd.radius - 3, d);
        for (int d = m_range[2] / 3600; d < m_range[3] / 3600; ++d) {
            // The half dial shows one side of the vertical circle at a time, so marks of the side
            // the instrument is not on are left out; the mark at 180 belongs to both.
            if ((d > 180 && m_va < 648000) || (d <= 179 && m_va > 648000))
                continue;
            mark(vd, vd.radius - 3, d);
        }
    }

    // The target is in gon, 200 to the half circle; the angles above are in arc-seconds, 648000 to
    // the half circle.
    const double aim = m_target * k_pi / 200;
    if (m_state == 1 || m_drag == 1)
        needle(dc, hd, aim, k_red);
    if (m_state == 2 || m_drag == 2)
        needle(dc, vd, aim, k_red);
    if (m_drag != 0) {
        SetTextColor(dc, k_red);
        centred_text(dc, m_anchor.x, m_anchor.y,
                     DialTargetText(m_target, m_drag == 2 ? TSLINKXchgV0Dir : nullptr), DT_TOP);
    }
}
