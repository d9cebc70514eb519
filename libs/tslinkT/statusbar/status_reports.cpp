// The status bar's side of the worker threads: reports, connection messages, the next command
// and its end, the reset of the window state, and the screen requests it serves.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/input_state_windows.h"
#include "libs/tslinkT/core/model_table.h"
#include "libs/tslinkT/core/pass_port.h"
#include "libs/tslinkT/core/report_hold.h"
#include "libs/tslinkT/core/ts_log.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/screens/soft_reset_dialog.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/instrument_identity.h"
#include "libs/tslinkT/statusbar/screen_runner.h"
#include "libs/tslinkT/statusbar/status_bar.h"
#include "libs/tslinkT/statusbar/statusbar_resource.h"
#include "libs/tslinkT/statusbar/video_requests.h"
#include "protocols/tswire/link_notices.h"

#include "outside/beeper/beeper.h"

#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/device/play_sound.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/focus.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Turns the worker threads' reports into window state and hands the next command back to them.
// OnReport dispatches by kind: a new connection goes through OnConnected, which requests the level
// screen, and AfterLevel then enables the controls. NextCommand takes a number from the queue, and
// CommandEnded acts on its result. A result whose top four bits are 2 is a failure (0x20000005 is
// one, 0x10000005 is not) and leads to ResetState, which drops the queue and asks for a new
// connection through retry_connect.
bool failed(int32_t r) {
    return (static_cast<uint32_t>(r) & 0xF0000000u) == 0x20000000u;
}

// Makes one UTF-16 unit of each byte, so it suits ASCII text and does not decode UTF-8. The
// unsigned loop variable keeps high bytes from being sign-extended: 0xE9 becomes 0x00E9, not
// 0xFFE9.
std::u16string widen(const std::string& s) {
    std::u16string out;
    for (unsigned char ch : s)
        out.push_back(ch);
    return out;
}

// Groups count from 1. A number outside 1 to 7 gives an empty string rather than null, because
// widen builds a std::string from the result.
const char* group_name(int group) {
    static const char* names[] = {"OS", "Update", "Comms", "Protocol", "Interface", "Hardware", "Software"};
    return group >= 1 && group <= 7 ? names[group - 1] : "";
}

void error_box(HWND owner, const std::u16string& text) {
    MessageBox(owner, text.c_str(), u"", MB_OK | MB_ICONERROR);
}

constexpr UINT WM_INPSTATE = 0x0400 + 101;

// The link server's registration when its object could not be made.
void register_link_server(HWND owner) {
    // Becomes true once DllRegisterServer has been found and called. Otherwise the user is told
    // that the component is missing, and no restart follows.
    bool registered = false;
    if (HMODULE ps = LoadLibrary(u"\\Windows\\linkhostps.dll")) {
        using RegisterFn = HRESULT (*)();
        if (auto reg = reinterpret_cast<RegisterFn>(GetProcAddress(ps, "DllRegisterServer"))) {
            reg();
            registered = true;
        }
        FreeLibrary(ps);
    }
    // The command line holds the arguments only, as the device passes them.
    std::u16string args = u"-regserver";
    PROCESS_INFORMATION pi{};
    // CreateProcess may write into its command line, so it gets the buffer of a string object and
    // not a literal.
    if (CreateProcess(u"\\Windows\\linkhost.exe", args.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      nullptr, &pi)) {
        // Blocks until the registration process has ended, so that the restart below cannot cut it
        // off.
        WaitForSingleObject(pi.hProcess, INFINITE);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    if (!registered) {
        MessageBox(owner, u"KLPコンポーネントが見つかりません。\nOSを再インストールしてください。", u"",
                   MB_OK | MB_ICONSTOP);
        return;
    }
    // The user learns why the device restarts and what to check afterwards; the reset starts
    // when the notice is closed.
    SoftResetDialog notice;
    notice.DoModal();
    std::u16string reset = u"-softreset -noprompt";
    CreateProcess(u"\\Windows\\unittool.exe", reset.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                  nullptr, nullptr);
}

} // namespace

int TsStatusBar::ShowInputMode() {
    const int m = KeypadInputMode();
    m_input_mode.SetText(m == 1 ? u"AB" : m == 2 ? u"ab" : u"12");
    return m;
}

