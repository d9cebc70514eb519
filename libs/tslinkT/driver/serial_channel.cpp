/*
 * Carries a serial byte stream to and from the instrument as messages of the link server. Outgoing
 * blocks wait in a queue until the worker sends them, one request at a time; incoming packets are
 * either replies, which complete the waiting request, or data notices, whose bytes are handed on
 * as received blocks. OpenInstrumentSerial must succeed before the worker runs, since the worker
 * returns at once when the interface isn't open. The send lock admits one exchange at a time, the
 * pending lock guards the match between request and reply, and the receive lock guards the bytes
 * not yet read.
 */
#include "libs/tslinkT/driver/serial_channel.h"

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_log_lines.h"

#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "protocols/tswire/link_log.h"

#include "protocols/tswire/link_status.h"

#include "platform/core/handles.h"
#include "platform/files/registry.h"
#include "platform/kernel/sync.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// 80 is the interface registered, initialised and unregistered here; 79 is used only as the first
// argument of the send.
constexpr int k_tunnel_fi = 80;
constexpr int k_port_fi = 79;
// Bounds each wait for a registration, initialisation or unregistration. An opening can thus wait
// twice, 4000 ms in all, before the port request adds its own reply time.
constexpr DWORD k_service_wait_ms = 2000;
constexpr HRESULT k_fail = static_cast<HRESULT>(0x80004005u);

const char* request_name(int id) {
    switch (id) {
    case kSetPort:
        return "F_SET_PORT";
    case kSendPort:
        return "F_SEND_PORT";
    case kDataReceived:
        return "EV_DATA_RECEIVED";
    case kPortStatus:
        return "EV_PORT_STATUS";
    default:
        return "UNKNOWN";
    }
}

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

// The reply event is made in the initialiser list, so it exists before the sink can deliver
// anything to this object.
TsSerialChannel::TsSerialChannel(int port_value)
    : m_port_value(port_value), m_reply(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
    SetSerialSinkTarget(this);
}

TsSerialChannel::~TsSerialChannel() {
    // Detached first, so that no new delivery is directed here during the teardown. The reply
    // event goes last because a request may wait on it until the channel has stopped.
    SetSerialSinkTarget(nullptr);
    Stop();
    CloseHandle(m_reply);
}

// A return of 1 means queued, not sent. With the interface open 65535 bytes are accepted and 65536
// refused, as that length would be written as 0 in 16 bits.
int TsSerialChannel::QueueSend(const uint8_t* data, int length) {
    if (!m_open || !data || length <= 0)
        return 0;
    // "F_SEND_PORT" counts its bytes in 16 bits: a longer block would reach the instrument's
    // port cut short while the caller was told it went out.
    if (m_interface_open && length > 0xFFFF)
        return 0;
    m_send.Push(MakeByteBlock(data, length));
    return 1;
}

void TsSerialChannel::AppendReceived(ByteBlockPtr block) {
    if (!block || block->Count() == 0)
        return;
    std::lock_guard g(m_receive_lock);
    m_receive.Push(std::move(block));
}

int TsSerialChannel::ReceivedCount() const {
    std::lock_guard g(m_receive_lock);
    // The current block counts only with its unread part: 10 bytes with 4 read, and 20 more in the
    // queue, give 26.
    const int current = m_current ? m_current->Count() - m_read_index : 0;
    return current + m_receive.ByteCount();
}

int TsSerialChannel::TakeReceivedByte() {
    std::lock_guard g(m_receive_lock);
    // A used-up block is replaced only at the next read. An empty queue returns 0, which looks
    // like a received zero byte, so ask ReceivedCount first.
    while (!m_current || m_read_index >= m_current->Count()) {
        m_current = m_receive.Pop();
        m_read_index = 0;
        if (!m_current)
            return 0;
    }
    return m_current->data[static_cast<size_t>(m_read_index++)];
}

