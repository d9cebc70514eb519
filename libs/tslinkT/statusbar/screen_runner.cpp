/*
 * Runs the status bar's modal screens and carries out what they return: menu actions, stored
 * settings, turns and the automatic runs. One runner per status bar is made on first use and works
 * directly on the bar's fields. Screen codes arrive through OnScreen, timer ticks through OnTimer
 * and messages from open screens through OnScreenMessage. Settings travel from the shared record
 * into a screen and back after OK, and instrument work goes to the bar's command queue. An empty
 * result from RunScreen means the bar has gone, so the callers return at once without touching
 * their members.
 */
#include "libs/tslinkT/statusbar/screen_runner.h"

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/inst_info.h"
#include "libs/tslinkT/core/ts_log.h"
#include "libs/tslinkT/driver/power_monitor.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/screens/aim_set_dialog.h"
#include "libs/tslinkT/screens/angle_set_dialog.h"
#include "libs/tslinkT/screens/dist_corr_dialog.h"
#include "libs/tslinkT/screens/func_menu_dialog.h"
#include "libs/tslinkT/screens/guide_dialog.h"
#include "libs/tslinkT/screens/hangle_set_dialog.h"
#include "libs/tslinkT/screens/inst_dialog.h"
#include "libs/tslinkT/screens/non_prism_dialog.h"
#include "libs/tslinkT/screens/radio_set_dialog.h"
#include "libs/tslinkT/screens/robot_mode_dialog.h"
#include "libs/tslinkT/screens/search_set_dialog.h"
#include "libs/tslinkT/screens/settings_protocol.h"
#include "libs/tslinkT/screens/target_dialog.h"
#include "libs/tslinkT/screens/turn_dialog.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/status_bar.h"
#include "libs/tslinkT/statusbar/status_screens.h"
#include "libs/tslinkT/statusbar/statusbar_resource.h"
#include "libs/tslinkT/statusbar/value_math.h"

#include "libs/tslink/tslink.h"

#include "common/shell_messages.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/kernel/time.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace {

// These timers belong to the status bar's window, so their numbers must stay apart from its
// others, such as 1002 to 1004, which start_search_run stops.
constexpr UINT_PTR kSearchRunTimer = 1006;
constexpr UINT_PTR kScriptTimer = 1007;
constexpr UINT_PTR kCountDownTimer = 1008;
constexpr UINT kScriptPeriodMs = 2000;

// The identification-tracking mark of the tracking button for a target block: 1 to 3 by the
// target kind and the instrument's target-ID capabilities, 0 without a target ID.
int id_mark(const TsCnfRecord& r, int cap1) {
    if (r.target_id < 1)
        return 0;
    // With cap1 at 0xC00, kind 1 gives 1 and kind 3 gives 2, but kind 21 gives 0 because bit
    // 0x8000 is missing.
    switch (r.target_kind) {
    case 1:
    case 11:
        return (cap1 & 0x400) ? 1 : 0;
    case 3:
    case 13:
    case 22:
        return (cap1 & 0x800) ? 2 : 0;
    case 21:
        return (cap1 & 0x8000) ? 3 : 0;
    default:
        return 0;
    }
}

// The lines of the script file as text, "" when it cannot be read.
std::vector<std::u16string> read_script(const std::u16string& path) {
    std::vector<std::u16string> lines;
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string bytes;
    char buffer[4096];
    DWORD n = 0;
    // At the end of a file ReadFile succeeds with zero bytes, so the count has to be tested as
    // well as the result.
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    CloseHandle(file);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line without a line feed still counts, while a closing line feed adds no empty
        // line: "90,80\n45" and "90,80\n45\n" both give two lines.
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        std::u16string text;
        // The bytes are read as unsigned because a signed char of 0x80 or more would be negative
        // and pass the test. A carriage return stays in the text and is dropped later by
        // script_step.
        for (unsigned char ch : line)
            if (ch < 0x80) // angles and commas are ASCII; anything else cannot be part of one
                text.push_back(static_cast<char16_t>(ch));
        lines.push_back(text);
        start = end + 1;
    }
    return lines;
}