// Returns at most 127 characters; longer text is cut. The zeroed buffer makes an absent control
// read as an empty line.
std::u16string TsStatusBar::LineText(int id) const {
    WCHAR buf[128] = {};
    GetDlgItemText(m_hwnd, id, buf, 128);
    return buf;
}

void TsStatusBar::SetLine(int id, const std::u16string& text) {
    SetDlgItemText(m_hwnd, id, text.c_str());
}

// The reflector button also needs bit 4 of m_cap1, so the capabilities have to be in before the
// controls are enabled. CommandEnded applies the same test after command 30.
void TsStatusBar::EnableControls(bool on) {
    for (int id :
         {IDC_SB_TRACKING, IDC_SB_PRISMCONST, IDC_SB_DISTMODE, IDC_SB_ANGLE, IDC_SB_MEASURE, IDC_SB_RECORD})
        EnableWindow(GetDlgItem(m_hwnd, id), on);
    EnableWindow(GetDlgItem(m_hwnd, IDC_SB_REFLECTOR), on && (m_cap1 & (1u << 4)));
    m_controls_enabled = on;
}

// Brings window and controller back to the unconnected state after a lost link, a failed command
// or an error notice, and while waiting. Of the distance state only the beep choice survives.
// m_running_command is not touched; CommandEnded clears it.
void TsStatusBar::ResetState() {
    TsController& c = Controller();
    if (m_core)
        M().Reset();
    const int beep = m_dist.beep;
    m_dist = TsDistanceState{};
    m_dist.beep = beep;
    m_measure.SetState(0);
    CloseScreens();
    if (m_video)
        m_video->HideScreen();
    // Set directly, because StopTracking, ToggleLaser and ToggleGuideLight would queue commands
    // and emit events for a connection that is being given up.
    m_tracking_kind = 0;
    m_locked = false;
    m_laser = false;
    m_guide = 0;
    m_tracking.SetState(0);
    m_reflector_button.SetState(0);
    ShowLongRangeMark(); // the reflector is the prism again
    ShowInputMode();
    m_inst_battery.SetState(TsBatteryGauge::kNoValue);
    // The same values that the switching methods write for off, so the controller agrees with the
    // marks just cleared: tracking 1, guide light 1, laser 0.
    c.tracking_param = 1;
    c.distance_param = 3;
    c.reflector_param = 2;
    c.laser_param = 0;
    c.guide_param = 1;
    EnableControls(false);
    for (UINT_PTR t = 1001; t <= 1004; ++t)
        KillTimer(m_hwnd, t);
    m_prism_hold = false;
    for (int id = 1010; id <= 1012; ++id)
        SetLine(id, u"");
    m_tilt_watch = false;
    m_tilt_count = 0;
    m_face2_suspended = true;
    m_link_kind = 0;
    m_cap1 = m_cap2 = 0;
    ClearConnectedModel();
    m_queue.Clear();
    if (m_core)
        m_core->SetJoystickActive(false);
    m_search_running = false;
    m_api_search = false;
    m_tilt_alarm = false;
    m_connected = false;
    c.connected = false;
    c.retry_connect = true;
}