ByteBlockPtr TsSerialChannel::TakeReceivedBytes(int n) {
    // All or nothing: with fewer than n bytes nothing is taken. ReceivedCount takes the receive
    // lock itself, so it is called before the guard below.
    if (n <= 0 || ReceivedCount() < n)
        return nullptr;
    auto out = std::make_unique<ByteBlock>();
    out->data.reserve(static_cast<size_t>(n));
    std::lock_guard g(m_receive_lock);
    while (out->Count() < n) {
        if (!m_current || m_read_index >= m_current->Count()) {
            m_current = m_receive.Pop();
            m_read_index = 0;
            if (!m_current)
                break; // cannot happen: the count was checked and only this side takes
            continue;
        }
        // Takes what the current block can give. For n = 10 with 4 bytes left and a next block of
        // 20, the passes take 4 and then 6, and the next read starts at index 6.
        const int take = std::min(n - out->Count(), m_current->Count() - m_read_index);
        const auto from = m_current->data.begin() + m_read_index;
        out->data.insert(out->data.end(), from, from + take);
        m_read_index += take;
    }
    return out;
}

DWORD TsSerialChannel::SerialBaudRate() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\TS", 0, KEY_QUERY_VALUE,
                     &key) != ERROR_SUCCESS)
        return 9600;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG r = RegQueryValueEx(key, u"Bps", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A failed query, another type or another size gives the same 9600 as a missing key.
    return r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : 9600;
}

// Three steps in a fixed order: register, initialise, set the port. Once the registration is
// confirmed, a failure in a later step unregisters the interface again before 0 is returned.
int TsSerialChannel::OpenInstrumentSerial() {
    LockScope scope(false);
    scope.Release(); // registrations answer on the server's thread
    const LONG serial = ControllerSerial();
    ILinkServer* server = ImServer();
    LinkCallback* callback = ImApplicationCallback();
    if (!server || !callback)
        return 0;
    // Reset before the call, because the answer comes on another thread and may be there before
    // the call returns; a later reset would wipe it out and the wait would run out.
    ResetEvent(callback->Event(k_tunnel_fi, LinkCallback::Registered));
    HRESULT hr = server->RegisterFI(IID_ILinkMessageSink, SerialSink(), k_tunnel_fi, serial);
    if (FAILED(hr)) {
        LogLineNumber("KLP RS232 Port: Failed to register FI_RS232_DRV. Error code:", hr);
        return 0;
    }
    if (LinkWait({callback->Event(k_tunnel_fi, LinkCallback::Registered)}, k_service_wait_ms) !=
        WAIT_OBJECT_0) {
        LogLine("KLP RS232 Port: Timed out when registering FI_RS232_DRV.");
        return 0;
    }
    ResetEvent(callback->Event(k_tunnel_fi, LinkCallback::Initialised));
    hr = server->SetFIInitialised(k_tunnel_fi, serial);
    if (FAILED(hr)) {
        LogLineNumber("KLP RS232 Port: Failed to initialise FI_RS232_DRV. Error code:", hr);
        server->UnregisterFI(k_tunnel_fi, serial);
        return 0;
    }
    if (LinkWait({callback->Event(k_tunnel_fi, LinkCallback::Initialised)}, k_service_wait_ms) !=
        WAIT_OBJECT_0) {
        LogLine("KLP RS232 Port: Timed out when initialising FI_RS232_DRV.");
        server->UnregisterFI(k_tunnel_fi, serial);
        return 0;
    }
    // 3 is the parity code that OnControlText also uses for anything but "E" and "O".
    const int32_t result = SetPort(SerialBaudRate(), 3);
    // Compared unsigned, so that codes with the top bit set, such as 0x80004005 when there is no
    // server, count as failures and not as small negative numbers.
    if (static_cast<uint32_t>(result) < 0x10000000u) {
        // Set before m_open: QueueSend tests m_open first and then picks the length limit by this
        // flag.
        m_interface_open = true;
        m_open = true;
        return 1;
    }
    LogLineNumber("KLP RS232 Port: Failed to setupPort FI_RS232_DRV. Error code:", result);
    server->UnregisterFI(k_tunnel_fi, serial);
    return 0;
}