// One field of a script line: whole degrees, or none when empty or not a number.
bool degrees(const std::u16string& field, int& out) {
    if (field.empty())
        return false;
    // A leading sign is skipped here and applied at the end; a sign with no digit after it is
    // refused.
    size_t i = field[0] == u'-' || field[0] == u'+' ? 1 : 0;
    if (i == field.size())
        return false;
    long long v = 0;
    for (; i < field.size(); ++i) {
        // The limit is tested before the next digit is added, so v can reach 10,000,009 at most
        // and fits an int. A decimal such as 9.5 is refused at its point.
        if (field[i] < u'0' || field[i] > u'9' || v > 1000000)
            return false;
        v = v * 10 + (field[i] - u'0');
    }
    out = static_cast<int>(field[0] == u'-' ? -v : v);
    return true;
}

} // namespace

// The screens live as long as the runner, so a value from an earlier opening stays in them until a
// run method fills it in again.
struct TsScreenRunner::Screens {
    FuncMenuDialog menu;
    HAngleSetDialog hangle;
    RadioSetDialog radio;
    TurnDialog turn;
    RobotModeDialog robot;
    InstDialog* instrument = nullptr; // settings[7] while it is open
    std::array<std::unique_ptr<TsSettingsDialog>, kSettingsScreens> settings;
};

TsScreenRunner::TsScreenRunner(TsStatusBar& bar) : m_bar(bar), m_screens(std::make_unique<Screens>()) {
    auto& s = m_screens->settings;
    // The index is the settings screen's number, so screen code 103 opens s[3]. Slot 6 stays null,
    // as run_settings sends number 6 to run_radio.
    s[0] = std::make_unique<DistCorrDialog>();
    s[1] = std::make_unique<AngleSetDialog>();
    s[2] = std::make_unique<TrgtDialog>();
    s[3] = std::make_unique<NonPrismSetDialog>();
    s[4] = std::make_unique<GuideDialog>();
    s[5] = std::make_unique<SearchSetDialog>();
    s[7] = std::make_unique<InstDialog>();
    s[8] = std::make_unique<AimSetDialog>();
    s[9] = std::make_unique<FocusSetDialog>();
}

// Defined below Screens because destroying it through the owning pointer needs the complete type.
TsScreenRunner::~TsScreenRunner() = default;

TsScreenRunner& TsScreenRunner::of(TsStatusBar& bar) {
    // OnHotKey, OnTimer and OnScreenMessage don't come through here: without a runner none of its
    // screens or runs can be open, so they have nothing to do.
    if (!bar.m_screen_runner)
        bar.m_screen_runner = std::make_shared<TsScreenRunner>(bar);
    return *bar.m_screen_runner;
}

void TsScreenRunner::OnScreen(TsStatusBar& bar, int code, LPARAM) {
    if (code == 2) {
        of(bar).run_menu();
        return;
    }
    if (code == 6)
        of(bar).run_hangle();
    else if (code == 7)
        of(bar).run_turn();
    else if (code == 8)
        of(bar).run_robot();
    else if (code == 9) {
        // The user works the instrument remotely now: the data collector goes to sleep.
        if (LogOn())
            TsLogLine(u"<PowerOffSuspend>");
        DeviceSuspendNow();
    } else if (code == 13)
        of(bar).m_ha_cancelled = false;
    else if (code >= 100 && code < 100 + kSettingsScreens)
        of(bar).run_settings(code - 100);
}

bool TsScreenRunner::OnHotKey(TsStatusBar& bar, int id) {
    // The key switches the menu's page while the menu is open. At other times false leaves it to
    // the caller.
    if (id != 128 || !bar.m_screen_runner || !bar.m_screen_runner->m_menu_open)
        return false;
    bar.m_screen_runner->m_screens->menu.SwitchPage();
    return true;
}

void TsScreenRunner::OnTimer(TsStatusBar& bar, UINT_PTR id) {
    if (!bar.m_screen_runner)
        return;
    if (id == kScriptTimer)
        bar.m_screen_runner->script_step();
    else if (id == kSearchRunTimer && bar.m_wait_mode == 6)
        bar.m_screen_runner->start_search_run();
    else if (id == kCountDownTimer)
        bar.m_screen_runner->count_down();
}

