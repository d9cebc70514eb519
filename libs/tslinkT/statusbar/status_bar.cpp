// The status bar's life (creation, placement, threads, destruction) and its message dispatch.

#include "libs/tslinkT/statusbar/status_bar.h"

#include "libs/tslinkT/core/ts_log.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/module_start.h"
#include "libs/tslinkT/driver/power_monitor.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/screen_runner.h"
#include "libs/tslinkT/statusbar/status_screens.h"
#include "libs/tslinkT/statusbar/statusbar_resource.h"

#include "platform/device/play_sound.h"
#include "platform/files/registry.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/hotkey.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/resource.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

#include <memory>

namespace {

// Builds the strip as a modeless dialog, ties the control objects to its child windows, starts the
// threads that watch for the instrument and takes it all down again. Create leads through
// dialog_proc to Handle and OnInit, and from then on Handle passes window messages to the methods
// that serve them. The poll thread reaches the bar only by sending reports to its window and waits
// for each to be handled. Stopping it therefore needs care: StopPoll serves those sends while it
// waits, and OnControl puts the stop off while such a report is being handled.
TsStatusBar* g_bar = nullptr;

// OnTimer in status_actions.cpp knows these two timers by its own copies of the numbers, 1010 and
// 2006. Change both sides together, or the ticks are taken for one-shot timers and killed.
constexpr UINT_PTR kBatteryTimer = 1010;
constexpr UINT_PTR kCollectorBatteryTimer = 2006;

// Finds the module from the address of a variable inside it, so the dialog and the sounds are
// loaded from the library that holds this code, even when another program hosts it.
HMODULE this_module() {
    return olza::module_from_address(&g_bar);
}

// The bar's pointer arrives with WM_INITDIALOG and is kept in the window. Messages that come
// earlier, such as WM_SETFONT, find no pointer and get FALSE, the dialog's default handling.
INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* bar = reinterpret_cast<TsStatusBar*>(GetWindowLongPtr(hwnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        bar = reinterpret_cast<TsStatusBar*>(lparam);
        SetWindowLongPtr(hwnd, DWLP_USER, lparam);
    }
    return bar ? bar->Handle(hwnd, message, wparam, lparam) : FALSE;
}

// Handed to the poll thread, which frees it. The stop event is only borrowed: StopPoll closes it
// after the thread has ended.
struct PollArgs {
    HWND window;
    HANDLE stop;
};

// The poll thread: clears the lines once, then every 500 ms, while no instrument is connected,
// reports it to the window (event 0) and lets the link layer look for one.
DWORD WINAPI poll_thread(void* p) {
    const std::unique_ptr<PollArgs> owned(static_cast<PollArgs*>(p));
    const PollArgs args = *owned;
    RegisterCurrentThread();
    while (OwnsLinkLock())
        ReleaseLinkLock();
    TsController& c = Controller();
    // The waits on the stop event double as the thread's pause: a timeout means carry on, and
    // anything else, a failed wait included, ends the thread.
    if (WaitForSingleObject(args.stop, 500) != WAIT_TIMEOUT)
        return 0;
    SendMessage(args.window, WM_INSTREPORT, kReportClear, 0);
    for (;;) {
        const bool link_up = LinkConnection().connected;
        if (c.connected && !link_up && !c.suspend_flag)
            SendMessage(args.window, WM_INSTREPORT, kReportLost, 0);
        // The order matters: retry_connect is taken and cleared only when the link is up and the
        // instrument was not refused, so a retry request is not used up while one of the other
        // reasons already holds.
        if (!c.connected && !c.suspend_flag && LinkServerExists() &&
            (!link_up || c.refused || c.retry_connect.exchange(false))) {
            SendMessage(args.window, WM_INSTREPORT, kReportNoInstrument, 0);
            // Handling the report may have set the stop event, so it is looked at again before the
            // search for an instrument begins.
            if (WaitForSingleObject(args.stop, 0) != WAIT_TIMEOUT)
                return 0;
            if (!link_up)
                LinkLookForInstrument();
        }
        if (WaitForSingleObject(args.stop, 500) != WAIT_TIMEOUT)
            return 0;
    }
}

int read_display_mode() {
    return StatusBarMode();
}

// Takes the size from the window's present font and changes weight, character set and face.
// Without a font the structure stays zero and the system picks a default height. The caller owns
// the result; Destroy deletes both fonts made here.
HFONT make_font(HWND hwnd, bool bold) {
    LOGFONTW lf{};
    if (HFONT f = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)))
        GetObject(f, sizeof lf, &lf);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    const std::u16string face = u"ＭＳ ゴシック";
    // copy() writes no terminator, so the next line adds it. The face name has 7 characters and
    // the field holds 32; a longer name would have to stay below that.
    face.copy(lf.lfFaceName, face.size());
    lf.lfFaceName[face.size()] = 0;
    return CreateFontIndirect(&lf);
}

} // namespace

