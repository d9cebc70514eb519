#pragma once
// The module-wide state behind the link server life cycle and the request transaction (for
// their sources only).

#include "libs/tslinkT/driver/link_callback.h"
#include "libs/tslinkT/driver/network_connection.h"

#include "protocols/tswire/im_records.h"
#include "protocols/tswire/link_message.h"

#include <atomic>
#include <memory>
#include <mutex>

struct LinkServerState {
    // Guards the pointers and handles below against creation and release.
    std::mutex lock;
    ILinkServer* server = nullptr;
    std::atomic<bool> ready{false};
    // Cleared first when the server is released, so that messages still queued at the server
    // are dropped instead of reaching a window whose thread may be waiting for the release.
    std::atomic<bool> delivering{false};
    std::atomic<bool> radio{false};
    HANDLE request_mutex = nullptr;
    HANDLE reply_event = nullptr;
    HANDLE suspended_event = nullptr;
    HANDLE lost_event = nullptr;
    std::unique_ptr<NetworkConnection> connection;
    std::array<LONG, 3> slots{0, 9, 4};
    LONG serial = 0;

    // The waiting request.
    std::mutex reply_lock;
    uint16_t expected_reply = 0;
    LinkMessage* reply_target = nullptr;
    DWORD reply_thread = 0; // the thread that made the waiting request
    // Set with the reply event: what the requester watches before it sleeps on the event.
    std::atomic<bool> reply_arrived{false};

    std::unique_ptr<LinkCallback> callback;
};

LinkServerState& link_state();
