#pragma once
// NetworkConnection: which link layers the library tries, one at a time; the instrument's node
// made the active network; the instrument driver interface (2) registered with the controller
// serial; and the node watched afterwards. Removal, a temporary loss and a restoration move it
// through a small state machine and raise the connection notices of the link server life cycle.
// It also passes requests through the command gate and resets a link layer when a request got
// no reply. One object per library, made after the link server object.
//
// Locks: the server lock is held around every call into the link server and never while the
// state lock is taken; the text lock guards the five texts the notification sink stores. No
// lock of this object is held while it waits for an event of the server.

#include "outside/linkhost/link_server.h"

#include "platform/core/types.h"

#include <array>
#include <mutex>
#include <string>

inline constexpr HRESULT kNcFail = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT kNcNoFreeSlot = static_cast<HRESULT>(0x80040901u);
inline constexpr HRESULT kNcActiveNotInSlot = static_cast<HRESULT>(0x80040902u);
inline constexpr HRESULT kNcWrongSerial = static_cast<HRESULT>(0x80040903u);
inline constexpr HRESULT kNcAlreadyRegistered = static_cast<HRESULT>(0x00040801);

// "LL Local", "LL TCPIP", ..., "LL Unknown".
const char* LinkLayerName(LONG kind);
// How long the library waits for a node after enabling the layer.
DWORD LinkLayerNodeWait(LONG kind);

class NetworkConnection {
public:
    enum State { Idle = 0, Connected = 1, NodeUnavailable = 2, NodeRestored = 3, Closing = 4, Closed = 5 };
    enum Text {
        NodeFoundText,
        NodeRemovedText,
        NodeUnavailableText,
        NodeRestoredText,
        NetworkText,
        kTextCount
    };
    enum Signal {
        NetworksEnumerated,
        RegistrationSucceeded,
        AlreadyRegistered,
        WrongSerialNumber,
        DriverInitialised,
        InstrumentInterfaceInitialised,
        CameraInterfaceInitialised,
        NodeFound,
        NodeRemoved,
        NodeUnavailableSignal,
        NodeRestoredSignal,
        kSignalCount
    };

    // Starts the node watcher thread through the thread registry.
    NetworkConnection(ILinkServer* server, LONG kind1, LONG kind2, LONG kind3, LONG serial);
    // Stops the watcher and waits for it.
    ~NetworkConnection();
    NetworkConnection(const NetworkConnection&) = delete;
    NetworkConnection& operator=(const NetworkConnection&) = delete;

    // One attempt on the next slot in turn (the poll thread, every 500 ms while not connected).
    HRESULT TryNextLinkLayer();
    HRESULT TryLinkLayer(LONG kind);
    void CloseActiveNetwork();
    void SetIdle();
    void CloseAll();
    HRESULT AddLinkLayer(LONG kind);
    HRESULT RemoveLinkLayer(LONG kind);
    HRESULT ResetActiveNetwork();

    // The command gate of the request exchange: 0, 0x20000001 link lost, 0x20000003 busy,
    // 0x20000009 anything else.
    int32_t AcquireCommandGate(DWORD timeout_ms);
    void RecoverAfterNoReply(int request_id, int reply_id);

    // From the notification sink: a text is stored before its event is set.
    void SetText(Text which, const std::string& text);
    std::string GetText(Text which) const;
    void Raise(Signal which);
    HANDLE EventOf(Signal which) const { return m_events[which]; }

    State GetState() const;
    LONG ActiveKind() const;
    std::string ActiveNode() const;
    std::array<LONG, 3> Slots() const;
    bool WatcherRunning() const { return m_watcher_started; }

private:
    static DWORD watcher_main(void* self);
    void watch();

    HRESULT open_reported_node();
    HRESULT connect_to_network();
    HRESULT register_driver();
    HRESULT set_driver_initialised();
    HRESULT await_instrument_interface();
    void on_node_removed();
    void on_node_unavailable();
    void on_node_restored();
    void reregister();
    void raise_connected(LONG kind);
    void set_state(State s);
    DWORD wait(std::initializer_list<Signal> signals, DWORD timeout_ms);

    ILinkServer* m_server;
    const LONG m_serial;
    HANDLE m_events[kSignalCount] = {};
    HANDLE m_stop = nullptr;
    HANDLE m_watcher_ended = nullptr;
    bool m_watcher_started = false;
    int m_turn = 1;

    mutable std::recursive_mutex m_server_lock;
    mutable std::recursive_mutex m_state_lock;
    mutable std::mutex m_text_lock;
    std::array<LONG, 3> m_slots;
    std::array<bool, 3> m_opened{};
    LONG m_active_kind = kLinkNone;
    std::string m_active_node;
    State m_state = Idle;
    std::string m_texts[kTextCount];
};
