#pragma once
// TsStatusBar: the library's one status-bar window (dialog 700), a topmost strip across the
// bottom of the work area. It turns the worker threads' reports into instrument events, holds
// the command queue and every measured value and mode, and runs the distance measurement,
// the turns, tracking and search on the host's window thread.

#include "libs/tslinkT/core/core_host.h"
#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/driver/ts_report.h"
#include "libs/tslinkT/statusbar/command_queue.h"
#include "libs/tslinkT/statusbar/status_controls.h"
#include "libs/tslinkT/statusbar/video_requests.h"

#include "platform/core/types.h"
#include "platform/user/messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// From the library's own screens: the instrument settings changed, a turn asked on the turning
// screen, the robot mode's power-off confirmed.
inline constexpr UINT WM_INSTTRACKSET = 0x0400 + 114;
inline constexpr UINT WM_INSTTURNSET = 0x0400 + 115;
inline constexpr UINT WM_INSTPOWERDLG = 0x0400 + 116;
inline constexpr UINT WM_INSTREVERSE = 0x0400 + 117;

struct TsStatusScreens;
class TsFace2Canvas;

struct TsDistanceState {
    int n = 0; // the shots of a mean and their sum are the measured values' (TsMeasure)
    bool measuring = false;
    bool requested = false;
    bool accepting = false;
    bool resume_tracking = false;
    int mode = 0;      // 0..2
    int reflector = 0; // 0 prism, 1 non-prism
    int beep = 1;
    int last_kind = 0;
};

class CDialog;
class TsScreenRunner;

class TsStatusBar : public TsCoreHost {
public:
    explicit TsStatusBar(HWND target);
    ~TsStatusBar() override;
    TsStatusBar(const TsStatusBar&) = delete;
    TsStatusBar& operator=(const TsStatusBar&) = delete;

    bool Create();
    void Destroy();
    HWND Hwnd() const { return m_hwnd; }
    HWND Target() const { return m_target; }

    // Emits an instrument event to the target, sent or posted as the code requires.
    void Emit(int code, LPARAM datum = 0);

    // The command gate: true when the action may (or did) run.
    bool Gate(int code);
    bool Connected() const { return m_connected; }
    bool ScreenOpen() const { return m_screens_open > 0; }
    // Runs a library screen modally: counted among the open screens while it runs, and closed
    // (cancelled) by a window reset, a connection or a tilt alarm; no result when the status bar
    // went while it ran.
    std::optional<INT_PTR> RunScreen(CDialog& screen);

    // Distance measurement.
    void StartDistance(int n);
    void StopDistance();
    int SetMeasureMode(int item, int value);
    void SetDistanceMode(int v);
    void SetReflector(int v);

    // Turns, tracking, search, lights.
    void TurnToStored(bool h, bool v, bool level, bool h_zero);
    void Reverse(int code);
    void StartTracking(int kind);
    void StopTracking();
    void PrismHold();
    void StartSearch(bool automatic);
    void CancelSearch();
    void ToggleGuideLight(int op);
    void ToggleLaser(int op);
    void InputHAngle(int ha, bool from_api);
    // Applies a horizontal angle still waiting for its timer, so that a turn asked for at once
    // aims with the new setting.
    void FlushPendingHAngle();
    void Queue(uint16_t command) { m_queue.Append(command); }
    void AutoFocus(double d, bool need_switch);
    void Inject(int ha, int va, double sd);

    int TrackingKind() const { return m_tracking_kind; }
    bool Locked() const { return m_locked; }
    bool SearchRunning() const { return m_search_running; }
    bool Laser() const { return m_laser; }
    int GuideState() const { return m_guide; }
    void SetApiSearch() { m_api_search = true; }

    TsMeasure& M() { return m_core->Measure(); }
    bool KeyboardHeld() const { return m_core && m_core->KeyboardHolds() != 0; }
    bool JoystickActive() const { return m_core && m_core->JoystickActive(); }

    // What the core asks of its owner.
    void QueueCommand(int command) override { m_queue.Append(static_cast<uint16_t>(command)); }
    void SendEvent(int code, int datum) override;
    void ReflectorConstantChanged() override { ShowPrismConstant(); }
    void GuideBlinkChanged() override;
    bool BlockingScreenOpen() const override { return m_level_open || m_wait_mode >= 0; }
    bool VideoScreenVisible() const override { return m_video && m_video->Visible(); }
    bool LibraryScreenOpen() const override {
        return m_screens_open > 0 && !(m_wait_mode == 2 && m_search_running);
    }
    const TsDistanceState& Distance() const { return m_dist; }
    int DisplayMode() const { return m_display_mode; }
    int LinkKind() const { return m_link_kind; }
    uint16_t CapWord1() const { return m_cap1; }
    uint16_t CapWord2() const { return m_cap2; }
    const TsCommandQueue& CommandQueue() const { return m_queue; }
    std::u16string LineText(int id) const;