void TsScreenRunner::run_menu() {
    // Messages are served while the menu is open, so a second request can arrive here and must not
    // run the same dialog object twice.
    if (m_menu_open)
        return;
    TsStatusBar& b = m_bar;
    m_screens->menu.reflector = static_cast<int16_t>(b.m_dist.reflector);
    m_screens->menu.laser = b.m_laser ? 1 : 0;
    m_screens->menu.guide = static_cast<int16_t>(b.m_guide);
    m_screens->menu.tracking = b.m_tracking_kind != 0 ? 1 : 0;
    m_screens->menu.commands_released = b.m_core && b.m_core->CommandHolds() == 0 ? 1 : 0;
    // An angle of -1 means not set; one angle that is set is enough to mark the foresight as
    // present.
    m_screens->menu.foresight_set =
        b.m_core && (b.m_core->FrontPointHa() != -1 || b.m_core->FrontPointVa() != -1) ? 1 : 0;
    m_menu_open = true;
    const std::optional<INT_PTR> result = b.RunScreen(m_screens->menu);
    if (!result)
        return; // the status bar went meanwhile
    // Cleared after the empty result is ruled out, because the runner belongs to the bar and may
    // have gone with it. The action runs with the flag already down, so it can lead to the menu
    // again.
    m_menu_open = false;
    if (result == IDOK)
        RunAction(m_screens->menu.SelectedAction());
}

void TsScreenRunner::RunAction(int action) {
    TsStatusBar& b = m_bar;
    const HWND self = b.m_hwnd;
    // Screens are posted, not opened here, so that the next one starts from the message loop after
    // the menu's own run has returned.
    const auto post = [self](WPARAM code, LPARAM arg = 0) { PostMessage(self, WM_INSTSCREEN, code, arg); };
    const auto main_program = [&](WPARAM function, LPARAM variant) {
        // SendMessage waits until the main program has handled the function; screen code 14 is
        // posted after that.
        SendMessage(b.m_target, WM_INSTFUNC, function, variant);
        post(14, 1);
    };
    switch (action) {
    case 1:
        if (!b.m_connected || b.ScreenOpen())
            return;
        // Flips the reflector between 0 and 1. The reflector and tracking buttons are disabled
        // before the command is queued, so that neither can be clicked while it waits its turn.
        b.SetReflector(1 - b.m_dist.reflector);
        EnableWindow(GetDlgItem(self, IDC_SB_REFLECTOR), FALSE);
        EnableWindow(GetDlgItem(self, IDC_SB_TRACKING), FALSE);
        b.m_queue.Append(30);
        return;
    case 2:
        post(103);
        return;
    case 3:
        b.ToggleLaser(2);
        return;
    case 4:
        post(3);
        return;
    case 5:
        post(7);
        return;
    case 6:
        b.Reverse(134);
        return;
    case 7:
        if (b.m_tracking_kind != 0)
            b.StopTracking();
        else
            b.StartSearch(false);
        return;
    case 8:
        b.ToggleGuideLight(2);
        return;
    case 9:
        post(0);
        return;
    case 10:
        // run_robot tests the same capability bit again, since screen code 8 can also reach it
        // without passing this menu action.
        if (b.m_cap1 & 0x01)
            post(8);
        return;
    case 11:
        if (b.m_cap1 & 0x100)
            b.StartSearch(false);
        return;
    case 12:
        if (b.m_cap1 & 0x100) {
            b.MoveSearchWindow();
            cnf::Save();
        }
        return;
    case 13:
    case 14:
        // The mode is set even without a connection. With one, the same action works as a switch:
        // it ends a running measurement, or else sends the program the measure key event.
        b.SetDistanceMode(action == 13 ? 2 : 0);
        if (b.m_connected && !b.ScreenOpen()) {
            if (!b.m_dist.measuring)
                b.Emit(kEvMeasureKey);
            else
                b.StopDistance();
        }
        return;
    case 15:
        b.StopDistance();
        b.PlayWave(897, false);
        b.m_queue.Append(21);
        return;
    case 16:
        post(14, 0);
        return;
    case 17:
        if (b.m_connected && !b.ScreenOpen())
            post(6);
        return;
    case 18:
        TSLINKDlgExecute(2);
        return;
    case 19:
        TSLINKDlgExecute(4);
        return;
    case 20:
        TSLINKDlgExecute(5);
        return;
    case 21:
        TSLINKDlgExecute(6);
        return;
    case 22:
        TSLINKDlgExecute(8);
        return;
    case 23:
        TSLINKDlgExecute(9);
        return;
    case 34:
        TSLINKDlgExecute(7);
        return;
    case 24:
        main_program(71, 0);
        return;
    case 25:
    case 26:
    case 27:
        // The action's place in its group becomes the variant, so action 27 sends function 72 with
        // variant 2.
        main_program(72, action - 25);
        return;
    case 28:
    case 29:
    case 30:
        main_program(73, action - 28);
        return;
    case 31:
        main_program(74, 0);
        return;
    case 32:
    case 33:
        main_program(75, action - 32);
        return;
    case 35:
        if (b.m_core)
            TSLINKRotateAngle(b.m_core->FrontPointHa(), b.m_core->FrontPointVa());
        return;
    case 36:
        if (!(b.m_cap1 & 0x100))
            return;
        {
            // The window is moved to the telescope for the run and given back at its end.
            const TsCnfRecord saved = CnfSnapshot();
            b.MoveSearchWindow();
            // The first round is queued before the wait screen opens, because OpenWait returns
            // when the run is already over.
            start_search_run();
            b.OpenWait(6, saved.target_id);
            // The run may end with a round still queued. Its search and turn commands are taken
            // out and its timer stopped, or the instrument would go on moving after the wait
            // screen has closed.
            b.m_queue.RemoveAll(9);
            b.m_queue.RemoveAll(4);
            b.m_queue.RemoveAll(5);
            KillTimer(self, kSearchRunTimer);
            // Copies back the bytes of settings group 5 alone, so other settings changed during
            // the run are kept. The record must be restored before SendSearchWindow sends the
            // window.
            CnfUpdate([&](TsCnfRecord& r) { CopySettingsBytes(5, saved, r); });
            b.SendSearchWindow();
        }
        return;
    case 37:
    case 38:
        start_script(action == 38);
        return;
    default:
        return;
    }
}

