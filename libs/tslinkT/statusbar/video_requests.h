#pragma once
// TsVideoRequests: the status bar's side of the video screen. It owns the screen (made on the
// first show; the overlay exports work from then on) and carries out the video
// requests of WM_INSTSCREEN: code 14 by its argument, 110 and 111 (show, hide), 200 and 201 (a
// direct snapshot and its cancel), 202 and 203 (zoom while the screen is visible).

#include "platform/core/types.h"

#include <memory>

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
    // The telescope's angles changed (radians): the visible screen's overlay follows them.
    void OnAngles(double ha, double va);
    // Turn requests of the video screen the status bar leaves to it (48, the touched
    // direction); whether the code was one.
    bool OnTurn(WPARAM code);
    // A turn ended: the screen's keys and pad are free again.
    void TurnEnded();
    bool Visible() const;
    VdspDialog* Screen() { return m_screen.get(); }

private:
    void video(LPARAM arg);
    void ensure_screen();
    void show();
    void image_settings();
    void hide();

    TsStatusBar& m_bar;
    std::unique_ptr<VdspDialog> m_screen;
};
