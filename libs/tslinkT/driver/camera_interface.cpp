/*
 * Carries camera requests over the link server and routes what comes back. A builder method fills
 * a message, command or Query passes it to Exchange, and Exchange sends it and blocks until
 * OnData, on the callback thread, hands the matching reply to OnReply, which overwrites that same
 * message with the reply's bytes. m_reply_lock guards this hand-over, while m_send_lock lets one
 * request at a time be outstanding. The first failure stays in m_sticky and stops later commands
 * and queries, but not messages that go out through Send.
 */
#include "libs/tslinkT/driver/camera_interface.h"

#include "libs/tslinkT/driver/camera_model.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_log_lines.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "libs/tslinkT/driver/thread_registry.h"

#include "protocols/tswire/link_log.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_trace.h"

#include "platform/core/handles.h"
#include "platform/kernel/sync.h"

#include <string>

namespace {

constexpr int k_query = 99;
constexpr int k_ack = 103;
// Two header bytes, the status, one byte and two 16-bit words: 2 + 1 + 1 + 4 = 8.
constexpr int k_query_data = 8; // after the message header, the status, a byte and two words
constexpr DWORD k_extra_wait_ms = 3000;
constexpr DWORD k_unregister_wait_ms = 2000;

} // namespace

// The event is manual-reset, so it stays signalled until Exchange resets it ahead of the next
// send.
CameraInterface::CameraInterface(CameraImageReceiver& receiver)
    : m_receiver(receiver), m_reply(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
    SetCameraSinkTarget(this);
}

// The sink lets go of this object before the event handle that OnReply signals is closed.
CameraInterface::~CameraInterface() {
    SetCameraSinkTarget(nullptr);
    CloseHandle(m_reply);
}

LinkMessage CameraInterface::request(int id) {
    LinkMessage m;
    m.SetClass(kLinkRequest);
    m.SetSubKind(0);
    m.SetMessageId(id);
    return m;
}

void CameraInterface::Close() {
    if (!m_registered)
        return;
    ILinkServer* server = ImServer();
    LinkCallback* callback = ImApplicationCallback();
    if (!server || !callback)
        return;
    // Cleared before the attempt, so a second Close does nothing even when the unregistering
    // failed or timed out.
    m_registered = false;
    LockScope scope(false);
    scope.Release();
    // Reset before the call: a signal left from earlier would end the wait at once, and a reset
    // after the call could wipe out the real confirmation.
    ResetEvent(callback->Event(kCameraDriverFi, LinkCallback::Unregistered));
    const HRESULT hr = server->UnregisterFI(kCameraDriverFi, ControllerSerial());
    if (FAILED(hr)) {
        LogLineNumber("KLP CAMERA: Failed to unregister FI_CAMERA_DRV. Error code:", hr);
        return;
    }
    if (LinkWait({callback->Event(kCameraDriverFi, LinkCallback::Unregistered)}, k_unregister_wait_ms) !=
        WAIT_OBJECT_0)
        LogLine("KLP CAMERA: Timed out unregistering FI_CAMERA_DRV.");
}

void CameraInterface::OnData(const uint8_t* bytes, size_t length) {
    // Anything shorter than the two header bytes is dropped without a log line.
    if (!bytes || length < 2)
        return;
    LinkMessage m;
    m.Assign(bytes, static_cast<int>(length));
    switch (m.GetClass()) {
    case kLinkReply:
        ImTraceMessage(m, true);
        OnReply(m);
        return;
    case kLinkNotice:
        ImTraceMessage(m, true);
        OnNotice(m);
        return;
    default:
        LogLine("Invalid KLP Message type in Data Streaming FI packet");
        return;
    }
}

// Takes a reply only while a request is waiting, and only with that request's id and sub-kind 0;
// other replies are dropped silently.
void CameraInterface::OnReply(const LinkMessage& message) {
    std::lock_guard g(m_reply_lock);
    if (m_target && message.GetMessageId() == m_expected && message.GetSubKind() == 0) {
        m_target->Assign(message.Bytes(), message.Length());
        SetEvent(m_reply);
    }
}

