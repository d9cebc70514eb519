// User actions on the status bar: the command gate, hot keys and instrument keys, buttons,
// taps and timers.

#include "libs/tslinkT/core/measure.h"
#include "libs/tslinkT/core/report_hold.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/screen_runner.h"
#include "libs/tslinkT/statusbar/status_bar.h"
#include "libs/tslinkT/statusbar/statusbar_resource.h"

#include "libs/formkit/control_panel.h"
#include "outside/beeper/beeper.h"

#include "libs/tslinkT/driver/power_monitor.h"

#include "platform/core/constants.h"
#include "platform/files/registry.h"
#include "platform/kernel/sync.h"
#include "platform/user/beep.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

// Turns keys, button clicks, taps and timer ticks into instrument requests, settings changes and
// events for the host window. Hot keys and several of the buttons end in Gate, which decides
// whether a command may run now and also carries it out. Instrument keys mostly come back in as
// simulated key presses, so they take the same road as the hot keys. A long press passes through
// three methods: ControlsPressed starts a timer, OnTimer marks the button if the pen is still on
// it, and OnCommand reads the mark when the click arrives.
constexpr UINT_PTR kMeasureHold = 2004;
constexpr UINT_PTR kRecordHold = 2005;
constexpr UINT_PTR kCollectorBattery = 2006;

// Opens the key, creating it when it is absent, and stores the mode as a DWORD. If the key cannot
// be opened nothing is saved and the caller is not told; the new mode then lasts only as long as
// m_display_mode does.
void write_display_mode(int mode) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza", 0, nullptr, 0, 0, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return;
    const DWORD v = static_cast<DWORD>(mode);
    RegSetValueEx(key, u"StatusBarMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(key);
}

} // namespace

// Returns true when the command was taken, false when it is refused, which OnHotKey answers with a
// sound. The order of the tests matters: the four device codes need no instrument and come first,
// and closing the video control or confirming the level screen comes before the keyboard and
// screen tests, so both still work while those would refuse everything else.
bool TsStatusBar::Gate(int code) {
    if (code == 119 || code == 125 || code == 126 || code == 127) {
        DeviceKey(code); // acts on the device alone
        return true;
    }
    if (JoystickActive() || !m_connected)
        return false;
    if (m_wait_mode >= 0)
        return false;
    if (code == 129 && m_video && m_video->CloseControl()) {
        StartSearch(false);
        return true;
    }
    if (code == 135 && m_level_open) {
        ConfirmLevelScreen();
        return true;
    }
    if (KeyboardHeld())
        return false;
    if (ScreenOpen())
        return false;
    // Code 118 is a pure question: callers use it to learn whether a command may run now, and
    // nothing is started. The answer holds for the moment only, so they act on it at once.
    if (code == 118)
        return true;
    if (code < 120 || code > 135)
        return false;
    switch (code) {
    case 120:
        if (AimMethodCheck())
            MoveSearchWindow();
        break;
    case 121:
    case 122:
    case 134:
        Reverse(code);
        break;
    case 123:
        // Posted, not sent, so the key's handler returns first and the screen is opened from the
        // message loop.
        PostMessage(m_hwnd, WM_INSTSCREEN, 7, 0);
        break;
    case 124:
        Emit(kEvRecordNow);
        break;
    case 128:
        PostMessage(m_hwnd, WM_INSTSCREEN, 2, 0);
        break;
    case 129:
        StartSearch(false);
        break;
    case 130:
        if (m_tracking_kind != 0)
            StopTracking();
        else
            StartTracking(-1);
        break;
    case 131:
        TurnToStored(true, false, false, false);
        break;
    case 132:
        TurnToStored(false, true, false, false);
        break;
    case 133:
        TurnToStored(true, true, false, false);
        break;
    case 135:
        // The record event goes out from timer 1012 half a second later. Setting a running timer
        // again restarts it, so requests at 0 and 300 ms give a single kEvRecord at about 800 ms;
        // the record button uses the same id and merges with the key in this way.
        SetTimer(m_hwnd, 1012, 500, nullptr);
        break;
    default:
        break;
    }
    return true;
}