TsStatusBar* StatusBar() {
    return g_bar;
}

void SetStatusBar(TsStatusBar* bar) {
    g_bar = bar;
}

TsStatusBar::TsStatusBar(HWND target) : m_target(target) {}

TsStatusBar::~TsStatusBar() {
    Destroy();
}

// The display mode is read first because CreateDialogParam runs WM_INITDIALOG, and with it the
// whole of OnInit, before it returns.
bool TsStatusBar::Create() {
    m_display_mode = read_display_mode();
    m_hwnd = CreateDialogParam(this_module(), MAKEINTRESOURCE(IDD_STATUSBAR), nullptr, dialog_proc,
                               reinterpret_cast<LPARAM>(this));
    return m_hwnd != nullptr;
}

// Can be called again, as the destructor does: handles and pointers are cleared on the way.
// DestroyWindow runs OnDestroy before it returns, which normally stops the poll thread already;
// the StopPoll below then finds no thread and does nothing.
void TsStatusBar::Destroy() {
    CloseScreens();
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    // Whether or not the host stopped the threads first, none may outlive the window.
    StopPoll();
    StopLinkThread();
    SetStatusBarWindow(nullptr);
    // The current core is withdrawn before the object is freed, so that nobody is handed a pointer
    // to a dead one.
    TsCore::MakeCurrent(nullptr);
    m_core.reset();
    if (m_bold)
        DeleteObject(m_bold);
    if (m_small)
        DeleteObject(m_small);
    m_bold = m_small = nullptr;
}

// IsPostedEvent chooses the way: a posted event returns at once, a sent one blocks until the host
// has handled it. With no target window the event is dropped.
void TsStatusBar::Emit(int code, LPARAM datum) {
    if (!m_target || !IsWindow(m_target))
        return;
    if (IsPostedEvent(code))
        PostMessage(m_target, WM_INSTEVENT, static_cast<WPARAM>(code), datum);
    else
        SendMessage(m_target, WM_INSTEVENT, static_cast<WPARAM>(code), datum);
}

void TsStatusBar::PlayWave(int number, bool wait) {
    PlaySound(MAKEINTRESOURCE(number), this_module(), SND_RESOURCE | (wait ? SND_SYNC : SND_ASYNC));
}

// Sets the stop event, waits for the thread to end and closes both handles. Clearing them makes a
// second call harmless.
void TsStatusBar::StopPoll() {
    if (!m_poll_thread)
        return;
    SetEvent(m_poll_stop);
    // Asked from inside the poll thread's own report, the thread cannot end before this handler
    // returns: it ends by itself after its send, and the window's destruction waits for it.
    if (m_handling_poll > 0)
        return;
    // The poll thread may be sending a report to this thread right now: serve it while waiting.
    LinkWait({m_poll_thread}, INFINITE);
    CloseHandle(m_poll_thread);
    CloseHandle(m_poll_stop);
    m_poll_thread = m_poll_stop = nullptr;
}

