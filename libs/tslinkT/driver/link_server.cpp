/*
 * Owns the life of the link server object and the shared state around it: the server pointer, the
 * request mutex, the reply, lost and suspended events, and the NetworkConnection.
 * LinkServerModuleStart makes the callback, ImCreateLinkServer then creates the server and
 * registers the callback with it, and ImReleaseLinkServer undoes this in reverse before the
 * callback goes. In between, the ImOn functions record link changes in the events and post them to
 * the controller, and the suspend, resume and poll functions act on the connection if there is
 * one.
 */
#include "libs/tslinkT/driver/link_server.h"

#include "libs/tslinkT/driver/link_log_lines.h"
#include "libs/tslinkT/driver/link_server_state.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/driver/ts_link.h"

#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_units.h"

#include "platform/com/com_api.h"
#include "platform/core/handles.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"

LinkServerState& link_state() {
    static LinkServerState s;
    return s;
}

namespace {

constexpr WORD k_radio_channel_max = 30;
constexpr WORD k_radio_network_max = 255;

// Channel 1..30 and network 1..255 are accepted, so channel 30 with network 255 passes and channel
// 0 or 31 does not.
bool radio_values_valid(int channel, int network) {
    return channel >= 1 && channel <= k_radio_channel_max && network >= 1 && network <= k_radio_network_max;
}

} // namespace

// ImCreateLinkServer passes these three kinds to the NetworkConnection it builds, so they have to
// be set before it runs.
void ImSetLinkLayers(LONG kind1, LONG kind2, LONG kind3) {
    LinkServerState& s = link_state();
    std::lock_guard g(s.lock);
    s.slots = {kind1, kind2, kind3};
}

void ImCreateLinkServer() {
    LockScope scope(false);
    scope.Release(); // other library threads run while the server starts
    LinkServerState& s = link_state();
    // The serial lookup and the adjustment come before the ready test, so the adjustment is set
    // again on every call, even when the server already exists.
    const LONG serial = ControllerSerial();
    SetAdjustment(LookupSetting("nimbra.horizontalcircleadjustment"));
    if (s.ready)
        return;
    ILinkServer* server = nullptr;
    if (FAILED(CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer,
                                reinterpret_cast<void**>(&server))) ||
        !server) {
        LogLine(
            "Failed to create KLP Slave object.  Make sure linkhost is correctly installed.  Quarn Series "
            "communications will not be possible.");
        return;
    }
    LogLine("KLP COM: Successfully created KLP Slave object");
    LinkCallback* callback = s.callback.get();
    // Events can arrive from here on, before the connection is made; the callback tests for a null
    // connection and still sets its own interface events.
    if (callback)
        server->RegisterApplication(IID_ILinkAppCallback, callback, serial);
    {
        std::lock_guard g(s.lock);
        s.server = server;
        s.serial = serial;
        // The three events are manual-reset: they stay signalled for every waiter until
        // ResetEvent, which ImOnConnected does for the lost and suspended ones.
        s.reply_event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        s.suspended_event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        s.lost_event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        s.request_mutex = CreateMutex(nullptr, FALSE, nullptr);
        s.delivering = true;
        s.ready = true;
    }
    if (!s.connection) {
        // The connection is built outside the lock and stored under it. Until then ready is
        // already true while ImConnection still returns null, so callers have to test the pointer.
        auto connection =
            std::make_unique<NetworkConnection>(server, s.slots[0], s.slots[1], s.slots[2], serial);
        if (callback)
            callback->SetConnection(connection.get());
        std::lock_guard g(s.lock);
        s.connection = std::move(connection);
    }
}

void ImReleaseLinkServer() {
    LinkServerState& s = link_state();
    if (!s.ready)
        return;
    LockScope scope(false);
    scope.Release();
    ResetEvent(s.lost_event);
    // The request mutex stays owned by this thread until the ReleaseMutex below, so the flags are
    // cleared and the connection is taken down with no request holding it.
    LinkWait({s.request_mutex}, INFINITE); // a running request finishes first
    // No new request and no more notices from here on.
    s.ready = false;
    s.delivering = false;
    std::unique_ptr<NetworkConnection> connection;
    {
        std::lock_guard g(s.lock);
        // Moving the pointer out under the lock makes ImConnection return null at once, while the
        // closing and destruction run without the lock.
        connection = std::move(s.connection);
    }
    if (connection) {
        // The callback keeps the connection during CloseAll, so events caused by the closing still
        // reach it. SetConnection(nullptr) then waits for a running event to finish, and only
        // after that is the connection destroyed.
        connection->CloseAll();
        if (s.callback)
            s.callback->SetConnection(nullptr);
        connection.reset();
    }
    ILinkServer* server = nullptr;
    {
        std::lock_guard g(s.lock);
        CloseHandle(s.reply_event);
        CloseHandle(s.lost_event);
        CloseHandle(s.suspended_event);
        ReleaseMutex(s.request_mutex);
        CloseHandle(s.request_mutex);
        s.reply_event = s.lost_event = s.suspended_event = s.request_mutex = nullptr;
        server = s.server;
        s.server = nullptr;
    }
    // The pointer was cleared under the lock, so ImServer no longer hands it out when the last
    // step releases the server outside the lock.
    server->Release();
}