void TsStatusBar::OnHotKey(int id) {
    // The screens get the first say: a key taken there never reaches Gate and sounds no refusal.
    if (TsScreenRunner::OnHotKey(*this, id))
        return;
    if (id == 135) {
        // Repeats of 135 are dropped silently until timer 1005 clears the memory. A dropped repeat
        // does not restart that timer, so with presses at 0, 200, 400 and 600 ms the first and the
        // last get through.
        if (m_last_hotkey == 135)
            return;
        m_last_hotkey = 135;
        SetTimer(m_hwnd, 1005, 500, nullptr);
    }
    if (!Gate(id))
        PlayWave(893, false);
}

// Sends press and release through the system's input. The codes passed here are registered as hot
// keys under the same numbers in OnInit, so the press returns as WM_HOTKEY and gets OnHotKey's
// repeat filter and refusal sound, which a direct call of Gate would skip.
void TsStatusBar::PressKey(BYTE vk) {
    keybd_event(vk, 0, 0, 0);
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
}

// State 2 selects the second function of keys 2 and 4; keys 1 and 3 ignore the state. Nothing
// happens without an instrument or while reports are held.
void TsStatusBar::OnKey(int key, int state) {
    if (!m_connected || ReportsHeld())
        return;
    switch (key) {
    case 1:
        PressKey(134);
        break;
    case 2:
        if (state == 2) {
            cnf::SetInt(cnf::kBackFaceLight, cnf::Int(cnf::kBackFaceLight) ? 0 : 1);
            m_queue.Append(16);
        } else if (m_dist.reflector == 0) {
            PressKey(130);
        }
        break;
    case 3:
        PressKey(135);
        break;
    case 4:
        if (state == 2) {
            PressKey(124);
        } else if (cnf::Int(cnf::kFocusKey)) {
            if (Gate(118)) {
                StopDistance();
                PlayWave(897, false);
                m_queue.Append(21);
            }
        } else {
            PressKey(135);
        }
        break;
    default:
        break;
    }
}

void TsStatusBar::OnCommand(int id) {
    if (id == IDC_SB_BATTERY || id == IDC_SB_INSTBATTERY) {
        // Always allowed: the device's own power settings, with or without an instrument.
        olza::formkit::OpenControlPanelApplet(u"Power");
        return;
    }
    if (!m_connected || ScreenOpen())
        return;
    switch (id) {
    case IDC_SB_TRACKING:
    case IDC_SB_REFLECTOR:
        if (id == IDC_SB_REFLECTOR)
            SetReflector(1 - m_dist.reflector);
        else if (m_dist.reflector == 0)
            Gate(130);
        else
            return;
        EnableWindow(GetDlgItem(m_hwnd, IDC_SB_REFLECTOR), FALSE);
        EnableWindow(GetDlgItem(m_hwnd, IDC_SB_TRACKING), FALSE);
        m_queue.Append(30);
        break;
    case IDC_SB_PRISMCONST:
        PostMessage(m_hwnd, WM_INSTSCREEN, 102, 0);
        break;
    case IDC_SB_DISTMODE:
        // Mode 0 goes to 2 and any other mode goes back to 0, so 1 and 2 both lead to 0.
        SetDistanceMode(m_dist.mode == 0 ? 2 : 0);
        break;
    case IDC_SB_ANGLE:
        PostMessage(m_hwnd, WM_INSTSCREEN, 6, 0);
        break;
    case IDC_SB_INSTRUMENT:
        PostMessage(m_hwnd, WM_INSTSCREEN, 2, 0); // the functions menu, as the function-menu key
        break;
    case IDC_SB_MEASURE:
        // The mark is cleared before Gate is asked, so a long press that is refused does not make
        // the next short click count as long.
        if (m_measure.LongPressed()) {
            m_measure.SetLongPressed(false);
            m_measure.SetPressFace(false);
            if (Gate(118)) {
                StopDistance();
                PlayWave(897, false);
                m_queue.Append(21);
            }
        } else if (m_dist.measuring) {
            StopDistance();
        } else {
            Emit(kEvMeasureKey);
        }
        break;
    case IDC_SB_RECORD:
        if (m_record.State() == 1) {
            m_record.SetState(0);
            Gate(124);
        } else {
            SetTimer(m_hwnd, 1012, 500, nullptr);
        }
        break;
    default:
        break;
    }
}

