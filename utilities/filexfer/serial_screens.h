#pragma once
// The run screens of the standard format over RS-232C (the block protocol's send and receive) and
// what the receive screens of every format share.

#include "utilities/filexfer/block_receive.h"
#include "utilities/filexfer/block_send.h"
#include "utilities/filexfer/run_screens.h"
#include "utilities/filexfer/seriallink_port.h"

#include <memory>
#include <optional>

namespace olza::filexfer {

// A receive over RS-232C: the state line is rewritten only when its text changes; the end box
// says whether the list came whole.
class ReceiveScreen : public RunScreen {
public:
    ReceiveScreen(UINT id, int stateId);

protected:
    // The port opened (or the failure box, and the screen closes), then the ticks.
    void Begin(bool opened, UINT milliseconds);
    virtual StepResult StepRun(std::u16string* state) = 0;
    // Whether a failed run gave up on a computer that fell silent.
    virtual bool RunSilent() const { return false; }
    // The run ended because the store's files could not take a point.
    virtual bool WriteFailed() const = 0;
    // The box's text when the run ended on a point it could not read; empty otherwise.
    virtual std::u16string UnreadableText() const = 0;
    StepResult Step(ShownLines* shown, int* percent) override;
    void Abandon() override {}
    void Ended(StepResult result) override;

    SeriallinkPort m_port;

private:
    int m_stateId;
    std::u16string m_state;
};

class ZhyBlockSendDialog : public RunScreen {
public:
    ZhyBlockSendDialog(int mode, Ranges ranges);
    BOOL OnInitDialog() override;

protected:
    StepResult Step(ShownLines* shown, int* percent) override;
    void Abandon() override;
    // ETB has gone; the next tick ends the run with its box.
    bool EndsOnNextTick() const override { return m_run != nullptr; }
    void Ended(StepResult result) override;
    // ETB, as a cancel sends it.
    const char16_t* BrokenOff() override;

private:
    int m_mode;
    Ranges m_ranges;
    SeriallinkPort m_port;
    std::unique_ptr<BlockSendRun> m_run;
};

class ZhyBlockReceiveDialog : public ReceiveScreen {
public:
    explicit ZhyBlockReceiveDialog(int mode);
    BOOL OnInitDialog() override;

protected:
    StepResult StepRun(std::u16string* state) override;
    bool RunSilent() const override { return m_run && m_run->silent(); }
    void FinishRun() override {
        if (m_run)
            m_run->Finish();
    }
    bool WriteFailed() const override { return m_run && m_run->writeFailed(); }
    std::u16string UnreadableText() const override;

private:
    int m_mode;
    std::unique_ptr<BlockReceiveRun> m_run;
};

} // namespace olza::filexfer
