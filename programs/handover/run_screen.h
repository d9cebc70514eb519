#pragma once
// The output run screen (132): start and stop, the interval clock, the instrument events, the
// separator output, and the memory, progress and block displays.

#include "programs/handover/output_run.h"
#include "programs/handover/run_ports.h"
#include "programs/handover/screen_base.h"

#include <memory>

namespace olza::handover {

class RunScreen : public ProgramScreen {
public:
    RunScreen();
    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void OnStartStop();
    void OnSeparator();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnBackToFirst(WPARAM, LPARAM);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()

private:
    // After anything that may have written a line: the displays and a failed file write.
    void AfterOutput(long blocksBefore);
    void RefreshMemory();
    void ShowError(int code);
    void KeepSeparator(const std::u16string& text);
    // Which pictures show: the running ones in turn by the blink state, else the stopped one.
    void ShowPictures(bool running);
    uint64_t Now();

    InstrumentPorts m_ports;
    std::unique_ptr<OutputRun> m_run;
    bool m_measureOnStart = false;
    bool m_lowMemory = false;
    bool m_clockGuard = false;
    bool m_blinkGuard = false;
    int m_blink = 0;
    DWORD m_lastTick = 0;
    uint64_t m_ticks = 0;
};

// The error text of a code, "エラー：%d" for codes without one.
std::u16string RunErrorText(int code);

} // namespace olza::handover
