#pragma once
// WaitDialog: "お待ちください" (dialog 703), shown modally by the status bar while the instrument
// carries out a long operation or a snapshot is transferred. The mode picks the text and the
// buttons; a snapshot (mode 9) shows its progress and ends itself when the transfer is complete
// (1), or after its abort (3). The camera transfer reports through the observer from its own
// thread: only window messages reach the dialog from there.

#include "libs/tslinkT/screens/ts_dialog.h"

#include "protocols/tswire/camera_receiver.h"

#include <atomic>
#include <cstdint>

class WaitDialog : public TsDialog, public CameraProgressObserver {
public:
    WaitDialog();

    // Before the run.
    int32_t mode = 0;
    int32_t target = 0;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // The text of the mode (after the status bar changed mode or target).
    void SetTextByMode();
    void SetText(const WCHAR* text);
    // The same as the abort button.
    void Abort();
    int ResultCode() const { return m_result; }

    void OnProgress(int percent) override;
    void OnStarted() override {}
    void OnFinished() override {}

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::atomic<int32_t> m_result{1};
    std::atomic<HWND> m_window{nullptr};
};
