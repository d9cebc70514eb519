#pragma once
// TsVideoRequests: the status bar's side of the video and control screens. It owns the video
// screen (made hidden with the status bar; the overlay exports work from then on) and carries out the
// video requests of WM_INSTSCREEN: code 14 by its argument, 110 and 111 (show, hide), 200 and
// 201 (a direct snapshot and its cancel), 202 and 203 (zoom while the screen is visible). It
// runs the control screen for code 3, turns to its protractor's targets (turn requests 31 and
// 32) and keeps its angles up to date.

#include "platform/core/types.h"

#include <memory>
#include <string>

// An instrument reported its capabilities: the picture adjustment and the snapshots' size and
// quality kept in the settings record become the working ones (a record that holds none keeps
// the current ones).
void RestoreStoredVideoSettings();

class CtrlDialog;
class WaitDialog;
class TsStatusBar;
class VdspDialog;

class TsVideoRequests {
public:
    explicit TsVideoRequests(TsStatusBar& bar);
    ~TsVideoRequests();
    TsVideoRequests(const TsVideoRequests&) = delete;
    TsVideoRequests& operator=(const TsVideoRequests&) = delete;

    // Whether the code was a video request (handled).
    bool OnRequest(WPARAM code, LPARAM arg);
    // A live frame arrived (report 24): shown while the screen is visible.
    void OnReport(WPARAM kind);
    // The telescope's angles changed (radians): the visible screen's overlay follows them, the
    // open control screen shows them.
    void OnAngles(double ha, double va);
    // A distance came in a report (metres): the video screen projects its reticle and the
    // touched directions to it, also when it is made or shown later.
    void OnDistance(double metres);
    // Turn requests of the video and control screens the status bar leaves to them (48, the
    // touched direction; 31 and 32, the protractor's target); whether the code was one.
    bool OnTurn(WPARAM code);
    // A turn ended (or was taken from the queue): the screens' keys and pads are free again.
    void TurnEnded();
    // The still's transfer was stopped (command 39): a capture's wait screen ends as aborted.
    void StillStopped();
    // The search window moved: the open control screen shows the new one.
    void SearchWindowChanged();
    CtrlDialog* Control() { return m_control_open ? m_control.get() : nullptr; }
    // Ends the open control screen's run (hidden at once); false when it is not open.
    bool CloseControl();
    bool Visible() const;
    // Hides the video screen without asking the camera to stop (a window reset: the link is gone).
    void HideScreen();
    VdspDialog* Screen() { return m_screen.get(); }

private:
    void video(LPARAM arg);
    void ensure_screen();
    void show();
    void image_settings();
    void hide();
    void run_control();
    // A snapshot: the still captured under the wait screen, then the snapshot screen (23) or the
    // direct save (50).
    void capture(bool direct);
    void save_capture(const std::u16string& temp, bool direct);
    void show_angles();

    TsStatusBar& m_bar;
    std::unique_ptr<VdspDialog> m_screen;
    // Shared with a run, which keeps it when the status bar goes while the screen is open.
    std::shared_ptr<CtrlDialog> m_control;
    bool m_control_open = false;
    std::shared_ptr<WaitDialog> m_capture_wait; // while a capture runs
    int m_confirm = 1;                          // the snapshot screen asks before a save
    double m_distance = 0;                      // the last distance reported, 0 none
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
