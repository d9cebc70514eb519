#pragma once
// ProtDialog: the control screen's page "分度器" (dialog 706): a horizontal and a vertical dial
// with the instrument's angles, the back sight "B" and, on robotic instruments, the search
// range. Dragging a needle and letting go turns the instrument there (turn requests 31 and 32
// with the target in gon); "後視" turns to the back sight. The target needle blinks until the
// status bar ends the turn.

#include "libs/tslinkT/screens/video_control_geometry.h"
#include "libs/tslinkT/screens/video_ctrl_page.h"

class ProtDialog : public CtrlPage {
public:
    // 0 idle, 1 turning to a horizontal target, 2 to a vertical one, 3 arrow keys turning.
    static constexpr int kIdle = 0, kKeyTurning = 3;
    static constexpr int kBlink = 0x1000;

    ProtDialog();
    BOOL OnInitDialog() override;

    // Kept up to date by the status bar: arc-seconds, -1 none.
    void SetAngles(int ha, int va);
    // Horizontal from and to, vertical from and to, arc-seconds.
    void SetSearchRange(int h_from, int h_to, int v_from, int v_to);
    // The turn has ended (status bar).
    void EndTurn();
    void SetState(int state) { m_state = state; }
    int State() const { return m_state; }
    int Drag() const { return m_drag; }
    double Target() const { return m_target; }

    static RECT HorizontalDial();
    static RECT VerticalDial();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Draw(HDC dc) override;

private:
    void press(int x, int y, bool release);
    void start_turn(int state);

    int m_ha = -1, m_va = -1;
    int m_state = kIdle;
    int m_drag = 0;
    double m_target = kNoTarget;
    POINT m_anchor{};
    bool m_capture = false;
    int m_back_sight = -1;
    bool m_robotic = false;
    int m_range[4] = {0, 108000, 324000, 360000};
};