    // The dialog procedure's work.
    INT_PTR Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

private:
    friend struct TsStatusBarAccess;
    friend class TsScreenRunner;
    friend class TsVideoRequests;
    void OnInit();
    void OnDestroy();
    void OnReport(WPARAM kind, LPARAM datum);
    void OnAlert(WPARAM number);
    void OnScreen(WPARAM code, LPARAM arg);
    void OnTurn(WPARAM code, LPARAM arg);
    void OnTimer(UINT_PTR id);
    void OnHotKey(int id);
    void OnCommand(int id);
    void OnControl(WPARAM code);
    void OnTap(int x, int y);
    void OnDrawItem(const void* item);

    void ResetState();
    uint16_t NextCommand();
    void CommandEnded(uint16_t command, int32_t result);
    void OnConnected(int kind);
    void OnKey(int key, int state);
    // The level and wait screens (status_screens.cpp).
    void MakeScreens();
    void RunLevelScreen();
    void FeedLevelScreen(bool in_range);
    void ConfirmLevelScreen();
    void OpenWait(int mode, int target = 0);
    void CloseScreens();
    // The connected model's atmospheric coefficients, with the warning of a model the library
    // cannot correct for the weather.
    void CheckConnectedModel();
    // Draws the face-2 image and hands it to the link thread (status_face2.cpp); false when it
    // cannot.
    bool RenderFace2();
    void SearchClosed(int result);
    void PressKey(BYTE vk);
    // The hot keys that act on the collector alone, whatever the instrument does
    // (status_device_keys.cpp).
    void DeviceKey(int code);
    void SaveFace2Image();
    void AfterLevel();
    void HandleInstrumentReport(const TsReport& r);
    void ProcessDistance(double d, double deviation);
    void ShowLines();
    void ShowPrismConstant();
    void ShowLongRangeMark();
    // The input-mode indicator shows what the keypad types; the mode (0 to 2).
    int ShowInputMode();
    void SetLine(int id, const std::u16string& text);
    void EnableControls(bool on);
    void CloseWaitScreen(int result);
    void Lock();
    void Loss(const TsReport& r);
    bool AimMethodCheck();
    void MoveSearchWindow();
    // Both ranges of the search window re-centred on these angles (arc-seconds), widths kept.
    void CentreSearchWindow(int ha, int va);
    void SendSearchWindow();
    void PlayWave(int number, bool wait);
    void StopPoll();
    void ApplyPendingHAngle();
    void ControlsPressed(int id, bool down);
    // Whether the pen is still down on the button (a hold ends as a long press only then).
    bool HeldOn(int id, bool down) const;
    static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    HWND m_hwnd = nullptr;
    HWND m_target = nullptr;
    HANDLE m_poll_thread = nullptr;
    HANDLE m_poll_stop = nullptr;
    int m_handling_poll = 0; // inside a report the poll thread sent
    HFONT m_bold = nullptr;
    HFONT m_small = nullptr;
    TsCommandQueue m_queue;

    TsBatteryGauge m_battery;
    TsBatteryGauge m_inst_battery;
    TsConnectionIndicator m_indicator;
    TsTrackingButton m_tracking;
    TsReflectorButton m_reflector_button;
    TsTextControl m_prism_constant;
    TsTextControl m_mode_button;
    TsTextControl m_angle_button;
    TsTextControl m_input_mode;
    TsMeasureButton m_measure;
    TsRecordButton m_record;
    WNDPROC m_button_proc = nullptr;

    std::unique_ptr<TsCore> m_core;
    std::unique_ptr<TsVideoRequests> m_video;
    TsDistanceState m_dist;
    int m_display_mode = 0;
    int m_link_kind = 0;
    uint16_t m_cap1 = 0, m_cap2 = 0;
    bool m_connected = false;
    bool m_controls_enabled = false;
    bool m_first_connection = true;
    bool m_level_done = false; // the after-level steps ran for this connection
    bool m_prism_hold = false; // timer 1003 runs
    bool m_level_open = false;
    bool m_tilt_watch = false;
    int m_tilt_count = 0;
    bool m_tilt_alarm = false;
    bool m_face2_suspended = true;
    int m_screens_open = 0;
    std::vector<CDialog*> m_open_screens; // run by RunScreen, the innermost last
    int m_wait_mode = -1;                 // the wait screen's mode while it is open
    uint16_t m_running_command = 0;       // handed to the link thread and not ended yet
    std::shared_ptr<TsStatusScreens> m_screen_objects;
    std::shared_ptr<TsFace2Canvas> m_face2_canvas;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // expires with the window object
    int m_last_hotkey = 0;
    int m_tracking_kind = 0; // 0 off, 1 standard, 2 narrow, 3 long-range narrow
    bool m_locked = false;
    int m_prev_tracking_status = 0;
    bool m_laser = false;
    int m_guide = 0;
    bool m_search_running = false;
    bool m_api_search = false;
    bool m_measure_down = false;
    bool m_record_down = false;
    int m_pending_ha = 0;
    bool m_pending_from_api = false;
    bool m_ha_pending = false;
    int m_joystick_speed = 2;
    std::shared_ptr<TsScreenRunner> m_screen_runner; // the menu and settings screens
};

// The one status bar while the library is open (null otherwise).
TsStatusBar* StatusBar();
void SetStatusBar(TsStatusBar* bar);
