/*
 * Connects the driver to an instrument through the link server and keeps the connection in step
 * with node notices. TryNextLinkLayer enables one slot's layer, waits for a node and opens it;
 * connect_to_network then enumerates, registers and waits for the instrument's interface before
 * the state becomes Connected. Commands go out under m_server_lock, and their answers come back as
 * events set by Raise, with details in the stored texts. A watcher thread follows removal,
 * suspension and return of the active node. State, slots and active node share m_state_lock, which
 * is not held while the server is called or a link notice is sent.
 */
#include "libs/tslinkT/driver/network_connection.h"

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_log_lines.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/thread_registry.h"

#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_text.h"
#include "protocols/tswire/link_utils.h"

#include "platform/core/handles.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"

#include <cstdlib>

namespace {

// Each step of a connection has its own limit, so connect_to_network can wait 2 + 2 + 1 + 15 = 20
// seconds in total before it gives up.
constexpr DWORD k_enumerate_wait_ms = 2000;
constexpr DWORD k_registration_wait_ms = 2000;
constexpr DWORD k_initialised_wait_ms = 1000;
constexpr DWORD k_interface_wait_ms = 15000;
// Also the retry interval for a restored node whose registration did not go through.
constexpr DWORD k_watch_slice_ms = 2000;
constexpr DWORD k_recovery_wait_ms = 5000;

// Takes the text between the first open tag and the first close tag: "<LL>9</LL>" has its content
// from 4 to 5 and gives "9". A close tag that comes before the open one gives an empty value and
// still true; value is left untouched when false is returned.
bool tagged(const std::string& text, const char* open, const char* close, std::string& value) {
    const size_t a = text.find(open);
    const size_t b = text.find(close);
    if (a == std::string::npos || b == std::string::npos)
        return false;
    const size_t start = a + std::char_traits<char>::length(open);
    value = b >= start ? text.substr(start, b - start) : std::string();
    return true;
}

bool has_tags(const std::string& text, std::initializer_list<const char*> tags) {
    for (const char* t : tags)
        if (text.find(t) == std::string::npos)
            return false;
    return true;
}

LONG kind_of(const std::string& text) {
    return static_cast<LONG>(std::strtol(text.c_str(), nullptr, 10));
}

void debug(const std::string& text) {
    DebugLine(LinkText::FromChars(text.c_str()));
}

} // namespace

const char* LinkLayerName(LONG kind) {
    switch (kind) {
    case -1:
        return "LL None";
    case 0:
        return "LL Local";
    case 1:
        return "LL USB Dev";
    case 2:
        return "LL USB Host";
    case 3:
        return "LL BT";
    case 4:
        return "LL Radio";
    case 5:
        return "LL RS232";
    case 7:
        return "LL USB Dev SLIP";
    case 9:
        return "LL TCPIP";
    default:
        return "LL Unknown";
    }
}

// How long TryLinkLayer waits for a node after enabling the layer. With slots 0, 9 and 4 and no
// node anywhere, a full round waits 3 + 3 + 4 seconds, plus 100 ms after each layer.
DWORD LinkLayerNodeWait(LONG kind) {
    switch (kind) {
    case 2:
    case 5:
        return 1000;
    case 4:
        return 4000;
    case 7:
        return 1500;
    default:
        return 3000;
    }
}

NetworkConnection::NetworkConnection(ILinkServer* server, LONG kind1, LONG kind2, LONG kind3, LONG serial)
    : m_server(server), m_serial(serial), m_slots{kind1, kind2, kind3} {
    // Indexed by Signal. The first seven events stay set until ResetEvent, which is why the
    // commands reset their answer events before they are sent; the others clear themselves when a
    // wait takes them.
    const bool manual_reset[kSignalCount] = {true, true,  true,  true,  true, true,
                                             true, false, false, false, false};
    for (int i = 0; i < kSignalCount; ++i)
        m_events[i] = CreateEvent(nullptr, manual_reset[i], FALSE, nullptr);
    m_stop = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_watcher_ended = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    // Started last, because the watcher waits on these events as soon as it runs.
    m_watcher_started = StartThread(watcher_main, this) != 0;
}