// The receiver gets the whole message, header included, on the thread that called OnData. Ids
// other than 101 and 102 are ignored.
void CameraInterface::OnNotice(const LinkMessage& message) {
    const size_t length = static_cast<size_t>(message.Length());
    switch (message.GetMessageId()) {
    case 101:
        m_receiver.OnImageChunk(message.Bytes(), length);
        return;
    case 102:
        m_receiver.OnImageBlock(message.Bytes(), length);
        return;
    default:
        return;
    }
}

int32_t CameraInterface::Exchange(LinkMessage& message) {
    ILinkServer* server = ImServer();
    if (!server)
        return E_FAIL;
    std::lock_guard send(m_send_lock);
    HRESULT hr = S_OK;
    // Made before the send: the reply may replace the message's bytes as soon as it is out.
    const std::string trace = LinkLogOn() ? ImTraceLine(message, false) : std::string();
    {
        // Held across the send, so a quick reply has to wait in OnReply until the server call has
        // returned and cannot replace the bytes while they are being read.
        std::lock_guard g(m_reply_lock);
        m_expected = message.GetMessageId();
        m_target = &message;
        ResetEvent(m_reply);
        hr = server->SendFIMessage(kCameraFi, kCameraDriverFi, message.Length(), message.Bytes(),
                                   message.Flag(), 3);
    }
    int32_t result = kImSuccess;
    if (FAILED(hr)) {
        LogLine(std::string("COM Error sending msg: ") + LinkErrorText(hr).Chars());
        result = kImComError;
    } else {
        if (!trace.empty())
            LogLine(trace);
        if (LinkWait({m_reply}, ImReplyTimeout() + k_extra_wait_ms) != WAIT_OBJECT_0)
            result = kImTimedOut;
    }
    // After a timeout the caller's message may soon be gone. Clearing the target under the lock
    // keeps a late reply from being written into it.
    std::lock_guard g(m_reply_lock);
    m_expected = 0;
    m_target = nullptr;
    return result;
}

int32_t CameraInterface::Send(const LinkMessage& message) {
    ILinkServer* server = ImServer();
    if (!server)
        return E_FAIL;
    std::lock_guard send(m_send_lock);
    const HRESULT hr = server->SendFIMessage(kCameraFi, kCameraDriverFi, message.Length(), message.Bytes(),
                                             message.Flag(), 3);
    if (FAILED(hr)) {
        LogLine(std::string("COM Error sending msg: ") + LinkErrorText(hr).Chars());
        return kImComError;
    }
    ImTraceMessage(message, false);
    return kImSuccess;
}

// After a successful Exchange the message holds the reply, so byte 2 is the camera's status; a
// reply under 3 bytes has none and counts as kImBadReply. Link errors and refusals by the camera
// both end up in m_sticky.
bool CameraInterface::command(LinkMessage& message) {
    if (m_sticky != 0)
        return false;
    int32_t result = Exchange(message);
    if (result == kImSuccess)
        result = message.Length() >= 3 ? StatusToResult(message.Bytes()[2]) : kImBadReply;
    m_sticky = result;
    return result == kImSuccess;
}

// kind goes into the message before level, the reverse of the parameter order. Position and size
// are cut to 16 bits, the other values to 8.
bool CameraInterface::RequestImage(int level, int kind, int x, int y, int width, int height, int quality,
                                   int last) {
    LinkMessage m = request(101);
    m.AppendU8(1);
    m.AppendU8(static_cast<uint8_t>(kind));
    m.AppendU8(static_cast<uint8_t>(level));
    for (int v : {x, y, width, height})
        m.AppendU16(static_cast<uint16_t>(v));
    m.AppendU8(2);
    m.AppendU8(static_cast<uint8_t>(quality));
    m.AppendU8(static_cast<uint8_t>(last));
    return command(m);
}

// b travels last, behind the four words, as a single byte: -100 goes out as 156.
bool CameraInterface::SetArea(int a, int b, int c, int d, int e, int f) {
    LinkMessage m = request(107);
    m.AppendU8(1);
    m.AppendU8(static_cast<uint8_t>(a));
    for (int v : {c, d, e, f})
        m.AppendU16(static_cast<uint16_t>(v));
    m.AppendU8(static_cast<uint8_t>(b));
    return command(m);
}

bool CameraInterface::SetLevel108(int n) {
    LinkMessage m = request(108);
    m.AppendU8(1);
    m.AppendU8(static_cast<uint8_t>(n));
    return command(m);
}

