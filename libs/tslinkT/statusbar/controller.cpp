#include "libs/tslinkT/statusbar/controller.h"

#include "libs/tslinkT/core/pass_port.h"
#include "libs/tslinkT/core/ts_log.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/power_monitor.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/statusbar/cnf_access.h"

#include "outside/padstate/padstate.h"

#include "platform/com/com_api.h"
#include "platform/core/handles.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr WPARAM kAppExit = 0xE141;

std::atomic<HWND> g_window{nullptr};
std::atomic<HWND> g_app{nullptr};
std::atomic<bool> g_running{false};
std::atomic<DWORD> g_thread_id{0};

HANDLE make_event() {
    return CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

void send_report(WPARAM kind, LPARAM datum) {
    const HWND w = g_window.load();
    if (w && IsWindow(w))
        SendMessage(w, WM_INSTREPORT, kind, datum);
}

// The suspend loop: the link layer rests until the device has resumed, then a new connection
// starts.
void suspend_loop(TsController& c) {
    if (LogOn())
        TsLogLine(u"<nimbraIMDriver_OnSuspend>");
    LinkSuspend();
    c.connected = true; // the poll thread must not try to connect meanwhile
    if (!c.suspend_flag) {
        send_report(kReportWaiting, 0);
    }
    while (c.suspend_flag) {
        send_report(kReportWaiting, 0);
        if (LinkWait({c.stop}, 500) == WAIT_OBJECT_0)
            return;
        if (DeviceResumed()) {
            c.suspend_flag = false;
            break;
        }
    }
    if (LogOn())
        TsLogLine(u"<nimbraIMDriver_OnResume>");
    LinkResume();
    c.connected = false;
}

// One idle tick: asks the window for its next command and runs it.
void run_next(TsController& c) {
    uint16_t command = 0;
    LinkLock();
    send_report(kReportNextCommand, reinterpret_cast<LPARAM>(&command));
    c.current = command;
    LinkUnlock();
    if (command == 0)
        return;
    const int32_t result = RunCommand(command);
    LinkLock();
    send_report(kReportCommandEnded, static_cast<LPARAM>(result));
    c.current = 0;
    LinkUnlock();
}

void after_loop(TsController& c) {
    if (TsPassPort* port = TsPassPort::Current())
        port->Close();
    if (c.handshake_ok && LinkConnection().link_kind != 2 && LinkConnection().connected) {
        LinkStop();
        LinkLaser(0);
        LinkGuideLight(1);
    }
    LinkReleaseServer();
    const HWND app = g_app.load();
    if (app && IsWindow(app))
        PostMessage(app, WM_COMMAND, kAppExit, 0);
}

DWORD link_thread(void*) {
    while (OwnsLinkLock())
        ReleaseLinkLock();
    TsController& c = Controller();
    g_thread_id = GetCurrentThreadId();
    // The link server is made and released on this thread, so it joins the multithreaded
    // apartment itself: the library's start cannot join it for the program's thread when that
    // thread is already in a single-threaded one (an input panel loaded before the library).
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    LinkCreateServer();
    if (!LinkServerExists()) {
        const HWND w = g_window.load();
        if (w && IsWindow(w))
            SendMessage(w, WM_INSTALERT, 99, 0);
    } else {
        c.server_missing = false;
    }
    c.connected = false;
    const HANDLE multitap = Padstate_GetMultitapEvent();
    for (;;) {
        const DWORD r = multitap ? LinkWait({c.stop, c.suspend, c.port_close, multitap}, 100)
                                 : LinkWait({c.stop, c.suspend, c.port_close}, 100);
        if (r == WAIT_OBJECT_0)
            break;
        if (r == WAIT_OBJECT_0 + 1) {
            ResetEvent(c.suspend);
            suspend_loop(c);
        } else if (r == WAIT_OBJECT_0 + 2) {
            ResetEvent(c.port_close);
            if (TsPassPort* port = TsPassPort::Current())
                port->Close();
        } else if (r == WAIT_OBJECT_0 + 3) {
            send_report(kReportPadMode, 0);
        } else if (r == WAIT_TIMEOUT && LinkConnection().connected) {
            run_next(c);
        }
    }
    after_loop(c);
    if (com)
        CoUninitialize();
    g_running = false;
    SetEvent(c.ended);
    return 0;
}

bool ends_operation(const TsReport& r) {
    return r.result != kResRunning;
}

} // namespace

TsController& Controller() {
    static TsController c;
    return c;
}

void StartLinkThread(HWND window, HWND app) {
    TsController& c = Controller();
    for (HANDLE* h : {&c.stop, &c.suspend, &c.port_close, &c.reply, &c.abort, &c.ended}) {
        if (!*h)
            *h = make_event();
        ResetEvent(*h);
    }
    c.suspend_flag = false;
    c.handshake_ok = false;
    c.server_missing = true;
    c.current = 0;
    g_window = window;
    g_app = app;
    g_thread_id = 0;
    g_running = true;
    StartRegisteredThread(link_thread, nullptr);
}