void TsStatusBar::OnReport(WPARAM kind, LPARAM datum) {
    TsController& c = Controller();
    switch (kind) {
    case kReportClear:
        for (int id = 1010; id <= 1012; ++id)
            SetLine(id, u"");
        return;
    case kReportNoInstrument:
        // The poll thread looked before it sent: a connection that has completed or is being
        // made since then stands, and the commands queued meanwhile stay.
        if (m_connected || m_running_command == 1)
            return;
        // Emptied first, so that connect command 1 is the next one taken and nothing meant for an
        // earlier connection follows it.
        m_queue.Clear();
        m_queue.Append(1);
        // This connect is the retry a reset asked for (at the start too): once it has ended
        // without a failure, none follows.
        c.retry_connect = false;
        m_indicator.SetState(0);
        for (int id = 1010; id <= 1012; ++id)
            SetLine(id, u"");
        Emit(kEvNoInstrument);
        return;
    case kReportConnecting:
        SetLine(1010, u"");
        SetLine(1011, u"機器と接続中");
        SetLine(1012, u"");
        return;
    case kReportCapabilities:
        // The low half goes to m_cap1 and the high half to m_cap2: 0x00050210 gives 0x0210 and
        // 0x0005.
        m_cap1 = static_cast<uint16_t>(datum & 0xFFFF);
        m_cap2 = static_cast<uint16_t>((static_cast<uint32_t>(datum) >> 16) & 0xFFFF);
        M().capability1 = m_cap1;
        M().capability2 = m_cap2;
        // A stored method the instrument lacks falls back to 0; otherwise StartTracking(-1) would
        // find its capability bit missing and return.
        if ((cnf::Int(cnf::kAimMethod) == 1 && !(m_cap2 & 1u)) ||
            (cnf::Int(cnf::kAimMethod) == 2 && !(m_cap2 & 2u)))
            cnf::SetInt(cnf::kAimMethod, 0);
        RestoreStoredVideoSettings();
        if (cnf::Int(cnf::kTrackingTime) == 0)
            cnf::SetInt(cnf::kTrackingTime, 3);
        return;
    case kReportConnected:
        OnConnected(static_cast<int>(datum));
        return;
    case kReportLost:
        SetEvent(c.port_close);
        ResetState();
        PlayWave(893, false);
        c.connected = false;
        return;
    case kReportNextCommand:
        // Noted here and cleared in CommandEnded, so that in between SearchClosed and the
        // no-instrument report can tell what is running. The number goes back through the pointer
        // in datum, so the sender has to wait for the reply.
        m_running_command = NextCommand();
        if (datum)
            *reinterpret_cast<uint16_t*>(datum) = m_running_command;
        return;
    case kReportCommandEnded:
        CommandEnded(c.current, static_cast<int32_t>(datum));
        return;
    case 20:
        if (datum)
            HandleInstrumentReport(*reinterpret_cast<const TsReport*>(datum));
        return;
    case kReportKey:
        if (datum)
            OnKey(reinterpret_cast<const StateNotice*>(datum)->code_a,
                  reinterpret_cast<const StateNotice*>(datum)->code_b);
        return;
    case 22:
        if (datum) {
            // Reset before the box opens: a message box keeps dispatching messages, and their
            // handlers would otherwise still meet the state of the broken connection.
            ResetState();
            const int group = reinterpret_cast<const KeyNotice*>(datum)->code;
            const std::u16string text = u"Quarn Series ERROR:\n Error group: " + widen(group_name(group));
            TsLogLine(text);
            error_box(m_hwnd, text);
        }
        return;
    case 23:
        if (datum) {
            ResetState();
            const auto* n = reinterpret_cast<const TextNotice*>(datum);
            std::string info;
            // Read by its length, not up to a terminator, and without line feeds so that it stays
            // on one line of the box.
            for (int i = 0; n->text && i < n->text_length; ++i)
                if (n->text[i] != '\n')
                    info.push_back(n->text[i]);
            error_box(m_hwnd, u"Quarn Series LONG ERROR:\nReporting FI: " +
                                  widen(std::to_string(n->first_word)) + u"\nError Group : " +
                                  widen(group_name(n->code)) + u"\nInfo Length : " +
                                  widen(std::to_string(n->text_length)) + u"\nInfo String :" + widen(info));
        }
        return;
    case kReportBytesArrived:
        if (m_core)
            HandleBytesArrived(*m_core);
        return;
    case 31:
        OnCommand(static_cast<int>(datum));
        return;
    case kReportPadMode: {
        // The strip's indicator, the suite's screens and the library's own screens alike.
        const int m = ShowInputMode();
        for (const HWND wnd : InputStateWindows())
            SendMessage(wnd, WM_INPSTATE, static_cast<WPARAM>(m), 0);
        return;
    }
    case kReportWaiting:
        // ResetState empties the three lines, so the waiting text can only be set after it.
        ResetState();
        m_indicator.SetState(3);
        SetLine(1010, u"");
        SetLine(1011, u"待機中...");
        SetLine(1012, u"");
        return;
    default:
        if (m_video)
            m_video->OnReport(kind);
        return;
    }
}

