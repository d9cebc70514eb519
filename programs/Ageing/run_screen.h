#pragma once
// The run screen (132): drives the instrument through the test points for the chosen sets, in
// four phases a set, reacts to the instrument events, watches the gap between results, shows
// progress and elapsed time, and appends one line per result or failure to the PR and NP logs.

#include "programs/Ageing/ageing_log.h"
#include "programs/Ageing/program.h"
#include "programs/Ageing/run_order.h"

#include "libs/formkit/color_indicator.h"
#include "platform/mfc/gdi_objects.h"

#include <string>

namespace olza::ageing {

class RunScreen : public TDialog {
public:
    RunScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

protected:
    void OnStart();
    void OnStop();
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // run_steps.cpp: the test itself.
    void Step();
    // False when the instrument refused the turn.
    bool Turn(double h, double v);
    // A turn refused, or not finished within kTurnWatchMs: the test stops at the point, saying so.
    void TurnFailed();
    void Finish();
    // After a point ended (measured or failed): the next target, or the end of the test.
    void MoveOn();
    void PointFailed(int error);
    void WriteResult();

    void Pause();
    void OpenLogs();
    void CloseLogs();
    void WriteToOpenLogs(const std::string& line);
    void SetBanner(uint8_t colour, const std::u16string& text);
    void ShowProgress();
    void ShowElapsed();
    void SetText(int id, const std::u16string& text) { SetDlgItemText(id, text.c_str()); }

    CFont m_bold;
    formkit::ColorIndicator m_banner;
    RunPosition m_at;
    int m_count = 0; // measurements at the current point
    int m_total = 0;
    int m_done = 0;
    bool m_running = false;
    bool m_paused = false;
    LogFile m_prLog;
    LogFile m_npLog;
    int m_error = kNoError;
    int m_errors = 0;
    DWORD m_lastResult = 0;
    bool m_waiting = false;
    DWORD m_start = 0;
    // A turn to a test point under way (its "turn finished" not yet come).
    bool m_turning = false;
    DWORD m_turnStart = 0;
};

} // namespace olza::ageing
