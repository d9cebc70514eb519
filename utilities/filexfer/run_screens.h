#pragma once
// The run screens of the coordinate utility: a modal screen that does one step of its run per
// window timer tick, shows the current point and the progress, and asks before it cancels.

#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/line_send.h"
#include "utilities/filexfer/seriallink_port.h"

#include "libs/formkit/tdialog.h"

#include <memory>
#include <string>

namespace olza::filexfer {

class RunScreen : public TDialog {
public:
    RunScreen(UINT id, int progressId);
    // The modal run; a run the screen's close broke off in the middle (the program's end ends
    // every loop) then ends in order, and says so when it is a send.
    int DoModal() override;
    void OnOK() override {}
    // "中止": asks first; the run pauses while the question is open.
    void OnCancel() override;
    // A tick does nothing unless the run is ready for it (not inside a step or a question).
    bool ready() const { return m_ready; }

protected:
    virtual StepResult Step(ShownLines* shown, int* percent) = 0;
    // Yes to the cancel question.
    virtual void Abandon() = 0;
    // True when, after Abandon, the next tick ends the run (and shows its box) rather than the
    // screen closing at once.
    virtual bool EndsOnNextTick() const { return false; }
    // Before the end's box: a run that stores into the list ends its writes there, so that
    // they are on the disk when the box shows (a flush that fails counts as a failed write).
    virtual void FinishRun() {}
    // The end of the run: done or failed.
    virtual void Ended(StepResult result) = 0;
    // The screen closed in the middle of the run, which neither ended nor was cancelled: the run
    // ends in order here, with the program's end held back, and the text of the box that says
    // so is returned (none by default).
    virtual const char16_t* BrokenOff() { return nullptr; }

    void Start(UINT milliseconds);
    // The box owned by this screen, with the ticks held, then the screen closes.
    void Close(const char16_t* text, const char16_t* caption, UINT flags, int result);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int m_progressId;
    bool m_started = false;
    bool m_ready = false;
    bool m_closing = false;
};

// The export to a file, or with no file the APA or SIMA send over RS-232C.
class ZhyLineSendDialog : public RunScreen {
public:
    explicit ZhyLineSendDialog(int mode);
    void SetFormat(int format) { m_format = format; }
    void SetRanges(Ranges ranges) { m_ranges = std::move(ranges); }
    // Puts the screen into file mode.
    void SetFileName(const std::u16string& path) { m_path = path; }
    BOOL OnInitDialog() override;

protected:
    StepResult Step(ShownLines* shown, int* percent) override;
    void Abandon() override;
    void Ended(StepResult result) override;
    const char16_t* BrokenOff() override;

private:
    int m_mode;
    int m_format = 0;
    Ranges m_ranges;
    std::u16string m_path;
    std::unique_ptr<ExportRun> m_run;
    SeriallinkPort m_port;
    std::unique_ptr<LineSendRun> m_serial;
};

class ZhyFileReadDialog : public RunScreen {
public:
    ZhyFileReadDialog(int mode, const std::u16string& path, int format);
    BOOL OnInitDialog() override;

protected:
    StepResult Step(ShownLines* shown, int* percent) override;
    void Abandon() override {}
    void FinishRun() override { m_run->Finish(); }
    void Ended(StepResult result) override;

private:
    std::unique_ptr<ImportRun> m_run;
    std::u16string m_path;
};

} // namespace olza::filexfer