NetworkConnection::~NetworkConnection() {
    // Without a running watcher nobody sets m_watcher_ended, and the endless wait below would
    // never return.
    if (m_watcher_started) {
        SetEvent(m_stop);
        // The watcher only sets events and takes this object's locks; a plain wait is enough,
        // but the destroying thread may be the window's, which the watcher's notices reach.
        LinkWait({m_watcher_ended}, INFINITE);
    }
    // Closed only after the watcher has left its loop, since it waits on several of these handles.
    for (HANDLE& h : m_events)
        CloseHandle(h);
    CloseHandle(m_stop);
    CloseHandle(m_watcher_ended);
}

// One place per kind of text: a later notice replaces an earlier one that has not been read yet.
void NetworkConnection::SetText(Text which, const std::string& text) {
    std::lock_guard g(m_text_lock);
    m_texts[which] = text;
}

std::string NetworkConnection::GetText(Text which) const {
    std::lock_guard g(m_text_lock);
    return m_texts[which];
}

// Waiters read the matching text as soon as their wait returns, so SetText has to come before
// Raise.
void NetworkConnection::Raise(Signal which) {
    SetEvent(m_events[which]);
}

NetworkConnection::State NetworkConnection::GetState() const {
    std::lock_guard g(m_state_lock);
    return m_state;
}

LONG NetworkConnection::ActiveKind() const {
    std::lock_guard g(m_state_lock);
    return m_active_kind;
}

std::string NetworkConnection::ActiveNode() const {
    std::lock_guard g(m_state_lock);
    return m_active_node;
}

std::array<LONG, 3> NetworkConnection::Slots() const {
    std::lock_guard g(m_state_lock);
    return m_slots;
}

void NetworkConnection::set_state(State s) {
    std::lock_guard g(m_state_lock);
    m_state = s;
}

// Returns WAIT_OBJECT_0 plus the position in the caller's list, so the order of the signals is
// part of the call. An initializer list has a length fixed in the source, hence one case per
// count: a wait on two signals gives WAIT_FAILED until a case for it is added.
DWORD NetworkConnection::wait(std::initializer_list<Signal> signals, DWORD timeout_ms) {
    HANDLE handles[kSignalCount];
    DWORD n = 0;
    for (Signal s : signals)
        handles[n++] = m_events[s];
    switch (n) {
    case 1:
        return LinkWait({handles[0]}, timeout_ms);
    case 3:
        return LinkWait({handles[0], handles[1], handles[2]}, timeout_ms);
    default:
        return WAIT_FAILED;
    }
}

// Goes round the slots one per call: with 0, 9 and 4 the calls try 0, 9, 4 and then 0 again. The
// turn moves on before the attempt, so a failing layer does not hold up the others, and an empty
// slot uses up its turn with kNcFail.
HRESULT NetworkConnection::TryNextLinkLayer() {
    LONG kind = kLinkNone;
    {
        std::lock_guard g(m_state_lock);
        kind = m_slots[m_turn - 1];
        m_turn = m_turn == 3 ? 1 : m_turn + 1;
    }
    return TryLinkLayer(kind);
}

// One complete attempt on a layer. It ends either Connected or with the layer disabled again, so
// that the next slot starts without it. Only an idle connection may try; while one is connected,
// suspended or closing the call fails at once.
HRESULT NetworkConnection::TryLinkLayer(LONG kind) {
    if (GetState() != Idle || kind == kLinkNone)
        return kNcFail;
    HRESULT hr = S_OK;
    {
        // The server lock covers the call alone and is let go before the wait for the answer, so
        // other threads can still reach the server meanwhile.
        std::lock_guard g(m_server_lock);
        hr = m_server->EnableLinkLayer(kind);
    }
    // A layer that is enabled already can be used as it is, so that error goes on to the wait for
    // a node.
    if (FAILED(hr) && hr != E_LINK_LAYER_ALREADY_ENABLED) {
        // Keeps a caller that tries the slots in a loop from spinning when layers fail at once.
        Sleep(100);
        return kNcFail;
    }
    debug(std::string("KLP COM: Successfully opened ") + LinkLayerName(kind));
    {
        // Each slot holding this kind is marked, because CloseAll and RemoveLinkLayer disable only
        // the layers whose slots are marked as opened.
        std::lock_guard g(m_state_lock);
        for (int i = 0; i < 3; ++i)
            if (m_slots[i] == kind)
                m_opened[i] = true;
    }
    if (wait({NodeFound}, LinkLayerNodeWait(kind)) == WAIT_OBJECT_0 && SUCCEEDED(open_reported_node())) {
        const HRESULT connected = connect_to_network();
        if (SUCCEEDED(connected))
            return connected;
    }
    debug(std::string("KLP COM: Couldn't establish connection on ") + LinkLayerName(kind) +
          ".  Disabling LL - will try again soon");
    {
        std::lock_guard g(m_server_lock);
        m_server->DisableLinkLayer(kind);
    }
    {
        std::lock_guard g(m_state_lock);
        for (int i = 0; i < 3; ++i)
            if (m_slots[i] == kind)
                m_opened[i] = false;
    }
    Sleep(100);
    return kNcFail;
}

