#pragma once
// CtrlTurnDialog: the control screen's page "ボタン" (dialog 705): the direction pad (turns while
// pressed), the one-degree step pad, the speed with "<" and ">", and the turns to the telescope
// level (1021) and to horizontal angle 0 (1022). Every action is a turn request to the status
// bar window; the status bar resets the page when the turn has ended.

#include "libs/tslinkT/screens/video_control_geometry.h"
#include "libs/tslinkT/screens/video_ctrl_page.h"

#include <functional>

class CtrlTurnDialog : public CtrlPage {
public:
    CtrlTurnDialog();

    BOOL OnInitDialog() override;

    // The control screen's idle test (both pages at rest).
    std::function<bool()> idle;

    // Nothing pressed: no direction, no step, neither 1021 nor 1022.
    bool AtRest() const;
    TurnDirection Direction() const { return m_direction; }
    TurnDirection Step() const { return m_step; }
    int Speed() const { return m_speed; }
    // Starts turning in d, or (kTurnNone) sends the stop once.
    void SetDirection(TurnDirection d);
    // The turn has ended (status bar): everything released and repainted.
    void Reset();

    // The pictures in page coordinates.
    static RECT PadRect();
    static RECT StepRect();
    static RECT SpeedRect();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Draw(HDC dc) override;

private:
    void mouse_down(int x, int y);
    void turn_button(int id, WPARAM request);
    bool is_idle() const { return idle ? idle() : AtRest(); }

    TurnDirection m_direction = kTurnNone;
    TurnDirection m_step = kTurnNone;
    bool m_level = false, m_zero = false; // 1021, 1022 pressed
    bool m_stop_sent = false;
    bool m_capture = false;
    int m_speed = 0;
};

// A turn request (WM_INSTTURN) to the open library's status bar window; 0 without one.
LRESULT SendTurnRequest(WPARAM code, LPARAM arg = 0);