// One round of the automatic run: a search in the window as it stands, then the window a
// quarter turn on and the telescope, on its other face, turned to the window's middle; the end
// of that turn arms the next round.
void TsScreenRunner::start_search_run() {
    TsStatusBar& b = m_bar;
    // A failed check leaves before anything is stopped or queued, so no turn follows that could
    // arm another round.
    if (!b.AimMethodCheck())
        return;
    for (UINT_PTR t : {1002u, 1003u, 1004u})
        KillTimer(b.m_hwnd, t);
    b.StopDistance();
    b.StartTracking(-1);
    // The present window is sent and its search queued before CentreSearchWindow moves the stored
    // window for the next round.
    b.SendSearchWindow();
    b.m_queue.Append(9);
    b.m_locked = false;
    const int h_from = cnf::Int(cnf::kSearchHFrom);
    // Angles are in seconds of arc, 3600 to the degree. Normalising the difference keeps a window
    // across north right: from 1260000 (350 degrees) to 36000 (10 degrees) gives -1224000, which
    // becomes 72000, or 20 degrees.
    const int h_width = Normalise(static_cast<long long>(cnf::Int(cnf::kSearchHTo)) - h_from);
    const int v_from = cnf::Int(cnf::kSearchVFrom);
    // The vertical middle needs no wrapping: 288000 to 360000, or 80 to 100 degrees, gives 324000,
    // or 90 degrees.
    const int v_middle = v_from + (cnf::Int(cnf::kSearchVTo) - v_from) / 2;
    // For the window from 350 to 10 degrees this is 1260000 + 36000 + 324000 = 1620000, which
    // normalises to 324000: 90 degrees on from the old middle at north.
    const int h_middle = Normalise(static_cast<long long>(h_from) + h_width / 2 + 324000);
    b.CentreSearchWindow(h_middle, v_middle);
    TsController& c = Controller();
    // The targets are written before command 5 is queued, since the link thread may take the
    // command as soon as it is in the queue.
    c.turn_h = ToRadians(h_middle);
    c.turn_v = ToRadians(v_middle);
    b.m_queue.Append(4);
    b.m_queue.Append(5);
}