// Opens the node named in the last node-found text. The layer kind is taken from that text too,
// not from the caller.
HRESULT NetworkConnection::open_reported_node() {
    const std::string text = GetText(NodeFoundText);
    std::string kind_text, node;
    if (!tagged(text, "<LL>", "</LL>", kind_text) || !tagged(text, "<N>", "</N>", node))
        return kNcFail;
    const LONG kind = kind_of(kind_text);
    BstrHolder name;
    if (FAILED(name.MakeBstr(node.c_str())))
        return E_OUTOFMEMORY;
    HRESULT hr = S_OK;
    {
        std::lock_guard g(m_server_lock);
        hr = m_server->OpenNode(kind, name.Get());
    }
    LogLine(std::string(SUCCEEDED(hr) ? "KLP COM: Opened node " : "KLP COM: Failed to open node ") + node +
            " on " + LinkLayerName(kind));
    return hr;
}

// Runs the connection steps in the order they depend on each other. The state stays Idle until the
// last one succeeds, so after a failure TryLinkLayer disables the layer and a later turn can start
// afresh.
HRESULT NetworkConnection::connect_to_network() {
    if (GetState() != Idle)
        return kNcFail;
    // Reset before the command: an event left set by an earlier round would end the wait at once
    // with an old descriptor, and a reset after the command could wipe out the answer.
    ResetEvent(m_events[NetworksEnumerated]);
    HRESULT hr = S_OK;
    {
        std::lock_guard g(m_server_lock);
        hr = m_server->EnumerateNetworks();
    }
    if (FAILED(hr)) {
        LogLineHex("KLP COM: Enumerate networks command failed", static_cast<uint32_t>(hr));
        return kNcFail;
    }
    if (wait({NetworksEnumerated}, k_enumerate_wait_ms) != WAIT_OBJECT_0)
        return kNcFail;
    const std::string descriptor = GetText(NetworkText);
    std::string node, kind_text, name;
    if (!has_tags(descriptor, {"<N>", "</N>", "<LL>", "</LL>", "<NME>", "</NME>"}) ||
        !tagged(descriptor, "<N>", "</N>", node) || !tagged(descriptor, "<LL>", "</LL>", kind_text) ||
        !tagged(descriptor, "<NME>", "</NME>", name)) {
        LogLine("KLP COM: Corrupt network descriptor detected");
        return kNcFail;
    }
    const LONG kind = kind_of(kind_text);
    ReportInstrumentFound();
    LogLine("KLP COM: Found instrument named '" + name + "' on node '" + node + "'");
    BstrHolder bstr;
    if (FAILED(bstr.MakeBstr(node.c_str())))
        return kNcFail;
    {
        std::lock_guard g(m_server_lock);
        hr = m_server->SetActiveNetwork(kind, bstr.Get());
    }
    if (FAILED(hr)) {
        LogLineHex("KLP COM: Call to SetActiveNetwork failed.", static_cast<uint32_t>(hr));
        return kNcFail;
    }
    LogLine("KLP COM: Set Active Network Connection on node '" + node + "', " + LinkLayerName(kind));
    {
        // Stored before the state turns Connected, because the node handlers compare their notices
        // with this kind and node.
        std::lock_guard g(m_state_lock);
        m_active_kind = kind;
        m_active_node = node;
    }
    if (FAILED(register_driver()) || FAILED(set_driver_initialised()) || FAILED(await_instrument_interface()))
        return kNcFail;
    // Set before the notice, so that whoever asks for the state on hearing of the connection
    // already sees Connected.
    set_state(Connected);
    LogLine("KLP COM: Connected");
    raise_connected(kind);
    return S_OK;
}

void NetworkConnection::raise_connected(LONG kind) {
    const ConnectedRecord record{static_cast<uint8_t>(kind == kLinkRadio ? 1 : 0)};
    ImOnConnected(record);
}

