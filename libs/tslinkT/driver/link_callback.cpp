/*
 * Receives the link server's calls and passes them on without calling the server back. Link events
 * arrive in OnLinkEvent, which looks for interface tags in the parameter text, stores texts and
 * raises signals on the current NetworkConnection, and sets the events that waiters obtain through
 * Event. Data messages arrive in the sinks: the message sink feeds ImOnMessage, while the camera
 * and serial sinks call whichever target is set. Both the connection and the targets can be
 * replaced while calls arrive, so each change is synchronised with the calls under way.
 */
#include "libs/tslinkT/driver/link_callback.h"

#include "libs/tslinkT/driver/link_log_lines.h"

#include "libs/tslinkT/driver/link_server_state.h"
#include "libs/tslinkT/driver/network_connection.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "protocols/tswire/link_log.h"

#include "platform/com/bstr.h"
#include "platform/core/handles.h"
#include "platform/core/utf.h"
#include "platform/kernel/sync.h"
#include "platform/user/queue.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr int k_fis[4] = {242, 78, 80, 201};

// The length comes from the BSTR itself, so embedded null characters are kept; a null BSTR becomes
// an empty string.
std::u16string wide(BSTR p) {
    return p ? std::u16string(p, SysStringLen(p)) : std::u16string();
}

// The closing and opening tags are part of the search, so looking for 2 finds <FI>2</FI> but not
// <FI>242</FI> or <FI>200</FI>.
bool contains(const std::u16string& p, int fi) {
    return p.find(u"<FI>" + olza::from_utf8(std::to_string(fi)) + u"</FI>") != std::u16string::npos;
}

std::string narrow(const std::u16string& p) {
    return olza::to_utf8(p);
}

void log_with(const char* text, const std::u16string& p) {
    if (LinkLogOn())
        LogLine(text + narrow(p));
}