// Stands in front of each control's own window procedure. It is static and finds the bar through
// StatusBar(), so SetStatusBar must have been called for the long press, Tab and Enter to work;
// without a bar, messages get the default handling only.
LRESULT CALLBACK TsStatusBar::ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return DefWindowProc(hwnd, message, wparam, lparam);
    const int id = GetDlgCtrlID(hwnd);
    if (id == IDC_SB_MEASURE || id == IDC_SB_RECORD) {
        if (message == WM_LBUTTONDOWN)
            bar->ControlsPressed(id, true);
        else if (message == WM_LBUTTONUP || message == WM_KEYDOWN)
            bar->ControlsPressed(id, false);
    }
    if (message == WM_KEYDOWN && wparam == VK_TAB) {
        if (const HWND next = GetNextDlgTabItem(bar->m_hwnd, hwnd, GetKeyState(VK_SHIFT) < 0))
            SetFocus(next);
        return 0;
    }
    // Enter is turned into the same WM_COMMAND a click gives, so both run through OnCommand.
    if (message == WM_KEYDOWN && wparam == VK_RETURN) {
        PostMessage(bar->m_hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    // One saved procedure serves all the controls, since OnInit overwrites it on each pass of its
    // loop; the controls must therefore share one window class.
    return CallWindowProc(bar->m_button_proc, hwnd, message, wparam, lparam);
}

// A press removes an old mark and starts the 500 ms hold timer; a release stops it before the
// button's own procedure reports the click, so a short press arrives in OnCommand unmarked. While
// a distance is being measured no timer is started, so that press cannot become a long one.
void TsStatusBar::ControlsPressed(int id, bool down) {
    const UINT_PTR timer = id == IDC_SB_MEASURE ? kMeasureHold : kRecordHold;
    bool& flag = id == IDC_SB_MEASURE ? m_measure_down : m_record_down;
    flag = down;
    if (down) {
        if (id == IDC_SB_MEASURE) {
            m_measure.SetLongPressed(false);
            if (m_dist.measuring)
                return;
        } else {
            m_record.SetState(0);
        }
        SetTimer(m_hwnd, timer, 500, nullptr);
    } else {
        KillTimer(m_hwnd, timer);
    }
}

// True while the button is down and the pen lies inside its rectangle. Right and bottom edges are
// outside: for a button from 100 to 140, x = 139 counts and x = 140 does not. If either position
// cannot be read the answer is false.
bool TsStatusBar::HeldOn(int id, bool down) const {
    POINT pen{};
    RECT button{};
    return down && GetCursorPos(&pen) && GetWindowRect(GetDlgItem(m_hwnd, id), &button) &&
           pen.x >= button.left && pen.x < button.right && pen.y >= button.top && pen.y < button.bottom;
}

void TsStatusBar::OnTap(int, int) {
    if (!m_connected)
        return;
    // Steps 0, 1, 2 and back to 0.
    m_display_mode = (m_display_mode + 1) % 3;
    write_display_mode(m_display_mode);
    ShowLines();
}

void TsStatusBar::OnDrawItem(const void* item) {
    const auto* d = static_cast<const DRAWITEMSTRUCT*>(item);
    TsStatusControl* controls[] = {&m_battery,          &m_inst_battery,   &m_indicator,   &m_tracking,
                                   &m_reflector_button, &m_prism_constant, &m_mode_button, &m_angle_button,
                                   &m_input_mode,       &m_measure,        &m_record};
    for (TsStatusControl* c : controls) {
        if (c->Hwnd() == d->hwndItem) {
            c->Paint(d->hDC, d->rcItem, (d->itemState & ODS_SELECTED) != 0, (d->itemState & ODS_FOCUS) != 0);
            return;
        }
    }
}

// Works in two parts. The repeating timers are served first and return, so they keep running;
// whatever gets past that switch is killed before it is served, and must be set again by whoever
// wants another tick.
void TsStatusBar::OnTimer(UINT_PTR id) {
    switch (id) {
    case TsConnectionIndicator::kBlinkTimer:
        m_indicator.Tick();
        return;
    case TsMeasureButton::kAnimTimer:
        m_measure.Tick();
        return;
    case TsTrackingButton::kAnimTimer:
        m_tracking.Tick();
        return;
    case kCollectorBattery: {
        // Levels as the instrument's gauge counts them; a device without a reading of its charge
        // (255) shows no value rather than a full battery.
        const BatteryState b = ReadBatteryState();
        m_battery.SetState(b.percent > 100 && b.ac_power != 1
                               ? TsBatteryGauge::kNoValue
                               : static_cast<uint16_t>(BatteryLevel(b.percent, b.ac_power == 1)));
        return;
    }
    case 1010:
        // Either gauge at zero is enough. The timer runs every 60 seconds, so the beep and the
        // event come back each minute until the level changes.
        if (m_battery.State() == 0 || m_inst_battery.State() == 0) {
            SoundBeep(23, 0);
            Emit(kEvBatteryEmpty);
        }
        return;
    default:
        break;
    }
    KillTimer(m_hwnd, id); // the rest are one-shot
    switch (id) {
    case 1001:
        if (m_connected) {
            StopDistance();
            SoundBeep(49, 0);
            Emit(kEvDistanceTimeout);
        }
        break;
    case 1002:
        // The two prism timers race. If Gate refuses here the hold stays set and 1003 may still
        // end it with the timeout event; if it agrees, 1003 is stopped so that only one of the two
        // events goes out.
        if (m_prism_hold && m_connected && Gate(118)) {
            m_prism_hold = false;
            KillTimer(m_hwnd, 1003);
            Emit(kEvPrismHeld);
        }
        break;
    case 1003:
        m_prism_hold = false;
        if (m_connected && Gate(118))
            Emit(kEvPrismHoldTimeout);
        break;
    case 1004:
        if (m_connected && m_tracking_kind != 0 && !m_locked && Gate(118) &&
            cnf::Int(cnf::kAutoCentre) >= 1) {
            if (cnf::Int(cnf::kAutoSearch) < 1) {
                if (AimMethodCheck())
                    MoveSearchWindow();
            } else {
                StartSearch(false);
            }
        }
        break;
    case 1005:
        m_last_hotkey = 0;
        break;
    case 1011:
        ApplyPendingHAngle();
        break;
    case 1012:
        Emit(kEvRecord);
        break;
    case 1006:
    case 1007:
    case 1008:
        TsScreenRunner::OnTimer(*this, id);
        break;
    case kMeasureHold:
        // The pen may have slid off the button since the press; then no mark is set and no sound
        // is played.
        if (HeldOn(IDC_SB_MEASURE, m_measure_down)) {
            m_measure.SetLongPressed(true);
            m_measure.SetPressFace(true);
            PlayWave(894, false);
        }
        break;
    case kRecordHold:
        if (HeldOn(IDC_SB_RECORD, m_record_down)) {
            m_record.SetState(1);
            PlayWave(894, false);
        }
        break;
    default:
        break;
    }
}