// Registers the driver with the message sink that the server is to call, then waits for one of
// three answers. It is used for the first connection and again by reregister when a node has come
// back.
HRESULT NetworkConnection::register_driver() {
    // All three are cleared, since a leftover "wrong serial number" from an earlier try would
    // otherwise be taken for this one's answer.
    for (Signal s : {RegistrationSucceeded, AlreadyRegistered, WrongSerialNumber})
        ResetEvent(m_events[s]);
    HRESULT hr = S_OK;
    {
        std::lock_guard g(m_server_lock);
        hr = m_server->RegisterFI(IID_ILinkMessageSink, ImMessageSink(), 2, m_serial);
    }
    if (FAILED(hr)) {
        LogLine("KLP COM: KLP Registration Command failed");
        return hr;
    }
    LogLine("KLP COM: Attempted to register FI_IM_DRV");
    // The case numbers follow the order of this list. If several events are set, the lowest
    // position wins, so success comes before the other two.
    switch (wait({RegistrationSucceeded, AlreadyRegistered, WrongSerialNumber}, k_registration_wait_ms)) {
    case WAIT_OBJECT_0:
        LogLine("KLP COM: Got registration success");
        return S_OK;
    case WAIT_OBJECT_0 + 1:
        LogLine("KLP COM: Got registration success - Already registered");
        // Has to be a success code: connect_to_network goes on with it, and reregister compares
        // with it only after its FAILED test.
        return kNcAlreadyRegistered;
    case WAIT_OBJECT_0 + 2:
        LogLine("KLP COM: Registration failed - Wrong serial number");
        return kNcWrongSerial;
    default:
        LogLine("KLP COM: Registration timed out");
        return kNcFail;
    }
}

HRESULT NetworkConnection::set_driver_initialised() {
    ResetEvent(m_events[DriverInitialised]);
    HRESULT hr = S_OK;
    {
        std::lock_guard g(m_server_lock);
        hr = m_server->SetFIInitialised(2, m_serial);
    }
    if (FAILED(hr)) {
        LogLine("KLP COM: KLP FI Initialised Command failed");
        return kNcFail;
    }
    LogLineNumber("KLP COM: Attempted to set FI_IM_DRV initialised", m_serial);
    if (wait({DriverInitialised}, k_initialised_wait_ms) == WAIT_OBJECT_0) {
        LogLine("KLP COM: Got FI_IM_DRV initialised");
        return S_OK;
    }
    LogLine("KLP COM: FI_IM_DRV initialised response timedout");
    return kNcFail;
}

// Asks the server to enumerate and then waits for the instrument's own interface to report itself
// initialised. This is the longest wait of the sequence, and Connected is not reached without it.
HRESULT NetworkConnection::await_instrument_interface() {
    ResetEvent(m_events[InstrumentInterfaceInitialised]);
    HRESULT hr = S_OK;
    {
        std::lock_guard g(m_server_lock);
        hr = m_server->EnumerateFIs();
    }
    if (FAILED(hr)) {
        LogLine("KLP COM: EnumerateFIs command failed");
        return kNcFail;
    }
    LogLine("KLP COM: Called EnumerateFIs");
    if (wait({InstrumentInterfaceInitialised}, k_interface_wait_ms) == WAIT_OBJECT_0) {
        LogLine("KLP COM: Got FI_IM initialised event");
        return S_OK;
    }
    LogLine("KLP COM: Timed out waiting for FI_IM initialised event");
    return kNcFail;
}

// The raw pointer stays valid because the destructor waits for m_watcher_ended before the object
// goes.
DWORD NetworkConnection::watcher_main(void* self) {
    static_cast<NetworkConnection*>(self)->watch();
    return 0;
}

