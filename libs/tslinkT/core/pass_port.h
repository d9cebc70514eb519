#pragma once
// TsPassPort: the library's one pass-through serial port, through which programs exchange bytes
// with an external device, either over the instrument's own connector (kind 1, the link's serial
// tunnel) or over "COM1:" (kind 2) or "COM2:" (kind 3). The link thread sets it up (command 28);
// the worker thread moves the bytes; programs write and read on the window thread. Received
// bytes 0x07 and 0x08 press the record and the measure key of the status bar instead.
//
// When bytes arrive the worker sends the status bar window WM_INSTREPORT 30 and waits until it
// is handled (HandleBytesArrived: the program takes the bytes during instrument event 60), then
// WM_INSTREPORT 31 with the key to press, if any; bytes not taken are dropped.

#include "libs/tslinkT/driver/serial_channel.h"

#include "platform/core/types.h"

#include <atomic>
#include <memory>

inline constexpr WPARAM kReportBytesArrived = 30;
inline constexpr WPARAM kReportPressKey = 31;
inline constexpr int kRecordKey = 1009;
inline constexpr int kMeasureKey = 1008;

class TsCore;

class TsPassPort : public TsSerialChannel {
public:
    TsPassPort();
    ~TsPassPort() override;

    // The port of the library (the newest one made), or null.
    static TsPassPort* Current();
    static std::unique_ptr<TsSerialChannel> Make();

    // Command 28: closes what is open, then opens the kind last requested.
    void SetUp();
    void Close();

    // TSLINKComSend: 0 when the bytes were queued, -1 with no port open (nothing queued).
    int Send(const char* data, int length);
    // TSLINKComRecv: the next byte that is no key, 0; -1 with no port open or nothing left.
    int Recv(char* out);
    int PendingKey() const { return m_pending_key; }

protected:
    void ThreadBody() override;
    void OnReceivedBlock(ByteBlockPtr block) override;
    // Runs on the worker thread once bytes are in the receive buffer.
    virtual void OnDataArrived();

private:
    void discard_all();
    void run_com_worker();

    HANDLE m_com = INVALID_HANDLE_VALUE;
    std::atomic<int> m_pending_key{0};
};

// WM_INSTREPORT 30 on the window thread: instrument event 60 for the program while an
// instrument is connected and no library screen is open; the library's sound 5 instead while a
// screen is open.
void HandleBytesArrived(TsCore& core);