int ImServerPresent() {
    LinkServerState& s = link_state();
    std::lock_guard g(s.lock);
    return s.server ? 1 : 0;
}

LinkCallback* ImApplicationCallback() {
    return link_state().callback.get();
}

IUnknown* ImMessageSink() {
    return InstrumentSink();
}

// The lost and suspended events are cleared and the capabilities reset before the connection is
// announced, so nothing left from the previous link is still signalled by then.
void ImOnConnected(const ConnectedRecord& record) {
    LinkServerState& s = link_state();
    ResetEvent(s.lost_event);
    ResetEvent(s.suspended_event);
    s.radio = record.radio != 0;
    ResetLinkCapabilities();
    PostLinkEvent(kLinkEventConnected, &record);
}

void ImOnLinkSuspended() {
    SetEvent(link_state().suspended_event);
    PostLinkEvent(kLinkEventSuspended, nullptr);
}

void ImOnLinkLost() {
    SetEvent(link_state().lost_event);
    PostLinkEvent(kLinkEventLost, nullptr);
}

void ImOnLinkLostPause() {
    ImOnLinkLost();
    Sleep(50);
}

void ImSuspendLink() {
    if (NetworkConnection* c = ImConnection())
        c->CloseActiveNetwork();
}

// The connection is set idle first, and then the radio layer is added again; a failure to add it
// is only logged.
void ImResumeLink() {
    if (NetworkConnection* c = ImConnection()) {
        c->SetIdle();
        ImResumeRadioLink();
    }
}

void ImPollLink() {
    if (NetworkConnection* c = ImConnection())
        c->TryNextLinkLayer();
}

void ImResumeRadioLink() {
    NetworkConnection* c = ImConnection();
    if (!c)
        return;
    const HRESULT hr = c->AddLinkLayer(kLinkRadio);
    if (FAILED(hr))
        LogLineHex("KLP COM: Failed to Resume Radio Link Layer", static_cast<uint32_t>(hr));
}

ILinkServer* ImServer() {
    LinkServerState& s = link_state();
    std::lock_guard g(s.lock);
    return s.server;
}

NetworkConnection* ImConnection() {
    LinkServerState& s = link_state();
    std::lock_guard g(s.lock);
    return s.connection.get();
}

HANDLE ImRequestMutex() {
    return link_state().request_mutex;
}
HANDLE ImReplyEvent() {
    return link_state().reply_event;
}
HANDLE ImLinkLostEvent() {
    return link_state().lost_event;
}
HANDLE ImLinkSuspendedEvent() {
    return link_state().suspended_event;
}
bool ImRadio() {
    return link_state().radio;
}
bool ImServerReady() {
    return link_state().ready;
}
LONG ImControllerSerial() {
    return link_state().serial;
}

// The values are checked before the server is touched, so channel 31 changes nothing. The property
// is written between enabling and disabling the radio layer, and only the result of that write is
// returned.
int32_t ImSetRadioLink(int channel, int network) {
    ILinkServer* server = ImServer();
    if (!server)
        return kImNoRadioServer;
    if (!radio_values_valid(channel, network))
        return kImInvalidParameter;
    WORD values[3] = {static_cast<WORD>(channel), static_cast<WORD>(network), 0};
    server->EnableLinkLayer(kLinkRadio);
    const HRESULT hr = server->SetLinkLayerProperty(kLinkRadio, kLinkRadioProperty, values);
    server->DisableLinkLayer(kLinkRadio);
    return hr;
}

// Either pointer may be null. Both outputs are preset to 1, which remains when there is no server
// or the read fails. Values read successfully are stored even if out of range, so channel 0 is
// handed back together with kImInvalidParameter.
int32_t ImGetRadioLink(int* channel, int* network) {
    if (channel)
        *channel = 1;
    if (network)
        *network = 1;
    ILinkServer* server = ImServer();
    if (!server)
        return kImNoRadioServer;
    WORD values[3] = {1, 1, 0};
    const HRESULT hr = server->GetLinkLayerProperty(kLinkRadio, kLinkRadioProperty, values);
    if (FAILED(hr))
        return hr;
    if (channel)
        *channel = values[0];
    if (network)
        *network = values[1];
    return radio_values_valid(values[0], values[1]) ? kImSuccess : kImInvalidParameter;
}

// This has to run before ImCreateLinkServer, which registers the callback only if it exists; a
// second call keeps the existing one.
void LinkServerModuleStart() {
    LinkServerState& s = link_state();
    if (!s.callback)
        s.callback = std::make_unique<LinkCallback>();
}

void LinkServerModuleStop() {
    LinkServerState& s = link_state();
    // Normally the link thread released it already.
    if (s.ready)
        ImReleaseLinkServer();
    // The callback goes last because its reference counts do not keep it alive, and the server may
    // call it until it is released.
    s.callback.reset();
}