void NetworkConnection::watch() {
    // Any hold on the link lock has to end before the loop, which runs for as long as the
    // connection object lives.
    ReleaseLinkLock();
    for (;;) {
        // When several events are set the lowest index is returned, so a stop comes before any
        // notice and a removal before a suspension or a return. The temporary array lives until
        // the call has returned, so its data pointer stays valid during the wait.
        const DWORD w = WaitForMultipleObjects(4,
                                               std::array<HANDLE, 4>{m_stop, m_events[NodeRemoved],
                                                                     m_events[NodeUnavailableSignal],
                                                                     m_events[NodeRestoredSignal]}
                                                   .data(),
                                               FALSE, k_watch_slice_ms);
        // A failed wait also ends the loop, as it would fail again at once and spin. The ended
        // event is set on this path too, so the destructor does not hang.
        if (w == WAIT_OBJECT_0 || w == WAIT_FAILED)
            break;
        if (w == WAIT_OBJECT_0 + 1) {
            LogLine("KLP COM: A node has just been removed from the system");
            on_node_removed();
        } else if (w == WAIT_OBJECT_0 + 2) {
            LogLine("KLP COM: An existing node has just become temporarily unavailable");
            on_node_unavailable();
        } else if (w == WAIT_OBJECT_0 + 3) {
            LogLine("KLP COM: A previously temporarily unavailable node, has just been restored");
            on_node_restored();
            reregister();
        } else if (GetState() == NodeRestored) {
            reregister();
        }
    }
    // The watcher's last use of the object: once this is set, the destructor may go on to close
    // the handles.
    SetEvent(m_watcher_ended);
}

void NetworkConnection::on_node_removed() {
    const std::string text = GetText(NodeRemovedText);
    std::string node, kind_text;
    if (!has_tags(text, {"<N>", "</N>", "<LL>", "</LL>"}) || !tagged(text, "<N>", "</N>", node) ||
        !tagged(text, "<LL>", "</LL>", kind_text)) {
        LogLine("KLP COM: Corrupt parameter string detected");
        return;
    }
    LONG active = kLinkNone;
    {
        std::lock_guard g(m_state_lock);
        // Only the active node on the active layer matters, and only while there is a connection
        // to lose; a removal of another node is ignored.
        if (m_state < Connected || m_state > Closing || node != m_active_node ||
            kind_of(kind_text) != m_active_kind)
            return;
        active = m_active_kind;
    }
    ImOnLinkLost();
    {
        std::lock_guard g(m_server_lock);
        m_server->DisableLinkLayer(active);
    }
    std::lock_guard g(m_state_lock);
    for (int i = 0; i < 3; ++i)
        if (m_slots[i] == active)
            m_opened[i] = false;
    // Idle comes last, after the layer has been disabled. TryLinkLayer starts only from Idle, so
    // it cannot enable the same layer while this disable is still to come.
    m_state = Idle;
    m_active_kind = kLinkNone;
    m_active_node.clear();
}

// Marks the connection as suspended but keeps the active kind and node, so that a later return of
// the same node can be recognised.
void NetworkConnection::on_node_unavailable() {
    {
        std::lock_guard g(m_state_lock);
        if (m_state != Connected)
            return;
        // Reads the text while holding the state lock, so the order is state lock, then text lock.
        // Code that holds the text lock must not ask for the state lock.
        const std::string text = GetText(NodeUnavailableText);
        // Searching for the value together with its tags makes the match exact: node "1" is not
        // found in "<N>12</N>".
        if (text.find("<N>" + m_active_node + "</N>") == std::string::npos ||
            text.find("<LL>" + std::to_string(m_active_kind) + "</LL>") == std::string::npos)
            return;
        m_state = NodeUnavailable;
    }
    // Outside the state lock: the notice is sent to the status bar's thread, which may be
    // asking for the state at this moment.
    ImOnLinkSuspended();
}

void NetworkConnection::on_node_restored() {
    const std::string text = GetText(NodeRestoredText);
    std::string node, kind_text;
    if (!has_tags(text, {"<N>", "</N>", "<LL>", "</LL>"}) || !tagged(text, "<N>", "</N>", node) ||
        !tagged(text, "<LL>", "</LL>", kind_text)) {
        LogLine("KLP COM: Corrupt parameter string detected");
        return;
    }
    std::lock_guard g(m_state_lock);
    // NodeRestored is a state in between: the node is back, but the driver's registration has not
    // been confirmed. Only reregister turns it into Connected.
    if (m_state == NodeUnavailable && node == m_active_node && kind_of(kind_text) == m_active_kind)
        m_state = NodeRestored;
}