// The sinks live as long as the process, so they count no references.
class StaticSink : public ILinkMessageSink {
public:
    // No reference is added for the returned pointer, since AddRef and Release do nothing here.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ILinkMessageSink) {
            *ppv = static_cast<ILinkMessageSink*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// A sink whose target may change while the server calls it. The target is called without the
// lock held: it may send to a window thread, and that thread may be the one changing the target.
class TargetSink final : public StaticSink {
public:
    explicit TargetSink(LONG accepts) : m_accepts(accepts) {}
    // The call is counted in the same locked section that reads the target. set_target therefore
    // either sees the count and waits, or has already replaced the pointer before it is read here.
    // Messages from another source, empty ones and those without a target are answered with S_OK
    // and dropped.
    HRESULT STDMETHODCALLTYPE OnFIMessage(LONG length, const BYTE* bytes, LONG source) override {
        if (source != m_accepts || length <= 0 || !bytes)
            return S_OK;
        LinkDataTarget* target = nullptr;
        {
            std::lock_guard g(m_lock);
            target = m_target;
            if (!target)
                return S_OK;
            ++m_calls;
        }
        // The previous value is put back after the call, so a nested call through another sink
        // leaves the outer sink's mark intact on this thread.
        const TargetSink* const outer = t_inside;
        t_inside = this;
        target->OnLinkData(bytes, static_cast<size_t>(length));
        t_inside = outer;
        std::lock_guard g(m_lock);
        --m_calls;
        return S_OK;
    }
    // Once this returns, no other thread is still inside the old target. The wait serves what is
    // sent to this thread, which a call under way may be waiting for.
    void set_target(LinkDataTarget* t) {
        {
            // The pointer is replaced before the wait starts, so new calls go to the new target
            // (or nowhere when it is null) and only earlier ones have to drain.
            std::lock_guard g(m_lock);
            m_target = t;
        }
        for (;;) {
            {
                std::lock_guard g(m_lock);
                // A thread changing the target from inside its own OnLinkData call accounts for
                // one call that cannot end before this returns, so it waits for a count of 1;
                // other threads wait for 0.
                if (m_calls <= (t_inside == this ? 1 : 0))
                    return;
            }
            MSG msg;
            // PeekMessage dispatches messages sent from other threads, and PM_NOREMOVE leaves
            // posted ones in the queue. Without it, a target blocked in SendMessage to this thread
            // would never return and the loop would not end.
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    // The sink whose target this thread is calling: a target changed from inside that call
    // cannot wait for the call itself.
    static inline thread_local const TargetSink* t_inside = nullptr;
    const LONG m_accepts;
    std::mutex m_lock;
    LinkDataTarget* m_target = nullptr;
    int m_calls = 0;
};

class MessageSink final : public StaticSink {
public:
    // Once ImReleaseLinkServer clears the delivering flag, further messages are dropped here.
    HRESULT STDMETHODCALLTYPE OnFIMessage(LONG length, const BYTE* bytes, LONG source) override {
        if (source != 1 || length <= 0 || !bytes || !link_state().delivering)
            return S_OK;
        LinkMessage m;
        m.SetFlag(1);
        m.Assign(bytes, static_cast<int>(length));
        ImOnMessage(m);
        return S_OK;
    }
};

MessageSink& message_sink() {
    static MessageSink s;
    return s;
}
TargetSink& camera_sink() {
    static TargetSink s(200);
    return s;
}
TargetSink& serial_sink() {
    static TargetSink s(79);
    return s;
}

} // namespace

IUnknown* InstrumentSink() {
    return &message_sink();
}
IUnknown* CameraSink() {
    return &camera_sink();
}
IUnknown* SerialSink() {
    return &serial_sink();
}
void SetCameraSinkTarget(LinkDataTarget* target) {
    camera_sink().set_target(target);
}
void SetSerialSinkTarget(LinkDataTarget* target) {
    serial_sink().set_target(target);
}

LinkCallback::LinkCallback() {
    // These are auto-reset events: a signal releases one waiter and is then cleared, and one set
    // with nobody waiting stays set until the next wait takes it.
    for (auto& row : m_events)
        for (HANDLE& h : row)
            h = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_camera200 = CreateEvent(nullptr, FALSE, FALSE, nullptr);
}

LinkCallback::~LinkCallback() {
    for (auto& row : m_events)
        for (HANDLE& h : row)
            CloseHandle(h);
    CloseHandle(m_camera200);
}

HRESULT LinkCallback::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ILinkAppCallback) {
        *ppv = static_cast<ILinkAppCallback*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HANDLE LinkCallback::Event(int fi, Kind kind) const {
    for (int i = 0; i < 4; ++i)
        if (k_fis[i] == fi)
            return m_events[i][kind];
    return nullptr;
}

// OnLinkEvent holds the same lock for its whole run, so when this returns no event is still using
// the previous connection and the caller may destroy it.
void LinkCallback::SetConnection(NetworkConnection* connection) {
    std::lock_guard g(m_lock);
    m_connection = connection;
}

// One parameter may name several interfaces; the event of each one found is set, in the order
// given.
void LinkCallback::local_events(const std::u16string& p, Kind kind, const int* order, int count) {
    for (int i = 0; i < count; ++i)
        if (contains(p, order[i]))
            SetEvent(Event(order[i], kind));
}

HRESULT LinkCallback::OnLinkEvent(LONG code, BSTR parameter) {
    const std::u16string p = wide(parameter);
    static constexpr int k_register_order[4] = {242, 78, 80, 201};
    static constexpr int k_unregister_order[4] = {78, 242, 80, 201};
    std::lock_guard g(m_lock);
    NetworkConnection* c = m_connection;
    auto store = [&](NetworkConnection::Text text, NetworkConnection::Signal signal) {
        if (!c)
            return;
        // The text is stored before the signal is raised, so whoever wakes on the signal finds the
        // text that belongs to it.
        c->SetText(text, narrow(p));
        c->Raise(signal);
    };
    switch (code) {
    case 2:
        store(NetworkConnection::NetworkText, NetworkConnection::NetworksEnumerated);
        break;
    case 3:
        log_with("KLP COM: Network KLP Rod Master found. Param: ", p);
        break;
    case 4:
        log_with("KLP COM: Network KLP WINCE Master found. Param: ", p);
        break;
    case 5:
        log_with("KLP COM: WIN32 Master found (Probably an instrument emulator). Param: ", p);
        store(NetworkConnection::NetworkText, NetworkConnection::NetworksEnumerated);
        break;
    // Newly registered (6) and already registered (8) differ only in the signal raised for
    // interface 2. For the four local interfaces both set the Registered event, so a waiter
    // proceeds either way.
    case 6:
    case 8:
        if (contains(p, 2) && c)
            c->Raise(code == 6 ? NetworkConnection::RegistrationSucceeded
                               : NetworkConnection::AlreadyRegistered);
        local_events(p, Registered, k_register_order, 4);
        break;
    case 7:
        log_with("KLP COM: Local FI Registration FAILED. Param: ", p);
        break;
    case 9:
        if (contains(p, 2) && c)
            c->Raise(NetworkConnection::WrongSerialNumber);
        break;
    case 10:
        local_events(p, Unregistered, k_unregister_order, 4);
        log_with("KLP COM: Local FI Unregistration succeeded. Param: ", p);
        break;
    case 11:
        log_with("KLP COM: Local FI Unregistration FAILED - wrong serial number. Param: ", p);
        break;
    case 12:
        if (contains(p, 1))
            log_with("KLP COM: Network FI REGISTERED. Param: ", p);
        break;
    case 13:
        log_with("KLP COM: Network FI UNREGISTERED. Param: ", p);
        break;
    case 14:
        log_with("KLP COM: Debug Message: Param: ", p);
        break;
    case 15:
        store(NetworkConnection::NodeFoundText, NetworkConnection::NodeFound);
        break;
    case 16:
        store(NetworkConnection::NodeRemovedText, NetworkConnection::NodeRemoved);
        break;
    // The connection is signalled only when one is set, but the camera event is set regardless, so
    // a wait on CameraInitialisedEvent does not depend on a connection.
    case 17:
        if (c) {
            if (contains(p, 1)) {
                log_with("KLP COM: Network FI INITIALIZED. Param: ", p);
                c->Raise(NetworkConnection::InstrumentInterfaceInitialised);
            }
            if (contains(p, 200)) {
                log_with("KLP COM: Camera initialised: ", p);
                c->Raise(NetworkConnection::CameraInterfaceInitialised);
            }
        }
        if (contains(p, 200))
            SetEvent(m_camera200);
        break;
    case 18:
        store(NetworkConnection::NodeRestoredText, NetworkConnection::NodeRestoredSignal);
        break;
    case 19:
        store(NetworkConnection::NodeUnavailableText, NetworkConnection::NodeUnavailableSignal);
        break;
    case 22:
        if (contains(p, 2) && c)
            c->Raise(NetworkConnection::DriverInitialised);
        local_events(p, Initialised, k_register_order, 4);
        break;
    case 23:
        log_with("KLP COM: Local FI Initialisation failed. Param: ", p);
        break;
    default:
        log_with("KLP COM: An unrecognised notification event was delivered. Param: ", p);
        break;
    }
    return S_OK;
}

HRESULT LinkCallback::OnComponentError(LONG code, BSTR parameter) {
    static const char* const k_texts[] = {
        "Internal Component Error: LINK_E_INTERNAL_QUEUE Info:",
        "Internal Component Error: LINK_E_WRITE_NODE Info:",
        "Internal Component Error: LINK_E_READ_NODE Info:",
        "Internal Component Error: NETWORK_FI_ADDRESS_UNKNOWN Info:",
        "Internal Component Error: NETWORK_ROUTING_ERROR Info:",
    };
    // Codes 0..4 index the table; a negative code or one from 5 up gets the general text.
    const char* text =
        code >= 0 && code < 5 ? k_texts[code] : "Unrecognised Internal Component Error.  Info:";
    log_with(text, wide(parameter));
    return S_OK;
}