void TsStatusBar::OnAlert(WPARAM number) {
    static const std::map<WPARAM, std::u16string> texts = {
        {0, u"機器は現在ロックされています。\n機器をリセットしてください。"},
        {1, u"機器に接続できません。\n機器をリセットしてください。"},
        {2, u"インターフェースバージョンが古いため、接続できません。\n機器をアップグレードしてください。"},
        {3, u"インターフェースバージョンが違うため、接続できません。\nソフトウェアを更新してください。"},
        {10, u"ファームウェアバージョンが古いため、ビデオ画面でのタップ旋回が行えません。"},
        {11, u"ファームウェアバージョンが古いため、ビデオ画面でのスナップショットが行えません。"},
    };
    // Number 99 is no message but the request to register the link server. Other numbers without
    // an entry in the table are ignored.
    if (number == 99) {
        register_link_server(m_hwnd);
        return;
    }
    if (const auto it = texts.find(number); it != texts.end())
        MessageBox(m_hwnd, it->second.c_str(), u"", MB_OK | MB_ICONSTOP);
}

void TsStatusBar::OnConnected(int kind) {
    TsController& c = Controller();
    m_link_kind = kind;
    M().link_kind = static_cast<uint16_t>(kind);
    CheckConnectedModel();
    // Whatever was queued before the connection stood is dropped; the commands of this connection
    // start from an empty queue.
    m_queue.Clear();
    m_indicator.SetState(1);
    for (int id = 1010; id <= 1012; ++id)
        SetLine(id, u"");
    PlayWave(887, true);
    m_connected = true;
    c.connected = true;
    c.refused = false;
    c.retry_connect = false;
    // Clearing m_face2_suspended lets NextCommand give out command 22 when idle, and clearing
    // m_level_done lets AfterLevel run its once-per-connection part again.
    m_face2_suspended = false;
    m_level_done = false;
    Emit(kEvConnected);
    CloseScreens();
    // Posted, so the level screen opens from the message loop once this handler has returned, not
    // inside the connection report.
    PostMessage(m_hwnd, WM_INSTSCREEN, 0, 0);
}

void TsStatusBar::CheckConnectedModel() {
    const int model = InstrumentIdentity().model_code;
    SetConnectedModel(model);
    // The stored ppm is calculated again from the stored temperature and pressure as soon as the
    // model is set. A listed model without a formula brings up the message that no atmospheric
    // correction is possible.
    CnfUpdate([](TsCnfRecord& r) { r.ppm = CalcPPM(r.temperature, r.pressure); });
    TsModelCoefficients m;
    if (ConnectedModel(&m) && !m.formula)
        MessageBox(m_hwnd,
                   olza::format(u"モデル番号(%ld)\n\n未対応の機種のため、気象補正を行えません。",
                                static_cast<long>(model))
                       .c_str(),
                   u"", MB_OK | MB_ICONEXCLAMATION);
}

// Queued commands go first, and command 22 is never queued but made up when idle. The order of the
// tests matters: RenderFace2() is not called while reports are held, but it is called while face 2
// is suspended. 0 means that there is nothing to run.
uint16_t TsStatusBar::NextCommand() {
    if (!m_queue.Empty())
        return m_queue.TakeFirst();
    // Idle: the instrument's face-2 display follows the lines (or the level screen).
    if (m_connected && m_link_kind == 1 && !ReportsHeld() && RenderFace2() && !m_face2_suspended)
        return 22;
    return 0;
}