// Repeats the registration steps for a node that has come back, without enumerating networks or
// opening the node again. Each failure leaves the state at NodeRestored, which makes the watcher
// try again after its next time-out.
void NetworkConnection::reregister() {
    if (GetState() != NodeRestored)
        return;
    const HRESULT hr = register_driver();
    if (FAILED(hr))
        return; // tried again after the watcher's next time-out
    // A new registration is treated as a new link, so listeners hear of a loss before the new
    // connection, with 50 ms in between. If the server still held the old registration, the link
    // counts as merely suspended and no loss is reported.
    if (hr != kNcAlreadyRegistered) {
        ImOnLinkLost();
        SleepSeconds(0.05);
    }
    if (FAILED(set_driver_initialised()) || FAILED(await_instrument_interface()))
        return;
    LONG kind = kLinkNone;
    {
        // State and kind are handled under one lock, so the kind reported below is the one that
        // became Connected.
        std::lock_guard g(m_state_lock);
        m_state = Connected;
        kind = m_active_kind;
    }
    LogLine("KLP COM: Connected");
    raise_connected(kind);
}

// Ends the connection but leaves the link layers enabled and the slots filled, unlike CloseAll.
// The state stays at Closing, where TryLinkLayer refuses to work, until SetIdle is called. A
// second call does nothing.
void NetworkConnection::CloseActiveNetwork() {
    State s = GetState();
    if (s == Closing || s == Closed)
        return;
    if (s >= Connected && s <= NodeRestored)
        ImOnLinkLost();
    // NodeUnavailable is left out: while the node cannot be reached, the driver is not
    // unregistered, though the loss is still reported above.
    if (s == Connected || s == NodeRestored) {
        std::lock_guard g(m_server_lock);
        m_server->UnregisterFI(2, m_serial);
    }
    std::lock_guard g(m_state_lock);
    m_state = Closing;
    m_active_kind = kLinkNone;
    m_active_node.clear();
}

// Lets TryLinkLayer work again after CloseActiveNetwork or CloseAll.
void NetworkConnection::SetIdle() {
    set_state(Idle);
}

