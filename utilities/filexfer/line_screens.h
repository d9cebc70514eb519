/*
 * Declares two receive screens of one shape, each owning the run for its format. The protected
 * overrides hold no logic of their own: they hand the step, the finish and the failure queries to
 * that run, so the run's state decides what the screen reports.
 */
#pragma once
// The run screens of the APA and SIMA receives over RS-232C, with the stored serial settings.

#include "utilities/filexfer/apa_receive.h"
#include "utilities/filexfer/serial_screens.h"
#include "utilities/filexfer/sima_receive.h"

#include <memory>

namespace olza::filexfer {

class ApaReceiveDialog : public ReceiveScreen {
public:
    explicit ApaReceiveDialog(int mode);
    BOOL OnInitDialog() override;

protected:
    StepResult StepRun(std::u16string* state) override { return m_run->Step(state); }
    void FinishRun() override { m_run->Finish(); }
    bool WriteFailed() const override { return m_run->writeFailed(); }
    std::u16string UnreadableText() const override;

private:
    // Uses the inherited m_port; as a member of the derived class it is destroyed before that
    // port.
    std::unique_ptr<ApaReceiveRun> m_run;
};

class SimaReceiveDialog : public ReceiveScreen {
public:
    explicit SimaReceiveDialog(int mode);
    BOOL OnInitDialog() override;

protected:
    StepResult StepRun(std::u16string* state) override { return m_run->Step(state); }
    void FinishRun() override { m_run->Finish(); }
    bool WriteFailed() const override { return m_run->writeFailed(); }
    std::u16string UnreadableText() const override;

private:
    std::unique_ptr<SimaReceiveRun> m_run;
};

} // namespace olza::filexfer
