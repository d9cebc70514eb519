#pragma once
// TsSerialChannel: the serial tunnel under the pass-through port. Programs that talk to an
// external device through the instrument's own serial connector queue bytes here; the worker
// sends each queued block to the instrument's serial-port interface (79) as one "F_SEND_PORT"
// request from the library's tunnel interface (80), and bytes from the device arrive as
// "EV_DATA_RECEIVED" notifications that are queued for reading. The pass-through port derives
// from it, replaces the worker body and the received-data entry, and adds its data-arrived
// notice.
//
// Threads: the worker (requests on interface 79, one at a time under the send lock), the link
// server's callback thread (OnTunnelData) and the window's thread (QueueSend, the reads).

#include "libs/tslinkT/driver/byte_queue.h"
#include "libs/tslinkT/driver/link_callback.h"

#include "protocols/tswire/link_message.h"

#include <atomic>
#include <cstdint>
#include <mutex>

inline constexpr int kSetPort = 102;     // "F_SET_PORT"
inline constexpr int kSendPort = 103;    // "F_SEND_PORT"
inline constexpr int kDataReceived = 20; // "EV_DATA_RECEIVED"
inline constexpr int kPortStatus = 21;   // "EV_PORT_STATUS"

class TsSerialChannel : public WorkerThread, private LinkDataTarget {
public:
    // The module's instance gets 0. Becomes the serial-port sink's target.
    explicit TsSerialChannel(int port_value);
    ~TsSerialChannel() override;

    // The worker: StartWorker clears the stop flag, resets the events and starts it;
    // StopWorker stops it and waits without limit.
    void StartWorker() { Start(); }
    void StopWorker() { Stop(); }
    // Up to the seconds (the port uses 0.02) for the channel's events: 3 when a send block was
    // queued, 1 stop, 2 a control text, 0 time-out.
    int WaitChannel(double seconds) { return WaitFor(seconds, {m_send.NotEmptyEvent()}); }

    // While the channel is open: copies the bytes into a new block for the worker and returns
    // 1; otherwise 0 and nothing is queued (also for more than 65535 bytes on the tunnel).
    int QueueSend(const uint8_t* data, int length);
    // The oldest send block (ownership passes), or null.
    ByteBlockPtr TakeSend() { return m_send.Pop(); }

    // Receive side: blocks are appended under the channel's own lock.
    void AppendReceived(ByteBlockPtr block);
    int ReceivedCount() const;
    // The next byte, 0 when nothing is buffered (callers check ReceivedCount first).
    int TakeReceivedByte();
    // Exactly n bytes, or null when n is not positive or fewer are buffered (nothing taken).
    ByteBlockPtr TakeReceivedBytes(int n);

    // Registers and initialises interface 80 and sets the port's line; nonzero when the tunnel
    // is ready. The link lock is given up meanwhile.
    int OpenInstrumentSerial();
    virtual void CloseInstrumentSerial();
    virtual int InstrumentSerialOpen() const { return m_interface_open ? 1 : 0; }
    virtual int ChannelKind() const { return 4; }

    // The worker body of the link kind: sends queued blocks until the stop flag is set.
    void RunInstrumentSerialWorker();
    // From the serial-port sink: every message of interface 79.
    void OnTunnelData(const uint8_t* bytes, size_t count);
    bool IsOpen() const { return m_open; }
    int PortValue() const { return m_port_value; }

    // The rate of the setting "Bps" (HKEY_LOCAL_MACHINE "Software\Morvane\olza\Data\System\TS"),
    // 9600 when it cannot be read.
    static DWORD SerialBaudRate();

    // "F_SET_PORT" with the rate and parity (1 odd, 2 even, 3 none).
    virtual int32_t SetPort(uint32_t baud, uint8_t parity);

    // The names of the tunnel's own description.
    int OpenTunnel() { return OpenInstrumentSerial(); }
    void CloseTunnel() { CloseInstrumentSerial(); }
    int IsTunnelOpen() const { return InstrumentSerialOpen(); }
    int Available() const { return ReceivedCount(); }
    int ReadByte() { return TakeReceivedByte(); }
    ByteBlockPtr ReadBytes(int count) { return TakeReceivedBytes(count); }
    int QueueToSend(const uint8_t* bytes, int count) { return QueueSend(bytes, count); }

    // "SetBreak", "ClearBreak", "SetDTR", "ClearDTR", "WaitHalfSecond...": nothing on the
    // tunnel; "Settings" and one separator, then "RATE,PARITY,...": "F_SET_PORT" with the rate
    // and parity E 2, O 1, anything else 3.
    void OnControlText(const char* text) override;

protected:
    // The running flag of a channel that a derived class opens on another transport: QueueSend
    // accepts blocks only while it is set.
    void MarkRunning(bool on) { m_open = on; }
    void ThreadBody() override { RunInstrumentSerialWorker(); }
    // The received-data entry: one block of bytes from the device.
    virtual void OnReceivedBlock(ByteBlockPtr block) { AppendReceived(std::move(block)); }

private:
    void OnLinkData(const uint8_t* bytes, size_t length) override { OnTunnelData(bytes, length); }
    // One request on interface 79; on success the message holds the reply.
    int32_t exchange(LinkMessage& message);
    // exchange, then the reply's status; failures are logged with the request's name.
    int32_t request(LinkMessage& message);

    const int m_port_value;
    std::atomic<bool> m_interface_open{false};
    std::atomic<bool> m_open{false};

    mutable std::mutex m_receive_lock; // the current block and the receive queue
    ByteBlockPtr m_current;
    int m_read_index = 0;
    ByteQueue m_receive;
    ByteQueue m_send;

    std::mutex m_send_lock; // one request exchange at a time
    std::mutex m_pending_lock;
    uint16_t m_pending_id = 0;
    LinkMessage* m_pending_target = nullptr;
    HANDLE m_reply = nullptr;
};

using KLPQMXSerial = TsSerialChannel;

// The module's pass-through port object (null outside module start and end).
TsSerialChannel* PassThroughPort();
