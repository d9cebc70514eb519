#pragma once
// GnssWindow: the GNSS link's face, docked along the bottom of the caller's window. It runs the
// receiver steps one per 50 ms tick, shows six status icons and two status lines that take turns
// every 1.5 s, owns the child dialogs, carries out the phone jobs, and after a device suspend
// waits for the resume and the port before it starts over.

#include "libs/formkit/tdialog.h"
#include "libs/gnsslink/face/face_engine.h"
#include "libs/gnsslink/face/sat_dialogs.h"
#include "libs/gnsslink/face/small_dialogs.h"
#include "libs/gnsslink/face/status_icons.h"
#include "libs/gnsslink/window/step_runner.h"

#include <memory>

namespace olza::gnss {

class AntennaDialog;

// Window timers.
inline constexpr UINT_PTR kTickTimer = 1;
inline constexpr UINT_PTR kLineTimer = 2;
inline constexpr UINT_PTR kResumeTimer = 3;
inline constexpr UINT_PTR kPortTimer = 4;
inline constexpr UINT kLineMs = 1500, kResumeMs = 1000, kPortMs = 3000, kDeviceBatteryMs = 5000;

class GnssWindow : public TDialog, public StepWindow {
public:
    explicit GnssWindow(FaceEngine& engine);
    ~GnssWindow() override;

    // Creates the window and its child dialogs under the caller's window; the caller gets the
    // link's notifications as message notify_message (wParam the code).
    BOOL CreateWindowUnder(CWnd* parent, UINT notify_message);
    void DestroyAll();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    int SetPaused(bool pause);
    // The exports' requests: 0 recording on, 1 off, 2 toggle, 3 rover restart, 4 VRS move,
    // 5 mode change.
    int RunRequest(int code, bool confirm);
    int OpenChildDialog(int id);
    int StartPhoneJob(int kind, bool confirm);
    int EndPhoneJob(bool failed);
    int PhoneJob() const { return m_phone_job; }
    void ClearQueues();

    StepRunner& Runner() { return m_runner; }
    BatteryIcon& DeviceBattery() { return m_device_battery; }
    BatteryIcon& ReceiverBattery() { return m_receiver_battery; }
    ReceiverIcon& Receiver() { return m_receiver; }
    SatCountIcon& SatCount() { return m_sat_count; }
    AntennaIcon& Antenna() { return m_antenna; }
    ToggleIcon& Recording() { return m_recording; }
    RecvInfoDialog& RecvInfo() { return m_recv_info; }
    SatInfoDialog& SatInfo() { return m_sat_info; }
    MaskDialog& Mask() { return m_mask; }
    ProgressDialog& Progress() { return m_progress; }
    SatDetailDialog& SatDetail() { return m_sat_detail; }
    AntennaDialog& Antennas() { return *m_antenna_dialog; }

    // StepWindow.
    void end_phone_job(bool failed) override { EndPhoneJob(failed); }
    void refresh_after(int step) override;
    void play_warning() override;
    void show_status(bool repaint_now) override;
    void set_recording_icon(int value) override { m_recording.SetIconValue(value); }
    void link_lost() override;
    void kill_step_timers() override;
    void recording_interrupted() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void on_timer(UINT_PTR id);
    void on_child_notify(int dialog, int control);
    void identity_refresh();
    void apply_mode_icons();
    void icons_down();
    void close_dialogs();
    void notify(int code);
    void refresh_satellites();
    void refresh_device_battery();
    std::span<const uint8_t> options() const;
    // A dial-up ended before its last step after the modem had connected: the call is hung up
    // once the line is set up again.
    void call_left_open(int kind);
    void hang_up_left_call();
    void load_modem_hangup();

    FaceEngine& m_engine;
    StepRunner m_runner;
    UINT m_notify_message = 0;
    int m_phone_job = 0;
    bool m_call_left_open = false; // a connected dial-up ended without its last step
    bool m_hanging_up = false;     // the steps of that call's hang-up run
    BatteryIcon m_device_battery, m_receiver_battery;
    ReceiverIcon m_receiver;
    SatCountIcon m_sat_count;
    AntennaIcon m_antenna;
    ToggleIcon m_recording;
    RecvInfoDialog m_recv_info;
    SatInfoDialog m_sat_info;
    MaskDialog m_mask;
    ProgressDialog m_progress;
    SatDetailDialog m_sat_detail;
    std::unique_ptr<AntennaDialog> m_antenna_dialog;
};

} // namespace olza::gnss
