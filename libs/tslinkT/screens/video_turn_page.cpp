/*
 * Turns presses on two drawn pads and the page's buttons into numbered requests to the core's
 * window. An arrow of the turn pad runs while it is held and needs a stop request, code 0; the
 * step pad, level and zero buttons send one request each. The fields for direction, step, level
 * and zero record what was started and stay set until Reset(), and Draw() lights the arrows from
 * them. m_stop_sent keeps the stop from being sent twice for one turn.
 */
#include "libs/tslinkT/screens/video_turn_page.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/screens/video_pad_face.h"
#include "libs/tslinkT/screens/video_resource.h"

#include "platform/core/constants.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/controls/button.h"
#include "platform/user/focus.h"
#include "platform/user/user.h"

#include <algorithm>

namespace {

constexpr int k_pad = 120, k_step = 90;
constexpr int k_speed_w = 150, k_speed_h = 30;

// The right and bottom edges lie outside: the step pad covers x from 175 to 264.
bool inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

// SendMessage waits until the request has been handled, so arg may point to a local variable.
// Without a core or its window the answer is 0 and nothing is written through arg.
LRESULT SendTurnRequest(WPARAM code, LPARAM arg) {
    TsCore* core = TsCore::Current();
    return core && core->Window() ? ::SendMessage(core->Window(), WM_INSTTURN, code, arg) : 0;
}

CtrlTurnDialog::CtrlTurnDialog() : CtrlPage(IDD_CTRL_TURN) {}

RECT CtrlTurnDialog::PadRect() {
    return RECT{20, 10, 20 + k_pad, 10 + k_pad};
}

RECT CtrlTurnDialog::StepRect() {
    return RECT{175, 10, 175 + k_step, 10 + k_step};
}

RECT CtrlTurnDialog::SpeedRect() {
    return RECT{57, 133, 57 + k_speed_w, 133 + k_speed_h};
}

BOOL CtrlTurnDialog::OnInitDialog() {
    CtrlPage::OnInitDialog();
    m_direction = m_step = kTurnNone;
    m_level = m_zero = m_stop_sent = false;
    // Stays 0, the lowest speed, when nobody answers the request.
    int speed = 0;
    SendTurnRequest(5, reinterpret_cast<LPARAM>(&speed));
    m_speed = std::clamp(speed, 0, 4);
    return TRUE;
}

bool CtrlTurnDialog::AtRest() const {
    return m_direction == kTurnNone && m_step == kTurnNone && !m_level && !m_zero;
}

void CtrlTurnDialog::SetDirection(TurnDirection d) {
    if (d == m_direction)
        return;
    if (d != kTurnNone) {
        m_stop_sent = false;
        m_direction = d;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        // The direction's own number is the request code, so the values of TurnDirection are part
        // of the protocol with the core's window.
        SendTurnRequest(static_cast<WPARAM>(d));
        return;
    }
    // The direction stays lit until the status bar resets the page.
    if (!m_stop_sent) {
        m_stop_sent = true;
        SendTurnRequest(0);
    }
}

// The flags are cleared even without a window; only the buttons and the picture need one.
void CtrlTurnDialog::Reset() {
    m_direction = m_step = kTurnNone;
    m_stop_sent = m_level = m_zero = false;
    if (!m_hWnd)
        return;
    ::CheckDlgButton(m_hWnd, IDC_CTRL_LEVEL, BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_CTRL_ZERO, BST_UNCHECKED);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CtrlTurnDialog::mouse_down(int x, int y) {
    ::SetCapture(m_hWnd);
    m_capture = true;
    if (!is_idle())
        return;
    const RECT pad = PadRect();
    // The pad's centre is (80, 70), so a press at (80, 20) is passed as (0, -50). A press off the
    // arrows gives kTurnNone, which equals the resting direction and sends nothing.
    SetDirection(TurnPadDirection(x - (pad.left + pad.right) / 2, y - (pad.top + pad.bottom) / 2, k_pad));
    // Asked again because the line above may just have started a turn; the step pad must not add a
    // second one.
    if (!is_idle())
        return;
    const RECT step = StepRect();
    if (!inside(step, x, y))
        return;
    const TurnDirection s =
        StepPadDirection(x - (step.left + step.right) / 2, y - (step.top + step.bottom) / 2);
    if (s == m_step)
        return;
    m_step = s;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    SendTurnRequest(10 + static_cast<WPARAM>(s));
}

void CtrlTurnDialog::turn_button(int id, WPARAM request) {
    if (!is_idle()) {
        // A turn runs: the button does not stay pressed.
        ::CheckDlgButton(m_hWnd, id, (id == IDC_CTRL_LEVEL ? m_level : m_zero) ? BST_CHECKED : BST_UNCHECKED);
        // The click may already have changed the button's look, so its check mark is put back to
        // match the flag, and no request is sent.
        return;
    }
    (id == IDC_CTRL_LEVEL ? m_level : m_zero) = true;
    ::CheckDlgButton(m_hWnd, id, BST_CHECKED);
    SendTurnRequest(request);
}

BOOL CtrlTurnDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_CTRL_LEVEL:
        turn_button(IDC_CTRL_LEVEL, 21);
        return TRUE;
    case IDC_CTRL_ZERO:
        turn_button(IDC_CTRL_ZERO, 22);
        return TRUE;
    case IDC_CTRL_SLOWER:
    case IDC_CTRL_FASTER:
        // Five levels, 0 to 4; at either end the button sends the same level again.
        m_speed = std::clamp(m_speed + (LOWORD(wParam) == IDC_CTRL_FASTER ? 1 : -1), 0, 4);
        SendTurnRequest(6, m_speed);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return TRUE;
    default:
        return CtrlPage::OnCommand(wParam, lParam);
    }
}

LRESULT CtrlTurnDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_LBUTTONDOWN:
        mouse_down(x, y);
        return 0;
    case WM_MOUSEMOVE:
        // Sliding off the pressed arrow stops the turn, and sliding onto another arrow does not
        // start that one. Further moves come here again, but m_stop_sent holds back a second stop.
        if (m_capture && m_direction != kTurnNone) {
            const RECT pad = PadRect();
            if (TurnPadDirection(x - (pad.left + pad.right) / 2, y - (pad.top + pad.bottom) / 2, k_pad) !=
                m_direction)
                SetDirection(kTurnNone);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_capture) {
            ::ReleaseCapture();
            m_capture = false;
        }
        // Covers letting go while still on the arrow. After sliding off it the stop has already
        // gone out, and a step needs none.
        if (m_direction != kTurnNone && !m_stop_sent) {
            m_stop_sent = true;
            SendTurnRequest(0);
        }
        return 0;
    default:
        return CtrlPage::WindowProc(message, wParam, lParam);
    }
}

// The three pictures.
void CtrlTurnDialog::Draw(HDC dc) {
    // The mouse handling takes the pads from the same rectangles, so moving one moves its picture
    // and its press area together.
    const RECT pad = PadRect(), step = StepRect(), speed = SpeedRect();
    DrawTurnPad(dc, pad.left, pad.top, k_pad, m_direction);
    {
        // The pad's outline, without fill.
        olza::DcSelect no_fill(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, pad.left, pad.top, pad.right, pad.bottom);
    }
    DrawStepPad(dc, step.left, step.top, k_step, m_step);
    DrawSpeedScale(dc, speed.left, speed.top, k_speed_w, k_speed_h, m_speed);
}