void TsStatusBar::OnInit() {
    // Across the whole work area, on its bottom edge, above everything.
    RECT wr{};
    GetWindowRect(m_hwnd, &wr);
    // The height comes from the dialog template and only the width is stretched: with a work area
    // ending at 480 and a height of 40, the strip's top is at 440.
    const int h = wr.bottom - wr.top;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(m_hwnd, HWND_TOPMOST, work.left, work.bottom - h, work.right - work.left, h, SWP_NOACTIVATE);
    // Docked there: the screens get the work area above it.
    olza::display_dock_at_foot(m_hwnd);

    // Id 119 is Ctrl+1, while the others are plain function keys. OnDestroy releases the same set,
    // so a change here belongs there too.
    RegisterHotKey(m_hwnd, 119, MOD_CONTROL, '1');
    for (int id = 120; id <= 135; ++id)
        if (id != 126)
            RegisterHotKey(m_hwnd, id, 0, static_cast<UINT>(id)); // F9..F24 have the ids' codes

    struct Binding {
        int id;
        TsStatusControl* control;
    };
    const Binding bindings[] = {{IDC_SB_BATTERY, &m_battery},
                                {IDC_SB_INSTBATTERY, &m_inst_battery},
                                {IDC_SB_INSTRUMENT, &m_indicator},
                                {IDC_SB_TRACKING, &m_tracking},
                                {IDC_SB_REFLECTOR, &m_reflector_button},
                                {IDC_SB_PRISMCONST, &m_prism_constant},
                                {IDC_SB_DISTMODE, &m_mode_button},
                                {IDC_SB_ANGLE, &m_angle_button},
                                {IDC_SB_INPUTMODE, &m_input_mode},
                                {IDC_SB_MEASURE, &m_measure},
                                {IDC_SB_RECORD, &m_record}};
    // Attached before anything else, because the captions and the change of window procedure below
    // work on the attached windows.
    for (const Binding& b : bindings)
        b.control->Attach(GetDlgItem(m_hwnd, b.id));
    m_mode_button.SetText(u"切替");
    m_angle_button.SetText(u"角度");
    m_reflector_button.SetText(u"NP-OFF");
    ShowPrismConstant();
    // Every control takes Tab and Enter itself (the strip is no dialog loop's window); the
    // measure and record buttons also tell press and release apart (long press).
    for (const Binding& b : bindings)
        m_button_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
            b.control->Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TsStatusBar::ButtonProc)));

    MakeScreens();
    m_core = std::make_unique<TsCore>(m_hwnd, this);
    TsCore::MakeCurrent(m_core.get());
    m_bold = make_font(m_hwnd, true);
    m_small = make_font(m_hwnd, false);
    for (int id : {IDC_SB_LINE1, IDC_SB_LINE2, IDC_SB_LINE3})
        SendDlgItemMessage(m_hwnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(m_bold), TRUE);
    for (int id : {IDC_SB_PRISMCONST, IDC_SB_REFLECTOR})
        SendDlgItemMessage(m_hwnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(m_small), TRUE);

    SetStatusBarWindow(m_hwnd);
    HWND app = m_target;
    // Climbs from the target to its topmost parent, so the link thread gets the application's main
    // window and not a child of it.
    while (app && GetParent(app))
        app = GetParent(app);
    StartLinkThread(m_hwnd, app);
    m_video = std::make_unique<TsVideoRequests>(*this);

    ResetState();
    m_indicator.SetState(3);
    m_indicator.SetState(0);
    // Manual reset: once set, the event stays set, so the stop is seen at whichever wait the poll
    // thread reaches next.
    m_poll_stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    auto args = std::make_unique<PollArgs>(PollArgs{m_hwnd, m_poll_stop});
    m_poll_thread = CreateThread(nullptr, 0, poll_thread, args.get(), 0, nullptr);
    // Ownership passes only if the thread was started; otherwise the unique_ptr still frees the
    // arguments.
    if (m_poll_thread)
        args.release(); // the thread owns them now
    SetTimer(m_hwnd, kBatteryTimer, 60000, nullptr);
    SetTimer(m_hwnd, kCollectorBatteryTimer, 5000, nullptr);
    // Called by hand so the gauge shows a value now and not after the first 5 seconds. This id is
    // a repeating one in OnTimer, so the call does not kill the timer just set.
    OnTimer(kCollectorBatteryTimer);
}

