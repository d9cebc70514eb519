#pragma once
// The run screens of the standard format over RS-232C: the block protocol's send and receive,
// over the serial library's port.

#include "utilities/filexfer/block_receive.h"
#include "utilities/filexfer/block_send.h"
#include "utilities/filexfer/run_screens.h"

#include <memory>
#include <optional>

namespace olza::filexfer {

// The serial library's one port; closed when the run screen goes.
class SeriallinkPort : public SerialPort {
public:
    SeriallinkPort() = default;
    ~SeriallinkPort() override;
    SeriallinkPort(const SeriallinkPort&) = delete;
    SeriallinkPort& operator=(const SeriallinkPort&) = delete;
    // The stored port name with the block protocol's fixed line: false when it does not open.
    bool Open();
    int Send(const uint8_t* bytes, int count) override;
    bool Receive(uint8_t* byte) override;

private:
    bool m_open = false;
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

private:
    int m_mode;
    Ranges m_ranges;
    SeriallinkPort m_port;
    std::unique_ptr<BlockSendRun> m_run;
};

class ZhyBlockReceiveDialog : public RunScreen {
public:
    explicit ZhyBlockReceiveDialog(int mode);
    BOOL OnInitDialog() override;

protected:
    StepResult Step(ShownLines* shown, int* percent) override;
    void Abandon() override {}
    void Ended(StepResult result) override;

private:
    int m_mode;
    SeriallinkPort m_port;
    std::unique_ptr<BlockReceiveRun> m_run;
    std::u16string m_state;
};

} // namespace olza::filexfer