void NetworkConnection::CloseAll() {
    const State s = GetState();
    if (s == Closed)
        return;
    if (s >= Connected && s <= NodeRestored)
        ImOnLinkLost();
    if (s == Connected || s == NodeRestored) {
        std::lock_guard g(m_server_lock);
        m_server->UnregisterFI(2, m_serial);
    }
    // The layers to disable are collected under the state lock and disabled after it is released.
    // With slots 0, 9 and 4, of which the first and last were opened, this becomes 0, none and 4.
    // The slots keep their kinds; only the opened marks are cleared.
    std::array<LONG, 3> to_disable{kLinkNone, kLinkNone, kLinkNone};
    {
        std::lock_guard g(m_state_lock);
        for (int i = 0; i < 3; ++i) {
            if (m_opened[i])
                to_disable[i] = m_slots[i];
            m_opened[i] = false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // A kind held by two slots is disabled once.
        bool seen = false;
        for (int j = 0; j < i; ++j)
            seen = seen || to_disable[j] == to_disable[i];
        if (to_disable[i] != kLinkNone && !seen) {
            std::lock_guard g(m_server_lock);
            m_server->DisableLinkLayer(to_disable[i]);
        }
    }
    std::lock_guard g(m_state_lock);
    m_state = Closed;
    m_active_kind = kLinkNone;
    m_active_node.clear();
}

// Only puts the kind into the first empty slot; the layer itself is enabled when its turn comes in
// TryNextLinkLayer. A kind already held is a success without change, and three other kinds in the
// slots give kNcNoFreeSlot.
HRESULT NetworkConnection::AddLinkLayer(LONG kind) {
    std::lock_guard g(m_state_lock);
    for (LONG k : m_slots)
        if (k == kind)
            return S_OK;
    for (int i = 0; i < 3; ++i) {
        if (m_slots[i] == kLinkNone) {
            m_slots[i] = kind;
            m_opened[i] = false;
            return S_OK;
        }
    }
    return kNcNoFreeSlot;
}

// Takes the kind out of each slot that holds it and disables the layer if it was opened. If it
// carried the active network, that is ended first and the state becomes Idle, so another layer can
// be tried. A kind in no slot counts as success.
HRESULT NetworkConnection::RemoveLinkLayer(LONG kind) {
    bool held = false;
    bool active = false;
    State s = Idle;
    {
        std::lock_guard g(m_state_lock);
        for (LONG k : m_slots)
            held = held || k == kind;
        active = kind == m_active_kind;
        s = m_state;
    }
    if (!held)
        return S_OK;
    // The loss is reported and the driver unregistered while the layer is still enabled, before
    // the loop below disables it.
    if (active) {
        if (s >= Connected && s <= NodeRestored)
            ImOnLinkLost();
        if (s == Connected || s == NodeRestored) {
            std::lock_guard g(m_server_lock);
            m_server->UnregisterFI(2, m_serial);
        }
    }
    HRESULT result = S_OK;
    for (int i = 0; i < 3; ++i) {
        bool opened = false;
        {
            // The state lock is taken afresh for each step, so that it is not held during the
            // server call, which may take time.
            std::lock_guard g(m_state_lock);
            if (m_slots[i] != kind)
                continue;
            opened = m_opened[i];
        }
        if (opened) {
            HRESULT hr = S_OK;
            {
                std::lock_guard g(m_server_lock);
                hr = m_server->DisableLinkLayer(kind);
            }
            result = hr;
            std::lock_guard g(m_state_lock);
            if (SUCCEEDED(hr))
                m_opened[i] = false;
        }
        std::lock_guard g(m_state_lock);
        m_slots[i] = kLinkNone;
    }
    // The active network is cleared only after its layer has been dealt with; Idle any earlier
    // would let TryLinkLayer start on it too soon.
    if (active) {
        std::lock_guard g(m_state_lock);
        m_active_kind = kLinkNone;
        m_active_node.clear();
        m_state = Idle;
    }
    return result;
}

// Restarts the active layer by removing its kind and adding it again. With slots 0, 9 and 4 and 9
// active, they become 0, none, 4 and then 0, 9, 4, with the state at Idle. Nothing is reconnected
// here: the layer is enabled again by a later TryNextLinkLayer.
HRESULT NetworkConnection::ResetActiveNetwork() {
    LogLine("KLP COM: Resetting Active Network Connection");
    LONG kind = kLinkNone;
    bool held = false;
    {
        std::lock_guard g(m_state_lock);
        kind = m_active_kind;
        // Without an active network the kind is kLinkNone, which an empty slot holds as well; the
        // second test keeps that from counting as a match.
        for (LONG k : m_slots)
            held = held || (k == kind && kind != kLinkNone);
    }
    if (!held)
        return kNcActiveNotInSlot;
    const HRESULT removed = RemoveLinkLayer(kind);
    const HRESULT added = AddLinkLayer(kind);
    // A failed removal is reported in preference to the result of the add, which is carried out
    // either way.
    return FAILED(removed) ? removed : added;
}

// On kImSuccess the calling thread owns the request mutex and has to release it itself. The
// link-lost event is listed first, so when the link is lost and the mutex is free at once, the
// answer is kImDisconnected and the mutex is not taken.
int32_t NetworkConnection::AcquireCommandGate(DWORD timeout_ms) {
    switch (LinkWait({ImLinkLostEvent(), ImRequestMutex()}, timeout_ms)) {
    case WAIT_OBJECT_0:
        return kImDisconnected;
    case WAIT_OBJECT_0 + 1:
        return kImSuccess;
    case WAIT_TIMEOUT:
        return kImBusy;
    default:
        return kImComError;
    }
}

// Called when a command got no reply. It gives the link up to five seconds to explain the silence
// by a notice, in which case the watcher's handling is enough. If none comes, the active layer is
// reset.
void NetworkConnection::RecoverAfterNoReply(int request_id, int reply_id) {
    if (ImRadio()) {
        const DWORD w = LinkWait({ImLinkSuspendedEvent(), ImLinkLostEvent()}, k_recovery_wait_ms);
        if (w == WAIT_OBJECT_0 || w == WAIT_OBJECT_0 + 1)
            return;
        LogLine("ERROR: KLP comms problem encountered, assuming connection to Radio has gone. Resetting the "
                "Radio Link Layer.");
    } else {
        // Without radio only a loss ends the wait early; a suspension does not, so the reset
        // follows after the five seconds.
        if (LinkWait({ImLinkLostEvent()}, k_recovery_wait_ms) == WAIT_OBJECT_0)
            return;
        LogLine(
            "ERROR: KLP comms problem encountered.  Either USB has crashed, or cable has been disconnected "
            "and KLP didn't notify Tallyhost. Resetting the USB LinkLayer");
    }
    LogLineNumber("Command that timed out", request_id);
    LogLineNumber("Expected response     ", reply_id);
    ResetActiveNetwork();
}