bool CameraInterface::SetLevel120(int n) {
    LinkMessage m = request(120);
    m.AppendU8(1);
    m.AppendU8(static_cast<uint8_t>(n));
    return command(m);
}

bool CameraInterface::SetMode105(int n) {
    LinkMessage m = request(105);
    for (int v : {1, 1, 1, n, 1, 0})
        m.AppendU8(static_cast<uint8_t>(v));
    return command(m);
}

bool CameraInterface::SetOption116(int n) {
    LinkMessage m = request(116);
    m.AppendU8(static_cast<uint8_t>(n));
    return command(m);
}

bool CameraInterface::SetStreamRate121(int rate, int period) {
    LinkMessage m = request(121);
    m.AppendU8(1);
    m.AppendU8(static_cast<uint8_t>(rate));
    m.AppendU16(2000);
    m.AppendU16(static_cast<uint16_t>(period));
    return command(m);
}

// The version is looked at only when b is 1, and that may itself send query 99. If the query
// fails, the version counts as 0 and the 115 path is taken, where command sends nothing because
// the sticky result is now set. On the 121 path a and d are not used.
bool CameraInterface::SetStreamRate115(int a, int b, int rate, int d, int period) {
    if (b == 1 && VersionAbove142())
        return SetStreamRate121(rate, period);
    LinkMessage m = request(115);
    m.AppendU8(static_cast<uint8_t>(a));
    m.AppendU8(static_cast<uint8_t>(b));
    m.AppendU8(static_cast<uint8_t>(rate));
    m.AppendU16(static_cast<uint16_t>(d));
    m.AppendU16(static_cast<uint16_t>(period));
    return command(m);
}

bool CameraInterface::AckBlock(int n) {
    LinkMessage m;
    m.SetClass(kLinkNotice);
    m.SetSubKind(0);
    m.SetMessageId(k_ack);
    m.AppendU16(static_cast<uint16_t>(n));
    return Send(m) == kImSuccess;
}

// Builds the same message as SetOption116(1), but through Send it goes out even with a sticky
// error pending and leaves that error as it was.
void CameraInterface::SendStop() {
    LinkMessage m = request(116);
    m.AppendU8(1);
    Send(m);
}

// A reply with a good status is still refused when it is too short: a count of 4 needs 8 + 4 = 12
// bytes. out is written only on full success and may be null.
bool CameraInterface::Query(int selector, uint8_t* out, int count) {
    if (m_sticky != 0)
        return false;
    LinkMessage m = request(k_query);
    m.AppendU16(static_cast<uint16_t>(selector));
    int32_t result = Exchange(m);
    if (result == kImSuccess)
        result = m.Length() >= 3 ? StatusToResult(m.Bytes()[2]) : kImBadReply;
    // The data follows the status, a byte and two words: the reply must hold all of it.
    if (result == kImSuccess && m.Length() < k_query_data + count)
        result = kImInvalidParameter;
    m_sticky = result;
    if (result != kImSuccess)
        return false;
    if (out && count > 0)
        std::copy(m.Bytes() + k_query_data, m.Bytes() + k_query_data + count, out);
    return true;
}

// Bytes 42 and 1 give 42 + 100 * 1 = 142. A failed query leaves m_version at 0, so a later call
// asks again once the sticky result has been cleared.
int CameraInterface::FirmwareVersion() {
    if (m_version == 0) {
        uint8_t bytes[4] = {};
        if (Query(99, bytes, 4))
            m_version = bytes[0] + 100 * bytes[1];
    }
    return m_version;
}

// A return of 0 covers two cases. With firmware up to 114, or a version that could not be read, a
// record built from the zeroed block goes to the shared calibration. When the calibration query
// itself fails, the shared record is left alone.
int CameraInterface::ReadCalibration() {
    LockScope scope(false);
    scope.Release();
    uint8_t block[kCalibrationBlockBytes] = {};
    CameraCalibration record;
    if (VersionAbove114()) {
        if (!Query(100, block, kCalibrationBlockBytes))
            return 0;
        BuildCalibration(record, block);
        UpdateSharedCalibration(record);
        return 1;
    }
    BuildCalibration(record, block);
    UpdateSharedCalibration(record);
    return 0;
}
