#include "libs/tslinkT/driver/request_transaction.h"

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/instrument_notices.h"
#include "libs/tslinkT/driver/link_log_lines.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/link_server_state.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/network_connection.h"

#include "protocols/tswire/link_log.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_trace.h"

#include "platform/kernel/spin_wait.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

#include <chrono>
#include <mutex>
#include <unordered_map>

namespace {

constexpr DWORD k_gate_extra_ms = 5500;

// How long a request watches for its reply before it sleeps on the reply event. The link
// server's thread delivers a reply from an instrument in this process within a few
// microseconds; sleeping and being woken would cost more than that on each side.
constexpr std::chrono::microseconds k_reply_spin{20};

// Set while the thread is inside a request (the gate, the exchange, the recovery): a message
// served meanwhile that asks for another request on the same thread is refused. Such a message
// may have been sent by the link server's thread, which then could not deliver the reply.
thread_local bool t_in_request = false;

// Matched replies by requesting thread (see ImRepliesReceived).
std::mutex g_replies_lock;
std::unordered_map<DWORD, uint64_t> g_replies;

void count_reply(DWORD thread_id) {
    std::lock_guard g(g_replies_lock);
    ++g_replies[thread_id];
}

class TransactionChannel final : public ImRequestChannel {
public:
    int32_t ImSendRequest(uint16_t reply_id, LinkMessage& message) override {
        return ::ImSendRequest(reply_id, message);
    }
};

} // namespace

DWORD ImReplyTimeout() {
    return ImRadio() ? 10000 : 2000;
}

int32_t ImSendRequest(uint16_t reply_id, LinkMessage& message) {
    if (!ImServerReady())
        return kImUninitialised;
    if (t_in_request)
        return kImBusy;
    NetworkConnection* connection = ImConnection();
    if (!connection)
        return kImUninitialised;
    t_in_request = true;
    const int32_t gate = connection->AcquireCommandGate(ImReplyTimeout() + k_gate_extra_ms);
    if (gate != kImSuccess) {
        t_in_request = false;
        return gate;
    }
    const int request_id = message.GetMessageId();
    const int32_t result = ImExchange(reply_id, message);
    if (result == kImTimedOut)
        connection->RecoverAfterNoReply(request_id, reply_id);
    ReleaseMutex(ImRequestMutex());
    t_in_request = false;
    return result;
}

int32_t ImExchange(uint16_t reply_id, LinkMessage& message) {
    LinkServerState& s = link_state();
    ILinkServer* server = ImServer();
    if (!server)
        return kImUninitialised;
    HRESULT hr = S_OK;
    // The trace is made before the send: once the lock is released the reply may already be
    // replacing the message's bytes.
    const std::string trace = LinkLogOn() ? ImTraceLine(message, false) : std::string();
    {
        // Sent with the reply lock held: a reply that comes before the call returns waits on
        // the lock and is still matched.
        std::lock_guard g(s.reply_lock);
        s.expected_reply = reply_id;
        s.reply_target = &message;
        s.reply_thread = GetCurrentThreadId();
        ResetEvent(ImReplyEvent());
        s.reply_arrived.store(false, std::memory_order_relaxed);
        hr = server->SendFIMessage(1, 2, message.Length(), message.Bytes(), message.Flag(), 3);
    }
    int32_t result = kImSuccess;
    if (FAILED(hr)) {
        LogLine(std::string("COM Error sending msg: ") + LinkErrorText(hr).Chars());
        result = kImComError;
    } else {
        if (!trace.empty())
            LogLine(trace);
        olza::spin_until([&] { return s.reply_arrived.load(std::memory_order_acquire); }, k_reply_spin);
        for (;;) {
            const DWORD w = LinkWait({ImLinkLostEvent(), ImReplyEvent()}, ImReplyTimeout());
            if (w == WAIT_OBJECT_0) {
                result = kImDisconnected;
                break;
            }
            if (w == WAIT_OBJECT_0 + 1) {
                result = kImSuccess;
                break;
            }
            if (w == WAIT_TIMEOUT && MayExtendWait())
                continue;
            result = w == WAIT_TIMEOUT ? kImTimedOut : kImComError;
            break;
        }
    }
    std::lock_guard g(s.reply_lock);
    s.expected_reply = 0;
    s.reply_target = nullptr;
    return result;
}

void ImOnMessage(const LinkMessage& message) {
    LinkServerState& s = link_state();
    switch (message.GetClass()) {
    case kLinkReply: {
        ImTraceMessage(message, true);
        std::lock_guard g(s.reply_lock);
        if (s.reply_target && s.expected_reply != 0 && message.GetMessageId() == s.expected_reply &&
            message.GetSubKind() == 0) {
            s.reply_target->Assign(message.Bytes(), message.Length());
            count_reply(s.reply_thread);
            SetEvent(ImReplyEvent());
            s.reply_arrived.store(true, std::memory_order_release);
        }
        return;
    }
    case kLinkNotice:
        ImTraceMessage(message, true);
        ImNotice(message);
        return;
    default:
        LogLine("Invalid KLP Message type");
        return;
    }
}

uint64_t ImRepliesReceived(DWORD thread_id) {
    std::lock_guard g(g_replies_lock);
    const auto it = g_replies.find(thread_id);
    return it == g_replies.end() ? 0 : it->second;
}

ImRequestChannel& ImLink() {
    static TransactionChannel channel;
    return channel;
}