void TsStatusBar::CommandEnded(uint16_t command, int32_t result) {
    // Cleared before any box can open, so that messages handled meanwhile see no command running.
    m_running_command = 0;
    if (command < 1 || command > 40) {
        if (LogOn()) {
            char text[64];
            std::snprintf(text, sizeof text, "Unknown Command [%d]", command);
            TsLogLine(widen(text));
            error_box(m_hwnd, widen(text));
        }
        return;
    }
    // The event is kept until the end, so that listeners hear of it after the failure handling; -1
    // means that there is none.
    int posted = -1;
    switch (command) {
    case 1:
        if (failed(result))
            Controller().retry_connect = true;
        break;
    case 3:
        // Applies only while a measurement is still wanted. A retry goes to the front, so nothing
        // queued slips in between, and a target ID mismatch ends the measurement. Other results
        // make the window accept, which Lock relies on to start the measurement again.
        if (m_dist.requested) {
            if (result == kResRetry) {
                m_queue.InsertFront(3);
            } else if (result == kResTargetIdMismatch) {
                StopDistance();
                PlayWave(893, false);
                SetLine(1012, u"ﾀｰｹﾞｯﾄID違い");
            } else {
                m_dist.accepting = true;
            }
        }
        break;
    case 4:
        if (m_wait_mode == 1)
            CloseWaitScreen(1);
        if (m_wait_mode != 6)
            PlayWave(894, true);
        break;
    case 5:
        // What follows a turn depends on the wait mode: 1 closes its screen, 6 goes on after two
        // seconds and 7 after a one-millisecond timer, so from the message loop. Mode 8 stays
        // silent, and the remaining modes only play the sound.
        if (m_wait_mode == 1) {
            CloseWaitScreen(1);
            PlayWave(894, true);
        } else if (m_wait_mode == 6) {
            SetTimer(m_hwnd, 1006, 2000, nullptr);
        } else if (m_wait_mode == 7) {
            SetTimer(m_hwnd, 1007, 1, nullptr);
        } else if (m_wait_mode != 8) {
            PlayWave(894, true);
        }
        break;
    case 9:
        if (m_wait_mode == 2)
            CloseWaitScreen(1);
        break;
    case 21:
        // Results from 0x10000000 upwards stay silent even when they are no failure: 0 plays the
        // sound, 0x10000001 does not.
        if (!failed(result) && result < 0x10000000)
            PlayWave(898, false);
        break;
    case 23:
    case 24:
    case 25:
    case 26:
        // Command 23 gives kEvTurnEnded itself and 25 the event two above it, so these four events
        // must stay consecutive and in command order.
        posted = kEvTurnEnded + (command - 23);
        break;
    case 27:
        posted = kEvInjected;
        break;
    case 30:
        EnableWindow(GetDlgItem(m_hwnd, IDC_SB_TRACKING), TRUE);
        EnableWindow(GetDlgItem(m_hwnd, IDC_SB_REFLECTOR), (m_cap1 & (1u << 4)) != 0);
        break;
    case 39:
        CloseWaitScreen(1);
        if (m_video)
            m_video->StillStopped();
        break;
    default:
        break;
    }
    if (failed(result)) {
        // Comes before the box, as with the error notices; the box then reports a connection
        // already given up, and retry_connect is set again.
        ResetState();
        char head[64];
        std::snprintf(head, sizeof head, "Command Failed [%d](0x%X)\n\n", command,
                      static_cast<unsigned>(result));
        std::u16string text = widen(head) + widen(LinkResultName(result));
        // A connect that failed on a setting says which, so that a stored value the instrument
        // refuses can be found and changed.
        if (const std::u16string_view setting = ConnectSettingName(Controller().failed_setting);
            command == 1 && !setting.empty())
            text += u"\n\n次の設定を送れませんでした。\n" + std::u16string(setting);
        TsLogLine(text);
        error_box(m_hwnd, text);
    }
    // Runs after a failure too, as the video screens wait for the end of a turn whatever its
    // result.
    if (m_video && (command == 5 || command == 7))
        m_video->TurnEnded();
    if (posted >= 0)
        Emit(posted);
}

void TsStatusBar::AfterLevel() {
    m_tilt_watch = Controller().compensator != 0;
    m_tilt_count = 0;
    // The tilt watch above is renewed on each call, the rest runs once per connection, since only
    // OnConnected clears m_level_done.
    if (m_level_done)
        return;
    m_level_done = true;
    EnableControls(true);
    if (m_link_kind == 2)
        StartTracking(-1);
    // Nothing here sets this flag again, so the correction screen is offered after the first
    // connection only and not after a reconnect.
    if (m_first_connection) {
        m_first_connection = false;
        if (cnf::Int(cnf::kShowCorrectionAtStart) > 0)
            PostMessage(m_hwnd, WM_INSTSCREEN, 100, 0);
    }
}

void TsStatusBar::OnScreen(WPARAM code, LPARAM arg) {
    // Requests 14, 110 and 111 leave a running measurement alone; any other request stops it, even
    // one that a later handler serves.
    if (code != 14 && code != 110 && code != 111)
        StopDistance();
    switch (code) {
    case 0:
        RunLevelScreen();
        return;
    case 4:
        OpenWait(1);
        return;
    case 5:
        if (arg == 0) {
            // Set before the screen opens, because SearchClosed clears it when the search is over.
            m_search_running = true;
            OpenWait(2);
        } else {
            CancelSearch();
        }
        return;
    default:
        // The video part is asked first, and a request it does not take goes on to the screen
        // runner.
        if (m_video && m_video->OnRequest(code, arg))
            return;
        TsScreenRunner::OnScreen(*this, static_cast<int>(code), arg);
        return;
    }
}