void TsScreenRunner::run_turn() {
    TurnDialog& screen = m_screens->turn;
    const TsCnfRecord r = CnfSnapshot();
    screen.speed = r.joystick_speed;
    screen.ha = r.turn_ha;
    screen.va = r.turn_va;
    // While this flag is set, OnScreenMessage passes the screen's turn requests on to
    // turn_request; outside that time they are dropped.
    m_turn_open = true;
    const std::optional<INT_PTR> result = m_bar.RunScreen(screen);
    if (!result)
        return;
    m_turn_open = false;
    // Cancelling drops the last edits, but values already stored by turn request 0 while the
    // screen was open stay in the record.
    if (result != IDOK)
        return;
    CnfUpdate([&](TsCnfRecord& rec) {
        rec.joystick_speed = screen.speed;
        rec.turn_ha = screen.ha;
        rec.turn_va = screen.va;
    });
}

// A turn asked on the turning screen while it stays open.
void TsScreenRunner::turn_request(int request) {
    TsStatusBar& b = m_bar;
    switch (request) {
    case 0: {
        const TurnDialog& screen = m_screens->turn;
        // The turn works from the stored angles, so the values on the screen go into the record
        // first.
        CnfUpdate([&](TsCnfRecord& rec) {
            rec.joystick_speed = screen.speed;
            rec.turn_ha = screen.ha;
            rec.turn_va = screen.va;
        });
        b.TurnToStored(true, true, false, false);
        return;
    }
    case 1:
        b.TurnToStored(false, false, false, true);
        return;
    case 2:
        b.TurnToStored(false, false, true, false);
        return;
    case 3:
    case 4:
        // Uses the gate codes of TSLINKReverseHAngle and TSLINKReverseVAngle: request 3 gives 121
        // and request 4 gives 122.
        b.Reverse(request == 3 ? 121 : 122);
        return;
    default:
        return;
    }
}

void TsScreenRunner::run_robot() {
    if (!(m_bar.m_cap1 & 0x01))
        return;
    m_robot_open = true;
    const std::optional<INT_PTR> result = m_bar.RunScreen(m_screens->robot);
    if (!result)
        return;
    m_robot_open = false;
    if (result != IDOK)
        return;
    m_bar.m_face2_suspended = true;
    // Code 9 puts the data collector to sleep. It is posted so that this method and the robot
    // screen's run have finished by then.
    PostMessage(m_bar.m_hwnd, WM_INSTSCREEN, 9, 0);
}

void TsScreenRunner::run_hangle() {
    HAngleSetDialog& screen = m_screens->hangle;
    const std::optional<INT_PTR> result = m_bar.RunScreen(screen);
    if (!result)
        return;
    if (result == IDOK)
        m_bar.InputHAngle(screen.value, false);
    else
        m_ha_cancelled = true;
}

void TsScreenRunner::run_settings(int n) {
    // The radio values come from the link layer and not from the settings record, so this screen
    // has a run method of its own.
    if (n == 6) {
        run_radio();
        return;
    }
    // OnScreen has already limited n to the slots of the array; a slot without a screen is null
    // and ignored.
    TsSettingsDialog* screen = m_screens->settings[static_cast<size_t>(n)].get();
    if (!screen)
        return;
    screen->record = CnfSnapshot();
    // The cast relies on the constructor, which puts an InstDialog in slot 7.
    auto* instrument = n == 7 ? static_cast<InstDialog*>(screen) : nullptr;
    if (instrument) {
        const TsInstInfo info = InstInfo();
        instrument->model = info.model;
        instrument->firmware = info.firmware;
    }
    // Set while screen 7 is open, so that instrument_settings_changed can read its edits before
    // OK. For other screens it is null and such messages are ignored.
    m_screens->instrument = instrument;
    const std::optional<INT_PTR> result = m_bar.RunScreen(*screen);
    if (!result)
        return;
    m_screens->instrument = nullptr;
    if (result != IDOK)
        return;
    // Copies the bytes of group n into the current record and not the whole snapshot, so settings
    // of other groups changed while the screen was open survive.
    CnfUpdate([&](TsCnfRecord& r) { CopySettingsBytes(n, screen->record, r); });
    after_settings(n);
    m_bar.Emit(kEvSettingsStored, n);
}