// Runs inside WM_DESTROY, while the window handle is still valid for releasing the hot keys.
void TsStatusBar::OnDestroy() {
    TsLogLine(u"<Destroy>");
    StopPoll();
    for (int id = 119; id <= 135; ++id)
        if (id != 126)
            UnregisterHotKey(m_hwnd, id);
    m_video.reset();
    TsLogLine(u"<Finish>");
}

void TsStatusBar::OnControl(WPARAM code) {
    switch (code) {
    case 0:
        if (m_handling_poll > 0) {
            // The poll thread waits for this very handler: finish the stop once it has returned.
            SetEvent(m_poll_stop);
            // The request posts itself again and is repeated until the count is back at zero; only
            // then is the thread waited for and the controller's stop event set.
            PostMessage(m_hwnd, WM_INSTCONTROL, 0, 0);
            return;
        }
        StopPoll();
        SetEvent(Controller().stop);
        return;
    case 1:
        // The flag is raised before the event, so whoever wakes on the event already finds it set.
        // The poll thread reads the same flag and neither reports nor searches while it is up.
        Controller().suspend_flag = true;
        SetEvent(Controller().suspend);
        cnf::Save();
        return;
    case 99:
        ShowPrismConstant();
        return;
    default:
        return;
    }
}

INT_PTR TsStatusBar::Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        // Stored here because OnInit needs the handle while CreateDialogParam has yet to return it
        // to Create.
        m_hwnd = hwnd;
        OnInit();
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return TRUE;
    case WM_INSTREPORT: {
        const bool from_poll = wparam == kReportClear || wparam == kReportNoInstrument;
        // A count, not a flag, so that nested reports balance. StopPoll and OnControl read it to
        // tell that the poll thread is waiting for this handler, where waiting for the thread in
        // turn would never end.
        m_handling_poll += from_poll ? 1 : 0;
        OnReport(wparam, lparam);
        m_handling_poll -= from_poll ? 1 : 0;
        return TRUE;
    }
    case WM_INSTALERT:
        OnAlert(wparam);
        return TRUE;
    case WM_INSTSCREEN:
        OnScreen(wparam, lparam);
        return TRUE;
    case WM_INSTTURN:
        OnTurn(wparam, lparam);
        return TRUE;
    case WM_INSTREVERSE:
        if (wparam >= 7 && wparam <= 9)
            Reverse(wparam == 7 ? 121 : wparam == 8 ? 122 : 134);
        return TRUE;
    case WM_INSTCONTROL:
        OnControl(wparam);
        return TRUE;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wparam));
        return TRUE;
    case WM_HOTKEY:
        OnHotKey(static_cast<int>(wparam));
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wparam));
        return TRUE;
    case WM_LBUTTONUP:
        // The casts to short keep the sign, since a coordinate can be negative when the pen is
        // released outside the window.
        OnTap(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
        return TRUE;
    case WM_DRAWITEM:
        OnDrawItem(reinterpret_cast<const void*>(lparam));
        return TRUE;
    case WM_INSTTRACKSET:
    case WM_INSTTURNSET:
    case WM_INSTPOWERDLG:
        TsScreenRunner::OnScreenMessage(*this, message, wparam);
        return TRUE;
    default:
        return FALSE;
    }
}