void TsSerialChannel::CloseInstrumentSerial() {
    LockScope scope(false);
    scope.Release();
    // Both flags fall before the unregistration, and even without a server, so QueueSend refuses
    // new blocks from here on.
    m_interface_open = false;
    m_open = false;
    ILinkServer* server = ImServer();
    LinkCallback* callback = ImApplicationCallback();
    if (!server || !callback)
        return;
    const LONG serial = ControllerSerial();
    ResetEvent(callback->Event(k_tunnel_fi, LinkCallback::Unregistered));
    const HRESULT hr = server->UnregisterFI(k_tunnel_fi, serial);
    if (FAILED(hr)) {
        LogLineNumber("KLP RS232 Port: Failed to unregister FI_RS232_DRV. Error code:", hr);
        return;
    }
    if (LinkWait({callback->Event(k_tunnel_fi, LinkCallback::Unregistered)}, k_service_wait_ms) !=
        WAIT_OBJECT_0)
        LogLine("KLP RS232 Port: Timed out unregistering FI_RS232_DRV.");
}

// Blocks the caller until the reply or the timeout. The payload is six bytes: four of baud rate,
// one of parity and a zero.
int32_t TsSerialChannel::SetPort(uint32_t baud, uint8_t parity) {
    LinkMessage m;
    m.SetClass(kLinkRequest);
    m.SetSubKind(0);
    m.SetMessageId(kSetPort);
    m.AppendU32(baud);
    m.AppendU8(parity);
    m.AppendU8(0);
    return request(m);
}

// The message serves both ways: on success its request bytes have been replaced by the reply. The
// result only tells whether a reply came; request() judges the status inside it.
int32_t TsSerialChannel::exchange(LinkMessage& message) {
    ILinkServer* server = ImServer();
    if (!server)
        return k_fail;
    // Held until the reply is in or the wait is over, because there is only one pending slot and
    // one reply event.
    std::lock_guard send(m_send_lock);
    HRESULT hr = S_OK;
    {
        // Held across the send, so a reply that arrives before the call returns waits in
        // OnTunnelData and is matched afterwards. The event is reset before the send for the same
        // reason.
        std::lock_guard g(m_pending_lock);
        m_pending_id = static_cast<uint16_t>(message.GetMessageId());
        m_pending_target = &message;
        ResetEvent(m_reply);
        hr = server->SendFIMessage(k_port_fi, k_tunnel_fi, message.Length(), message.Bytes(), message.Flag(),
                                   3);
    }
    int32_t result = kImSuccess;
    if (FAILED(hr)) {
        LogLine(std::string("COM Error sending msg: ") + LinkErrorText(hr).Chars());
        // Waits without the pending lock, which OnTunnelData needs to deliver the reply.
        result = kImComError;
    } else if (LinkWait({m_reply}, ImRadio() ? 10000 : 2000) != WAIT_OBJECT_0) {
        result = kImTimedOut;
    }
    // The slot is emptied under the lock, so a late reply finds no target and can't write into a
    // message its caller has already given up.
    std::lock_guard g(m_pending_lock);
    m_pending_id = 0;
    m_pending_target = nullptr;
    return result;
}

int32_t TsSerialChannel::request(LinkMessage& message) {
    const int id = message.GetMessageId();
    int32_t result = exchange(message);
    if (result == kImSuccess) {
        // A reply without its status byte is as broken as no reply.
        result = message.Length() >= 3 ? StatusToResult(message.Bytes()[2]) : kImBadReply;
    }
    if (ImIsError(result) && LinkLogOn()) {
        LogLine("KLP FI_RS232 Command Failure:");
        LogLine(std::string(" Command : ") + request_name(id) + " " + std::to_string(id));
        LogLine(std::string("  Result  : ") + ImStatusText(result).Chars() + " " + std::to_string(result));
    }
    return result;
}