void StopLinkThread() {
    TsController& c = Controller();
    if (!c.stop)
        return; // never started, or stopped and closed already
    SetEvent(c.stop);
    // The link thread may be sending a report to this very thread: serve it while waiting.
    LockScope scope(false);
    scope.Release();
    LinkWait({c.ended}, INFINITE);
    // The body has returned; the thread itself runs the library's code to its last instruction.
    if (const auto entry = FindEntry(g_thread_id.load()); entry && entry->handle)
        LinkWait({entry->handle}, 5000);
    g_window = nullptr;
    g_app = nullptr;
    for (HANDLE* h : {&c.stop, &c.suspend, &c.port_close, &c.reply, &c.abort, &c.ended}) {
        CloseHandle(*h);
        *h = nullptr;
    }
}

bool LinkThreadRunning() {
    return g_running;
}

void Expect(Await kind) {
    TsController& c = Controller();
    std::lock_guard g(c.lock);
    c.awaited = kind;
    c.await_thread = 0;
    c.reply_result = 0;
    ResetEvent(c.reply);
}

void ExpectAfterReply(Await kind) {
    const DWORD thread = GetCurrentThreadId();
    const uint64_t replies = ImRepliesReceived(thread) + 1;
    Expect(kind);
    TsController& c = Controller();
    std::lock_guard g(c.lock);
    c.await_thread = thread;
    c.await_replies = replies;
}

void MatchInstrumentReport(const TsReport& r) {
    TsController& c = Controller();
    std::lock_guard g(c.lock);
    c.tracking_status = r.tracking.status;
    c.target_id_state = r.tracking.id_state;
    // A report the instrument sent before it took the request says nothing about that request:
    // its result is still the one of the operation before.
    if (c.await_thread && ImRepliesReceived(c.await_thread) < c.await_replies)
        return;
    bool ends = false;
    switch (c.awaited) {
    case Await::None:
    case Await::Never:
        break;
    case Await::AnyReport:
        ends = true;
        break;
    case Await::Stopped:
        ends = r.state == 2;
        break;
    case Await::TurnEnded:
    case Await::SearchEnded:
    case Await::Parameters:
    case Await::Radio:
    case Await::TrackingTime:
        ends = ends_operation(r);
        break;
    case Await::Locked:
        ends = r.tracking.status == 3;
        break;
    case Await::Laser:
        ends = r.laser == c.laser_wanted;
        break;
    case Await::Distance:
        ends = r.distance_new && r.distance_taken;
        if (ends)
            c.focus_distance = r.slope_distance;
        break;
    }
    if (ends) {
        c.reply_result = r.result;
        c.awaited = Await::None;
        SetEvent(c.reply);
    }
}

int32_t WaitForAnswer(DWORD timeout_ms) {
    TsController& c = Controller();
    for (;;) {
        const DWORD r =
            LinkWait({c.stop, c.suspend, c.port_close, c.reply, c.abort}, timeout_ms ? timeout_ms : 100);
        switch (r) {
        case WAIT_OBJECT_0:
        case WAIT_OBJECT_0 + 1:
            LinkStop();
            return kResInterrupted;
        case WAIT_OBJECT_0 + 2:
            return kResInterrupted;
        case WAIT_OBJECT_0 + 3:
            ResetEvent(c.reply);
            return 0;
        case WAIT_OBJECT_0 + 4:
            ResetEvent(c.abort);
            ExpectAfterReply(Await::Stopped);
            LinkStop();
            WaitForAnswer(10000);
            return kResInterrupted;
        default:
            if (timeout_ms == 0 || MayExtendWait())
                continue;
            {
                std::lock_guard g(c.lock);
                c.awaited = Await::None;
            }
            return kResTimeout;
        }
    }
}

int TargetCode(int tracking, int reflector, const TsFeatures& f) {
    if (tracking == 1 && reflector == 2 && cnf::Int(cnf::kLongRangePrism) && f.Has1(1))
        return 5;
    if (tracking == 2 && cnf::Int(cnf::kTargetId) > 0 && cnf::Int(cnf::kAimMethod) == 0 && f.Has1(3)) {
        switch (cnf::Int(cnf::kTargetKind)) {
        case 1:
        case 11:
            return f.Has1(10) ? 6 : 3;
        case 3:
        case 13:
        case 22:
            return f.Has1(11) ? 8 : 3;
        case 21:
            return f.Has1(15) ? 7 : f.Has1(11) ? 8 : f.Has1(10) ? 6 : 3;
        default:
            return 3;
        }
    }
    return reflector;
}