void TsScreenRunner::run_radio() {
    RadioSetDialog& screen = m_screens->radio;
    int channel = 1, network = 1;
    // A failed read or one value out of range resets both: channel 31 with network 5 shows 1 and
    // 1.
    if (LinkGetRadioParams(&channel, &network) != 0 || channel < 1 || channel > 30 || network < 1 ||
        network > 255)
        channel = network = 1;
    screen.channel = channel;
    screen.network = network;
    const std::optional<INT_PTR> result = m_bar.RunScreen(screen);
    if (!result || result != IDOK)
        return;
    // Without a connection the values go straight to the link layer. On link kind 1 they are left
    // in the controller for command 10, both written before it is queued. On another connected
    // link they are not sent, yet the stored event still goes out.
    if (!m_bar.m_connected) {
        LinkSetRadioParams(screen.channel, screen.network, 0);
    } else if (m_bar.m_link_kind == 1) {
        Controller().radio_channel = screen.channel;
        Controller().radio_network = screen.network;
        m_bar.m_queue.Append(10);
    }
    m_bar.Emit(kEvSettingsStored, 6);
}

void TsScreenRunner::OnScreenMessage(TsStatusBar& bar, UINT message, WPARAM code) {
    if (!bar.m_screen_runner)
        return;
    TsScreenRunner& r = *bar.m_screen_runner;
    if (message == WM_INSTTRACKSET)
        r.instrument_settings_changed(static_cast<int>(code));
    else if (message == WM_INSTTURNSET && r.m_turn_open)
        r.turn_request(static_cast<int>(code));
    else if (message == WM_INSTPOWERDLG && r.m_robot_open)
        r.m_screens->robot.CloseConfirmed();
}

// The instrument settings screen changed a value: all three go into the record and the one
// changed to the instrument.
void TsScreenRunner::instrument_settings_changed(int what) {
    const InstDialog* screen = m_screens->instrument;
    if (!screen || what < 0 || what > 2)
        return;
    // The change takes effect before OK, so cancelling the screen afterwards does not undo it.
    CnfUpdate([&](TsCnfRecord& r) { CopySettingsBytes(7, screen->record, r); });
    TsStatusBar& b = m_bar;
    if (what == 0) {
        b.m_queue.Append(14);
    } else if (what == 1) {
        b.m_queue.Append(16);
    } else {
        b.m_queue.Append(6);
        b.ShowLongRangeMark();
    }
}

void TsScreenRunner::after_settings(int n) {
    TsStatusBar& b = m_bar;
    switch (n) {
    case 2:
        b.m_queue.Append(13);
        if (b.m_tracking_kind != 0) {
            b.m_queue.Append(6);
            // The mark is worked out from a fresh snapshot because run_settings has just stored
            // the new target.
            b.m_tracking.SetIdMark(id_mark(CnfSnapshot(), b.m_cap1));
            InvalidateRect(GetDlgItem(b.m_hwnd, IDC_SB_TRACKING), nullptr, FALSE);
        }
        b.ShowPrismConstant();
        break;
    case 3:
        for (uint16_t command : {15, 17, 18})
            b.m_queue.Append(command);
        break;
    case 4: {
        const int blink = cnf::Int(cnf::kBlink);
        // The guide state is the blink setting plus one, with 0 for off, and the controller's
        // parameter is the setting plus two: blink 1 gives state 2 and parameter 3. A light that
        // is off or already in that state is left alone.
        if (b.m_guide != 0 && blink >= 0 && blink <= 2 && b.m_guide != blink + 1) {
            b.m_guide = blink + 1;
            Controller().guide_param = blink + 2;
            b.m_queue.Append(8);
            b.Emit(kEvGuideLight);
        }
        break;
    }
    case 8:
        b.StopTracking();
        if (cnf::Int(cnf::kAimMethod) == 0)
            b.m_queue.Append(37);
        break;
    default:
        break;
    }
}