void TsSerialChannel::OnTunnelData(const uint8_t* bytes, size_t count) {
    if (!bytes || count < 2)
        return;
    LinkMessage m;
    m.Assign(bytes, static_cast<int>(count));
    switch (m.GetClass()) {
    case kLinkReply: {
        std::lock_guard g(m_pending_lock);
        // Only a reply with the awaited id and sub kind 0 is taken; others, such as one that comes
        // after the timeout, are dropped without a log line.
        if (m_pending_target && m.GetMessageId() == m_pending_id && m.GetSubKind() == 0) {
            // Copied before the event is set, since the woken thread reads the message at once.
            m_pending_target->Assign(m.Bytes(), m.Length());
            SetEvent(m_reply);
        }
        return;
    }
    case kLinkNotice: {
        if (m.GetMessageId() != kDataReceived)
            return;
        // Two header bytes and four of count. This test must precede the subtraction below, which
        // is unsigned and would wrap for a shorter packet.
        if (count < 6) {
            LogLine("Error: Received a packet from FI_RS232 without its count.");
            return;
        }
        const uint32_t n = LinkU32(bytes + 2);
        if (n == 0) {
            LogLine("Error: Received 0-length packet from FI_RS232.");
            return;
        }
        // The count must match the bytes that follow; a packet that claims more is refused
        // rather than read beyond its end.
        if (n > count - 6) {
            LogLine("Error: Received a packet from FI_RS232 shorter than its count.");
            return;
        }
        // A packet of 10 bytes has room for 4 data bytes: a count of 4 passes, 5 was refused
        // above, and with 3 the last byte is ignored.
        OnReceivedBlock(MakeByteBlock(bytes + 6, static_cast<int>(n)));
        return;
    }
    default:
        LogLine("Invalid KLP Message type in Data Streaming FI packet");
        return;
    }
}

void TsSerialChannel::RunInstrumentSerialWorker() {
    RegisterCurrentThread();
    if (!m_interface_open) {
        LogLine("Port not open in KLPQMXSerial threadMain()");
        return;
    }
    while (!StopRequested()) {
        // Any result but 3 leads back to the stop test; the short wait keeps an idle worker from
        // missing a stop for long.
        if (WaitChannel(0.02) != 3)
            continue;
        ByteBlockPtr block = TakeSend();
        if (!block)
            continue;
        LinkMessage m;
        m.SetClass(kLinkRequest);
        m.SetSubKind(0);
        m.SetMessageId(kSendPort);
        // The cast loses nothing for blocks queued while the interface is open, as QueueSend has
        // held them to 0xFFFF bytes.
        m.AppendU16(static_cast<uint16_t>(block->Count()));
        m.AppendBytes(block->data.data(), block->Count());
        // The result isn't used: a failed block is not queued again, and request() logs the
        // failure when the link log is on.
        request(m);
    }
    // With the worker gone nothing would empty the queue, so QueueSend must refuse from now on.
    m_open = false;
}

// Turns a settings text into a port request: "Settings,9600,E" gives baud 9600 and parity 2. Other
// texts have no effect here.
void TsSerialChannel::OnControlText(const char* text) {
    if (!text)
        return;
    if (std::strcmp(text, "SetBreak") == 0 || std::strcmp(text, "ClearBreak") == 0 ||
        std::strcmp(text, "SetDTR") == 0 || std::strcmp(text, "ClearDTR") == 0 ||
        starts_with(text, "WaitHalfSecond"))
        return; // nothing to do on the tunnel
    // At least 9 characters are needed, so that the text + 9 below points at the terminator at the
    // furthest.
    if (!starts_with(text, "Settings") || std::strlen(text) < 9)
        return;
    const std::string rest = text + 9; // "Settings" and one separator
    const size_t comma = rest.find(',');
    // Without a comma the whole rest is taken as the baud rate, and the parity word stays empty,
    // which selects 3.
    const uint32_t baud = static_cast<uint32_t>(std::strtoul(rest.substr(0, comma).c_str(), nullptr, 10));
    std::string parity_word;
    if (comma != std::string::npos) {
        const size_t next = rest.find(',', comma + 1);
        parity_word =
            rest.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    }
    // The word must be exactly "E" or "O"; a lower-case letter or a space beside it also gives 3.
    const uint8_t parity = parity_word == "E" ? 2 : parity_word == "O" ? 1 : 3;
    SetPort(baud, parity);
}
