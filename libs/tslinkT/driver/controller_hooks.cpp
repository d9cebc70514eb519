/*
 * Keeps one process-wide record of the link (status bar window, connection state, reply deadline)
 * behind a mutex, and turns link events into messages to that window. Connected and lost events
 * only change the record, a suspension changes it and is also sent, and angle reports, states,
 * keys, texts and live frames are only sent on. The sends are synchronous and run with the mutex
 * released. SetReplyDeadline sets the limit that MayExtendWait later tests.
 */
#include "libs/tslinkT/driver/controller_hooks.h"

#include "libs/tslinkT/driver/request_transaction.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

struct Controller {
    std::mutex lock; // the controller's data lock
    HWND window = nullptr;
    LinkConnectionState connection;
    bool hold = false;
    uint64_t deadline = 0;
};

Controller& controller() {
    static Controller c;
    return c;
}

// The handle is copied out under the lock and the send runs without it: std::mutex is not
// recursive, so a window procedure calling LinkConnection during the send would otherwise
// deadlock. SendMessage returns only after the message is handled, so the record has to live no
// longer than this call.
void send(UINT message, WPARAM wparam, const void* record) {
    const HWND w = StatusBarWindow();
    if (!w || !IsWindow(w))
        return;
    SendMessage(w, message, wparam, reinterpret_cast<LPARAM>(record));
}

} // namespace

void SetStatusBarWindow(HWND window) {
    Controller& c = controller();
    std::lock_guard g(c.lock);
    c.window = window;
}

HWND StatusBarWindow() {
    Controller& c = controller();
    std::lock_guard g(c.lock);
    return c.window;
}

void PostLinkEvent(int code, const void* record) {
    Controller& c = controller();
    switch (code) {
    case kLinkEventConnected: {
        const auto* r = static_cast<const ConnectedRecord*>(record);
        std::lock_guard g(c.lock);
        c.connection.connected = true;
        c.connection.suspended = false;
        // A null record counts as not radio and gives kind 1.
        c.connection.link_kind = r && r->radio ? 2 : 1;
        return;
    }
    case kLinkEventSuspended: {
        {
            std::lock_guard g(c.lock);
            c.connection.suspended = true;
        }
        send(WM_INSTREPORT, kReportSuspended, nullptr);
        return;
    }
    case kLinkEventLost: {
        std::lock_guard g(c.lock);
        c.connection = {};
        return;
    }
    case kLinkEventReport:
        send(WM_INSTREPORT, kReportAngles, record);
        return;
    case kLinkEventState:
    case kLinkEventKey:
    case kLinkEventText:
    case kLinkEventLiveFrame:
        // Codes 5..8 become 21..24, for example a live frame: 8 - 5 + 21 = 24.
        send(WM_INSTREPORT, static_cast<WPARAM>(code - kLinkEventState + 21), record);
        return;
    default:
        return; // 4, the measurement notices, are not used
    }
}

LinkConnectionState LinkConnection() {
    Controller& c = controller();
    std::lock_guard g(c.lock);
    return c.connection;
}

void ResetLinkConnection() {
    Controller& c = controller();
    std::lock_guard g(c.lock);
    c.connection = {};
    c.hold = false;
    c.deadline = 0;
}

void ReportInstrumentFound() {
    send(WM_INSTREPORT, kReportInstrumentFound, nullptr);
}

void RequestReconnect() {
    send(WM_INSTCONTROL, 1, nullptr);
}

int32_t ControllerSerial() {
    HMODULE unit = LoadLibrary(u"unitcore");
    if (!unit)
        return 0;
    using GetSerial = int (*)(char*, int);
    int32_t serial = 0;
    if (auto get = reinterpret_cast<GetSerial>(GetProcAddress(unit, "GetSerialNumber"))) {
        char text[256] = {};
        if (get(text, sizeof text) && text[0])
            serial = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    }
    FreeLibrary(unit);
    return serial;
}

double LookupSetting(const char* name) {
    (void)name;
    return 0.0;
}

bool MayExtendWait() {
    Controller& c = controller();
    std::lock_guard g(c.lock);
    // After ResetLinkConnection the hold is clear and the deadline is 0, so the answer is false
    // until SetReplyDeadline is called.
    return c.hold || olza::clock_now_ms() < c.deadline;
}

void SetReplyDeadline(int on) {
    Controller& c = controller();
    std::lock_guard g(c.lock);
    if (on) {
        c.deadline = olza::clock_now_ms() + ImReplyTimeout();
        c.hold = false;
    } else {
        c.hold = true;
    }
}