void TsScreenRunner::start_script(bool at_full_minute) {
    // The file is read once, so later edits don't reach a run in progress. An unreadable file
    // gives no lines, and the first step then ends the run.
    m_script = read_script(m_screens->menu.script_path);
    m_script_next = 0;
    // The run goes on under its wait screen, whose modal run returns only at the run's end or
    // cancel: its timers are set before the screen opens.
    if (at_full_minute) {
        TsController& c = Controller();
        // Before the countdown the telescope is sent to its starting position, horizontal 0 and
        // vertical 324000, or 90 degrees.
        c.turn_h = 0.0;
        c.turn_v = ToRadians(324000);
        m_bar.m_queue.Append(5);
        SetTimer(m_bar.m_hwnd, kCountDownTimer, 1, nullptr);
    } else {
        SetTimer(m_bar.m_hwnd, kScriptTimer, kScriptPeriodMs, nullptr);
    }
    // Mode 8 counts down to the full minute and mode 7 works through the script; the timer
    // handlers act according to this mode.
    m_bar.OpenWait(at_full_minute ? 8 : 7);
    // Closed by the script's end or cancelled: no further turn.
    KillTimer(m_bar.m_hwnd, kScriptTimer);
    KillTimer(m_bar.m_hwnd, kCountDownTimer);
    // Drops a turn that the link thread has not yet taken from the queue.
    m_bar.m_queue.RemoveFirst(5);
    m_script.clear();
    m_script_next = 0;
}

void TsScreenRunner::count_down() {
    if (m_bar.m_wait_mode != 8)
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // At second 45 the text shows 15 seconds to go. A run started within second 0 begins at once.
    if (now.wSecond != 0) {
        if (m_bar.m_screen_objects)
            m_bar.m_screen_objects->wait.SetText(
                olza::format(u"自動運転開始%d秒前", 60 - now.wSecond).c_str());
        SetTimer(m_bar.m_hwnd, kCountDownTimer, 1, nullptr);
        return;
    }
    // The mode must change before the script timer is set, since script_step does nothing outside
    // mode 7. The bar and the open wait screen each keep a copy, so both are changed.
    m_bar.m_wait_mode = 7; // running
    if (m_bar.m_screen_objects) {
        m_bar.m_screen_objects->wait.mode = 7;
        m_bar.m_screen_objects->wait.SetTextByMode();
    }
    SetTimer(m_bar.m_hwnd, kScriptTimer, 1, nullptr);
}

void TsScreenRunner::script_step() {
    if (m_bar.m_wait_mode != 7)
        return;
    // Lines without a usable angle are passed over within one call, because no turn would follow
    // them to arm the next step.
    while (m_script_next < m_script.size()) {
        std::u16string line = m_script[m_script_next++];
        std::erase_if(line,
                      [](char16_t ch) { return ch == u' ' || ch == u'\r' || ch == u'\n' || ch == u'\t'; });
        // "90,45" turns both axes, "90" the horizontal one and ",45" the vertical one. In
        // "90,45,1" the second field is "45,1", which is no number, so the horizontal axis alone
        // turns.
        const size_t comma = line.find(u',');
        const std::u16string h = line.substr(0, comma);
        const std::u16string v = comma == std::u16string::npos ? u"" : line.substr(comma + 1);
        int hd = 0, vd = 0;
        const bool has_h = degrees(h, hd), has_v = degrees(v, vd);
        if (!has_h && !has_v)
            continue; // nothing to turn to: the next line at once
        TsController& c = Controller();
        // Both targets are written for every turn, with kNoTurn for a missing angle, or the axis
        // would keep the previous line's target. An angle of -90 becomes -324000 and normalises to
        // 972000, or 270 degrees.
        c.turn_h = has_h ? ToRadians(Normalise(static_cast<long long>(hd) * 3600)) : kNoTurn;
        c.turn_v = has_v ? ToRadians(Normalise(static_cast<long long>(vd) * 3600)) : kNoTurn;
        m_bar.m_queue.Append(5);
        return; // the turn's end arms the next line
    }
    // Reached when no line with an angle is left, which includes an empty script.
    end_script();
}

void TsScreenRunner::end_script() {
    m_bar.CloseWaitScreen(1); // start_script ends the run when the screen's run returns
}
