/*
 * Carries bytes between programs and a serial line, which is either the instrument's tunnel or a
 * COM handle owned here. SetUp closes the old port, empties both queues, opens the requested kind
 * and starts the worker. Send only queues; the worker writes the blocks out and collects what
 * comes in. On arrival the worker blocks in SendMessage while the window thread lets the program
 * call Recv, then drops the bytes left over.
 */
#include "libs/tslinkT/core/pass_port.h"

#include "libs/tslinkT/core/core_host.h"
#include "libs/tslinkT/core/library_module.h"
#include "libs/tslinkT/core/pass_kind.h"
#include "libs/tslinkT/core/serial_port.h"
#include "libs/tslinkT/core/ts_core.h"

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/thread_registry.h"

#include "platform/serial/comm.h"
#include "platform/user/user.h"

namespace {

std::atomic<TsPassPort*> g_current{nullptr};

constexpr DWORD k_receive_queue = 4096;
constexpr DWORD k_send_queue = 1024;
constexpr int k_read_chunk = 128;

} // namespace

TsPassPort::TsPassPort() : TsSerialChannel(0) {
    g_current = this;
}

TsPassPort::~TsPassPort() {
    // The worker runs this object's body: it ends before anything of it goes.
    StopWorker();
    Close();
    TsPassPort* self = this;
    // Clears the pointer only if it still names this object; a port made later stays current.
    g_current.compare_exchange_strong(self, nullptr);
}

TsPassPort* TsPassPort::Current() {
    return g_current;
}

std::unique_ptr<TsSerialChannel> TsPassPort::Make() {
    return std::make_unique<TsPassPort>();
}

void TsPassPort::Close() {
    if (InstrumentSerialOpen()) {
        // The kind goes to 0 first, so that Send and Recv refuse from here on. The worker is
        // stopped before the port is closed because its loop still uses it.
        SetOpenPassKind(0);
        StopWorker();
        CloseInstrumentSerial();
    }
    if (m_com != INVALID_HANDLE_VALUE) {
        SetOpenPassKind(0);
        StopWorker();
        SerialClose(m_com);
        m_com = INVALID_HANDLE_VALUE;
    }
    MarkRunning(false);
}

void TsPassPort::SetUp() {
    Close();
    // What was queued or received for the port closed is dropped before the new one starts, not
    // by the new worker: bytes queued right after the open must not be lost to it.
    discard_all();
    const int kind = TakeRequestedPassKind();
    if (kind == 1) {
        if (OpenInstrumentSerial()) {
            SetOpenPassKind(1);
            StartWorker();
        }
    } else if (kind == 2 || kind == 3) {
        HANDLE port = SerialOpen(kind == 2 ? u"COM1:" : u"COM2:", k_receive_queue, k_send_queue);
        if (port == INVALID_HANDLE_VALUE)
            return;
        if (!SerialConfigure(port, SerialBaudRate(), 8, NOPARITY, ONESTOPBIT)) {
            SerialClose(port);
            return;
        }
        // The handle is stored before the worker starts, since ThreadBody chooses its loop by it.
        // The kind is set before that too: otherwise Recv could refuse the first bytes and
        // OnDataArrived would drop them.
        m_com = port;
        MarkRunning(true);
        SetOpenPassKind(kind);
        StartWorker();
    }
}

int TsPassPort::Send(const char* data, int length) {
    if (OpenPassKind() == 0)
        return -1;
    return QueueSend(reinterpret_cast<const uint8_t*>(data), length) ? 0 : -1;
}

// Key bytes are swallowed on the way to the next data byte, and the last one wins: 07 08 41 leaves
// the measure key pending and returns 41. A key byte with nothing after it gives -1, yet the key
// stays pending for OnDataArrived.
int TsPassPort::Recv(char* out) {
    if (OpenPassKind() == 0)
        return -1;
    while (ReceivedCount() > 0) {
        const int b = TakeReceivedByte();
        if (b == 0x07) {
            m_pending_key = kRecordKey;
        } else if (b == 0x08) {
            m_pending_key = kMeasureKey;
        } else {
            if (out)
                *out = static_cast<char>(b);
            return 0;
        }
    }
    return -1;
}

void TsPassPort::discard_all() {
    while (TakeSend()) {
    }
    TakeReceivedBytes(ReceivedCount());
}

void TsPassPort::ThreadBody() {
    if (m_com == INVALID_HANDLE_VALUE) {
        RunInstrumentSerialWorker();
        return;
    }
    run_com_worker();
}

void TsPassPort::run_com_worker() {
    RegisterCurrentThread();
    while (!StopRequested()) {
        // While the wait keeps returning 3, blocks are written and the port is not read; input
        // waits in the driver's receive queue.
        if (WaitChannel(0.02) == 3) {
            if (ByteBlockPtr block = TakeSend())
                SerialWrite(m_com, block->data.data(), block->Count());
            continue;
        }
        uint8_t bytes[k_read_chunk];
        // A longer burst is delivered in rounds, each with its own message: 300 queued bytes can
        // come as 128, 128 and 44.
        const int n = SerialRead(m_com, bytes, k_read_chunk);
        if (n > 0) {
            AppendReceived(MakeByteBlock(bytes, n));
            OnDataArrived();
        }
    }
    MarkRunning(false);
}

void TsPassPort::OnReceivedBlock(ByteBlockPtr block) {
    AppendReceived(std::move(block));
    if (ReceivedCount() > 0)
        OnDataArrived();
}

void TsPassPort::OnDataArrived() {
    TsCore* core = TsCore::Current();
    if (core && core->Window()) {
        // Cleared before the message, so that a key from an earlier arrival is not pressed again.
        // SendMessage returns after the handler has run, so the key read next is the one Recv
        // left.
        m_pending_key = 0;
        SendMessage(core->Window(), WM_INSTREPORT, kReportBytesArrived, 0);
        if (const int key = m_pending_key)
            SendMessage(core->Window(), WM_INSTREPORT, kReportPressKey, key);
    }
    TakeReceivedBytes(ReceivedCount());
}

void HandleBytesArrived(TsCore& core) {
    TsCoreHost* host = core.Host();
    // Returning without an event means that the program is not told, and the worker then discards
    // the bytes.
    if (core.Measure().link_kind == 0 || !host)
        return;
    if (host->LibraryScreenOpen())
        PlayLibrarySound(888 + 5);
    else
        host->SendEvent(60, 0);
}
