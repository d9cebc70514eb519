/*
 * Runs the docked GNSS status window. A timer ticks the step runner, the engine's steps fill
 * FaceData, and the refresh after a step copies that data to the icons, the child dialogs and the
 * progress bar. The user's choices go the other way: clicks and child notices call the engine or
 * append steps to the main queue. Phone jobs use the same queue, with one member for a job the
 * surveyor started and another for a hang-up done without a progress dialog. When the link is lost
 * the queue is emptied, and two polls wait for the device and then the port before steps are
 * queued again.
 */
#include "libs/gnsslink/face/gnss_window.h"

#include "libs/formkit/control_panel.h"
#include "libs/formkit/message_box.h"
#include "libs/gnsslink/face/antenna_dialog.h"
#include "libs/gnsslink/face/dialog_rules.h"
#include "libs/gnsslink/face/gdi_helpers.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/face/icon_rules.h"
#include "libs/gnsslink/protocol/receiver_model.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/device/play_sound.h"
#include "platform/device/power.h"
#include "platform/kernel/module.h"
#include "platform/user/beep.h"
#include "platform/user/metrics.h"
#include "platform/user/rects.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

namespace olza::gnss {

namespace {

// The device battery is left out: it shows the device's own power and stays usable while the
// receiver is away.
constexpr int kStatusIcons[] = {IDC_RECEIVER_BATTERY, IDC_RECEIVER_ICON, IDC_SAT_COUNT_ICON, IDC_ANTENNA_ICON,
                                IDC_RECORDING_ICON};

// A delayed step's timer id is also its step message, 257..510 or 1281..1534 in decimal. The
// battery timer's id, 1002, falls between the two ranges.
bool is_delayed_step(UINT_PTR id) {
    return (id >= 0x101 && id <= 0x1FE) || (id >= 0x501 && id <= 0x5FE);
}

} // namespace

// The engine is held by reference and must outlive the window.
GnssWindow::GnssWindow(FaceEngine& engine)
    : TDialog(IDD_GNSS_WINDOW), m_engine(engine), m_runner(engine, *this),
      m_antenna_dialog(std::make_unique<AntennaDialog>()) {
    m_sat_count.SetTextColour(RGB(255, 0, 0));
}

// The windows go while the dialog and icon members they belong to still exist.
GnssWindow::~GnssWindow() {
    DestroyAll();
}

// Creates the window and then its children; when it returns FALSE no child has been made. The
// notice number is stored first because Create already runs OnInitDialog.
BOOL GnssWindow::CreateWindowUnder(CWnd* parent, UINT notify_message) {
    m_notify_message = notify_message;
    if (!Create(IDD_GNSS_WINDOW, parent))
        return FALSE;
    m_recv_info.CreateChild(this, this);
    m_sat_info.CreateChild(this, this);
    m_antenna_dialog->CreateChild(this, this);
    // The mask and detail dialogs are children of the satellite dialog, so that one must have been
    // created before them.
    m_mask.CreateChild(&m_sat_info, this);
    m_progress.CreateChild(this, this);
    m_sat_detail.CreateChild(&m_sat_info, this);
    return TRUE;
}

// Destroys the innermost dialogs first: the detail and mask dialogs before the satellite dialog
// that is their parent. Windows that were never made are skipped by the handle test, so a failed
// creation can end here too.
void GnssWindow::DestroyAll() {
    for (ChildDialog* child : std::initializer_list<ChildDialog*>{
             &m_sat_detail, &m_mask, &m_progress, m_antenna_dialog.get(), &m_sat_info, &m_recv_info})
        if (child->GetSafeHwnd() != nullptr)
            child->DestroyWindow();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL GnssWindow::OnInitDialog() {
    TDialog::OnInitDialog();
    m_device_battery.InitIcon(::GetDlgItem(GetSafeHwnd(), IDC_DEVICE_BATTERY));
    // The control's id serves as the timer's id, and on_timer tests for it. The refresh that
    // follows fills the icon at once instead of after the first interval.
    SetTimer(IDC_DEVICE_BATTERY, kDeviceBatteryMs, nullptr);
    refresh_device_battery();
    ::EnableWindow(m_device_battery.Hwnd(), TRUE);
    m_receiver_battery.InitIcon(::GetDlgItem(GetSafeHwnd(), IDC_RECEIVER_BATTERY));
    m_receiver.InitIcon(::GetDlgItem(GetSafeHwnd(), IDC_RECEIVER_ICON));
    m_sat_count.InitIcon(::GetDlgItem(GetSafeHwnd(), IDC_SAT_COUNT_ICON));
    m_antenna.InitIcon(::GetDlgItem(GetSafeHwnd(), IDC_ANTENNA_ICON));
    m_recording.InitIcon(::GetDlgItem(GetSafeHwnd(), IDC_RECORDING_ICON));
    apply_mode_icons();
    // Docked along the bottom of the caller's client area, at the template's height.
    if (CWnd* parent = GetParent()) {
        RECT own, client;
        GetWindowRect(&own);
        parent->GetClientRect(&client);
        const int h = own.bottom - own.top;
        // With a client area of 240 x 320 and a template 40 high, the window goes to top 280 and
        // is 240 wide.
        SetWindowPos(nullptr, client.left, client.bottom - h, client.right - client.left, h, SWP_NOZORDER);
        // While it shows, the screens get the work area above it.
        olza::display_dock_at_foot(GetSafeHwnd());
    }
    TDialog::ShowWindow(SW_SHOW);
    ClearQueues();
    // Step 1 is the first of the run, and its refresh turns the receiver's icons off. With port
    // number 0 the tick timer below is not started, so on_timer does not tick the runner.
    m_runner.queues().append_main(1);
    m_runner.queues().set_flag(0xFF, false);
    m_phone_job = 0;
    if (m_engine.data.port_number > 0) {
        SetTimer(kTickTimer, kTickMs, nullptr);
        SetTimer(kLineTimer, kLineMs, nullptr);
    }
    return TRUE;
}

// One of the two icons shows at a time: the antenna for a rover (mode 2), the receiver for every
// other mode.
void GnssWindow::apply_mode_icons() {
    const bool rover = m_engine.data.engine_mode == 2;
    ::ShowWindow(m_receiver.Hwnd(), rover ? SW_HIDE : SW_SHOW);
    ::ShowWindow(m_antenna.Hwnd(), rover ? SW_SHOW : SW_HIDE);
}

void GnssWindow::refresh_device_battery() {
    SYSTEM_POWER_STATUS_EX2 power{};
    GetSystemPowerStatusEx2(&power, sizeof power, TRUE);
    m_device_battery.SetIconText(
        DeviceBatteryText(power.ACLineStatus == AC_LINE_ONLINE, power.BatteryLifePercent));
}

// Both halves are needed: a delayed step's timer left running would still hand its step to the
// runner after the queues were emptied.
void GnssWindow::ClearQueues() {
    m_runner.queues().clear();
    kill_step_timers();
}

// Which delays are running is not recorded, so every id of both ranges is killed; KillTimer on an
// id without a timer just fails. The battery timer is outside the ranges and keeps going.
void GnssWindow::kill_step_timers() {
    if (GetSafeHwnd() == nullptr)
        return;
    for (UINT_PTR id = 0x101; id <= 0x1FE; ++id)
        KillTimer(id);
    for (UINT_PTR id = 0x501; id <= 0x5FE; ++id)
        KillTimer(id);
}

void GnssWindow::recording_interrupted() {
    ::TMessageBox(::GetParent(GetSafeHwnd()), kRecordingInterruptedText, u"エラー", MB_OK | MB_ICONSTOP);
}

// SendMessage returns only after the caller has handled the notice, so anything the caller may
// read or call back into must be settled before this is called.
void GnssWindow::notify(int code) {
    if (HWND caller = ::GetParent(GetSafeHwnd()))
        ::SendMessage(caller, m_notify_message, static_cast<WPARAM>(code), 0);
}

// Empties the receiver's icons and disables them, so that no dialog can be opened from them while
// there is no receiver data. Steps 64, 228 and 243 enable icons again; the recording icon waits
// for kRecordIconMessage.
void GnssWindow::icons_down() {
    for (StatusIcon* icon :
         std::initializer_list<StatusIcon*>{&m_receiver_battery, &m_receiver, &m_sat_count, &m_antenna})
        icon->SetIconText(u"");
    m_recording.SetIconValue(0);
    for (int id : kStatusIcons)
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), id), FALSE);
}

// The progress dialog is not in the list: step 1 also comes here, and a phone job must keep its
// progress through a restart. EndPhoneJob and link_lost close it themselves.
void GnssWindow::close_dialogs() {
    for (ChildDialog* child : std::initializer_list<ChildDialog*>{
             &m_recv_info, &m_sat_info, m_antenna_dialog.get(), &m_mask, &m_sat_detail})
        child->CloseChild();
}

std::span<const uint8_t> GnssWindow::options() const {
    return m_engine.data.options;
}

void GnssWindow::identity_refresh() {
    const FaceData& d = m_engine.data;
    // A placeholder until step 66 brings the battery text.
    m_receiver_battery.SetIconText(u"*");
    // Only the data-collector protocol (kind 0) supplies a model byte to look up; the others pass
    // code 0 and, below, null for the options report.
    const int code = d.protocol_kind == 0 ? ModelCodeFromByte(d.model_byte) : 0;
    m_receiver.SetIconValue(d.model, code);
    m_recv_info.SetReceiverTexts(d.model, d.serial, d.version);
    const std::span<const uint8_t> report = options();
    m_recv_info.FillOptions(d.protocol_kind == 0 ? &report : nullptr, d.extended_options);
    m_antenna.SetIconValue(d.antenna_type, d.antenna_height);
}

void GnssWindow::refresh_satellites() {
    m_sat_info.UpdateSatellites(m_engine.data.satellites);
}

// Takes the number of a finished step and shows what that step filled. A step without a case
// changes no icon or dialog here, but can still move a phone job's bar at the end.
void GnssWindow::refresh_after(int step) {
    const FaceData& d = m_engine.data;
    switch (step) {
    case 1:
        icons_down();
        close_dialogs();
        break;
    case 14:
    case 74:
    case 86:
    case 42:
        // An NMEA receiver (kind 2) gets a mask of 0, and memory figures are shown for kind 0
        // alone, so values left from another protocol do not appear.
        m_sat_info.SetMaskCircle(d.protocol_kind <= 1 ? d.elevation_mask : 0);
        m_recv_info.SetMemory(d.protocol_kind == 0 ? d.memory_kb : 0,
                              d.protocol_kind == 0 ? d.memory_used_percent : 0);
        break;
    case 64:
    case 228:
    case 243:
        identity_refresh();
        // Step 64 enables all four icons; 228 and 243 enable just the satellite and antenna ones,
        // so receiver information stays closed to the user after them.
        for (int id : {IDC_RECEIVER_BATTERY, IDC_RECEIVER_ICON, IDC_SAT_COUNT_ICON, IDC_ANTENNA_ICON})
            if (step == 64 || id == IDC_SAT_COUNT_ICON || id == IDC_ANTENNA_ICON)
                ::EnableWindow(::GetDlgItem(GetSafeHwnd(), id), TRUE);
        apply_mode_icons();
        // A job still set when step 64 finishes starts over from its first step, without questions
        // and with the modem settings given earlier. It goes before a hang-up left to do, which
        // StartPhoneJob then drops.
        if (step == 64 && m_phone_job != 0)
            StartPhoneJob(m_phone_job, false);
        else if (step == 64 && m_call_left_open)
            hang_up_left_call();
        break;
    case 66:
        m_receiver_battery.SetIconText(d.battery);
        m_recv_info.SetPower(d.battery);
        break;
    case 70:
        // Kind 0 has two counts from the position frame; the other protocols have one total, so
        // the second is 0.
        if (d.protocol_kind == 0)
            m_sat_count.SetIconValue(d.first_count, d.second_count);
        else
            m_sat_count.SetIconValue(d.satellite_count, 0);
        break;
    case 76:
    case 94:
        refresh_satellites();
        m_sat_detail.SetTable(d.tracked);
        m_sat_detail.FindSatellite(m_sat_detail.Current().id);
        m_sat_detail.Refresh(false);
        break;
    case 234:
        m_sat_count.SetIconValue(d.satellite_count, 0);
        break;
    case 241:
        refresh_satellites();
        break;
    case 244:
        m_sat_count.SetIconValue(d.satellite_count, 0);
        // NMEA spreads the satellite list over several GSV sentences. Waiting for the full cycle
        // keeps a half-filled list off the screen.
        if (d.protocol_kind == 2 && d.gsv_cycle_complete)
            refresh_satellites();
        break;
    default:
        break;
    }
    if (m_phone_job != 0) {
        const int bar = PhoneJobBar(m_phone_job, step);
        if (bar >= 0)
            m_progress.SetBar(bar);
    }
}

void GnssWindow::play_warning() {
    // SND_SYNC returns when the sound has ended, so the window handles no posted messages or
    // timers meanwhile.
    PlaySound(MAKEINTRESOURCE(IDW_WARNING), FaceModule(), SND_RESOURCE | SND_SYNC);
}

void GnssWindow::show_status(bool repaint_now) {
    SetControlText(this, IDC_STATUS_LINE1, m_engine.data.status_line1, repaint_now);
    SetControlText(this, IDC_STATUS_LINE2, m_engine.data.status_line2, repaint_now);
}

// Closes the port, ends a running job or hang-up, empties the queues and starts waiting for the
// device. The job's kind goes to call_left_open before m_phone_job is zeroed, as nothing else
// remembers that it was a dial-up.
void GnssWindow::link_lost() {
    m_engine.ClosePort();
    if (m_phone_job != 0) {
        // A suspend ends the job silently: the caller learns of it by the link-down notice.
        ::EnableWindow(::GetParent(GetSafeHwnd()), TRUE);
        m_progress.CloseChild();
        call_left_open(m_phone_job);
        m_phone_job = 0;
    }
    // A hang-up cut off by the suspend is done again once the line is back.
    if (m_hanging_up)
        m_call_left_open = true;
    m_hanging_up = false;
    ClearQueues();
    notify(1);
    icons_down();
    close_dialogs();
    SetControlText(this, IDC_STATUS_LINE1, u"待機中...", true);
    SetControlText(this, IDC_STATUS_LINE2, u"待機中...", true);
    SetTimer(kResumeTimer, kResumeMs, nullptr);
}

// Recovery after a lost link runs through two timers here: the resume timer asks until the device
// is awake, then starts the port timer, which probes until the port answers and then queues step
// 3.
void GnssWindow::on_timer(UINT_PTR id) {
    if (id == kTickTimer) {
        m_runner.tick();
    } else if (id == kLineTimer) {
        HWND one = ::GetDlgItem(GetSafeHwnd(), IDC_STATUS_LINE1),
             two = ::GetDlgItem(GetSafeHwnd(), IDC_STATUS_LINE2);
        const bool first = ::IsWindowVisible(one) != 0;
        ::ShowWindow(one, first ? SW_HIDE : SW_SHOW);
        ::ShowWindow(two, first ? SW_SHOW : SW_HIDE);
    } else if (id == kResumeTimer) {
        if (m_engine.DeviceResumed()) {
            KillTimer(kResumeTimer);
            SetControlText(this, IDC_STATUS_LINE1, u"", true);
            SetControlText(this, IDC_STATUS_LINE2, u"", true);
            SetTimer(kPortTimer, kPortMs, nullptr);
        }
    } else if (id == kPortTimer) {
        if (m_engine.ProbePort()) {
            // Without this, each later interval would probe again and queue another step 3.
            KillTimer(kPortTimer);
            m_runner.queues().append_main(3);
        }
    } else if (id == IDC_DEVICE_BATTERY) {
        refresh_device_battery();
    } else if (is_delayed_step(id)) {
        // Windows timers repeat, so this one is killed to run its step once. It is killed before
        // the step runs, which lets the step set the same delay anew.
        KillTimer(id);
        m_runner.on_step_message(static_cast<uint32_t>(id));
    }
}

// Resuming stops the drainer whatever the protocol is by then, so it does not outlast the pause if
// the protocol has changed.
int GnssWindow::SetPaused(bool pause) {
    m_runner.set_paused(pause);
    // A plain NMEA receiver keeps sending while the window does not read it.
    if (pause && m_engine.data.protocol_kind == 2)
        m_engine.StartDrainer();
    else if (!pause)
        m_engine.StopDrainer();
    return 0;
}

// Runs a request by its code and returns the engine's answer; -1 also stands for a declined
// question or an unknown code. Code 2 toggles the registration by calling this again with 1 when
// it runs and 0 when it does not. Codes 3 to 5 use the same nesting to stop the registration
// before they touch the solution or queue a step.
int GnssWindow::RunRequest(int code, bool confirm) {
    StepQueues& queues = m_runner.queues();
    // A nested request leaves the flag to the outer one.
    const bool outer = (queues.flags() & kRequestRunning) == 0;
    queues.set_flag(kRequestRunning, true);
    HWND owner = ::GetParent(GetSafeHwnd());
    const auto confirmed = [&](const char16_t* question) {
        return ::TMessageBox(owner, question, u"確認", MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    int result = -1;
    switch (code) {
    case 0:
        result = m_engine.StartRegistration();
        break;
    case 1:
        result = m_engine.StopRegistration();
        break;
    case 2:
        result = RunRequest(m_engine.RegistrationRunning() ? 1 : 0, confirm);
        break;
    case 3:
        RunRequest(1, confirm);
        if (!confirm || confirmed(u"再初期化を行います。\n\nよろしいですか？"))
            result = m_engine.RequestRtkStart();
        break;
    case 4:
        RunRequest(1, confirm);
        if (confirmed(u"仮想基準点を移動します。\n\nよろしいですか？"))
            result = m_engine.RequestNetworkRestart();
        break;
    case 5:
        if (m_engine.Connected()) {
            RunRequest(1, confirm);
            queues.append_main(48);
        }
        break;
    default:
        break;
    }
    // For code 3 the nested code 1 finds the flag already set and leaves it, so it stays set until
    // the restart request has returned.
    if (outer)
        queues.set_flag(kRequestRunning, false);
    return result;
}

// Fills a dialog from the current FaceData just before showing it, since the dialogs are made once
// and reused.
int GnssWindow::OpenChildDialog(int id) {
    FaceData& d = m_engine.data;
    switch (id) {
    case IDD_RECV_INFO:
        ShowChildDialog(m_recv_info, true);
        break;
    case IDD_SAT_INFO:
        m_sat_info.EnableDetail(d.protocol_kind == 0);
        // Mode 0 allows GLONASS regardless of the flags; otherwise bit 6 decides: 0x41 allows it,
        // 0x3F does not.
        m_sat_info.EnableGlonass(d.engine_mode == 0 || (d.correction_flags & 0x40) != 0);
        ShowChildDialog(m_sat_info, true);
        break;
    case IDD_ANTENNA: {
        // SelectInternalAntenna can change the antenna type, so it is asked only over an open port
        // with the link up, and before the type is read for the dialog below.
        const bool fixed =
            (d.port_open && d.link_up && m_engine.SelectInternalAntenna()) || d.option_word != 0;
        m_antenna_dialog->SetAntenna(d.antenna_type, d.antenna_height, fixed);
        ShowChildDialog(*m_antenna_dialog, true);
        break;
    }
    case IDD_MASK:
        m_mask.SetMasks(d.elevation_mask, d.dop_limit, d.min_satellites, d.age_limit);
        m_mask.EnableMasks(d.protocol_kind == 0);
        ShowChildDialog(m_mask, true);
        break;
    case IDD_PROGRESS:
        if (const char16_t* title = PhoneJobTitle(m_phone_job))
            m_progress.SetWindowText(title);
        m_progress.SetBar(0);
        ShowChildDialog(m_progress, false);
        break;
    case IDD_SAT_DETAIL:
        m_sat_detail.ShowSatellite(SelectedKey(m_sat_info.List()));
        ShowChildDialog(m_sat_detail, true);
        break;
    default:
        break;
    }
    return 0;
}

void GnssWindow::on_child_notify(int dialog, int control) {
    FaceData& d = m_engine.data;
    switch (dialog) {
    case IDD_SAT_INFO:
        if (control == IDC_SI_MASK)
            OpenChildDialog(IDD_MASK);
        else if (control == IDC_SI_DETAIL)
            OpenChildDialog(IDD_SAT_DETAIL);
        break;
    case IDD_ANTENNA:
        // The engine takes the choice before the caller is told, so a caller that reads the
        // antenna while handling notice 31 finds the new one.
        m_engine.SetAntenna(m_antenna_dialog->Type(), m_antenna_dialog->Height());
        notify(31);
        m_antenna.SetIconValue(d.antenna_type, d.antenna_height);
        break;
    case IDD_MASK:
        // Positions 0 to 3 are elevation, PDOP, minimum satellites and age, the numbering
        // MaskRangeOf uses.
        m_engine.SetInitConditions(m_mask.Position(0), m_mask.Position(1), m_mask.Position(2),
                                   m_mask.Position(3));
        notify(21);
        break;
    case IDD_PROGRESS:
        // A notice from the progress dialog ends the job as failed, even if the modem has already
        // answered.
        EndPhoneJob(true);
        break;
    case IDD_SAT_DETAIL:
        // The third flag picks the opposite command: nonzero asks for enable (5), zero for disable
        // (4). The key keeps the low byte of the id, so 0x0105 gives 5. Both are set before step
        // 93 is queued.
        d.satellite_action = m_sat_detail.Current().flags[2] != 0 ? 5 : 4;
        d.satellite_key = m_sat_detail.Current().id & 0xFF;
        m_runner.queues().append_main(93);
        break;
    default:
        break;
    }
}

// Starts a job by disabling the caller, showing the progress dialog and queuing the first step. An
// unknown kind, a declined question or an empty phone book returns -1 before any of that. Without
// confirm, the questions and the modem setup are both skipped.
int GnssWindow::StartPhoneJob(int kind, bool confirm) {
    if (kind < 1 || kind > 3)
        return -1;
    // The caller's window by its handle: a box's modal loop frees temporary window objects.
    HWND owner = ::GetParent(GetSafeHwnd());
    if (confirm) {
        if (kind == 1) {
            if (::TMessageBox(owner, u"基準局受信機へ設定データ\nを転送します。\n\nよろしいですか？", u"確認",
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
                return -1;
        } else {
            WCHAR init[260]{}, dial[260]{}, answer[260]{}, escape[260]{}, hangup[260]{};
            int wait = 0, transfer = 0;
            if (kind == 2) {
                WCHAR name[260]{}, number[260]{};
                int flag = 0;
                JtelLoad();
                // A negative result or an empty number counts as no entry, so the modem is never
                // set up without a number.
                if (JtelGetDefDat(name, number, &flag) < 0 || number[0] == 0) {
                    ::TMessageBox(owner, u"電話帳が未登録です。", u"エラー", MB_OK | MB_ICONSTOP);
                    return -1;
                }
                const std::u16string question =
                    std::u16string(name) + u"\n" + number + u"\nにダイヤルを行います。\n\nよろしいですか？";
                if (::TMessageBox(owner, question.c_str(), u"確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return -1;
                GetModemJkn(init, dial, answer, escape, hangup, &wait, &transfer);
                m_engine.SetModemDial(init, dial, answer, number, wait);
            } else {
                if (::TMessageBox(owner, u"通話を切断します。\n\nよろしいですか？", u"確認",
                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return -1;
                load_modem_hangup();
            }
        }
    }
    // A job of the surveyor's own takes over from a hang-up left to do.
    m_call_left_open = m_hanging_up = false;
    // Set before the progress dialog opens, because OpenChildDialog takes the title from it. The
    // caller stays disabled until EndPhoneJob or link_lost enables it.
    m_phone_job = kind;
    ::EnableWindow(owner, FALSE);
    OpenChildDialog(IDD_PROGRESS);
    m_runner.queues().append_main(PhoneJobFirstStep(kind));
    return 0;
}

// Ends either a job of the surveyor's or the quiet hang-up, and returns -1 when neither is
// running. The hang-up disabled no window and opened no dialog, so its branch has nothing to
// restore and speaks up only on failure.
int GnssWindow::EndPhoneJob(bool failed) {
    if (m_phone_job == 0) {
        if (!m_hanging_up)
            return -1;
        m_hanging_up = false;
        ClearQueues();
        // Tried once: a modem that does not answer would otherwise be tried at every restart.
        const bool hung_up = !failed && m_engine.data.modem_success;
        if (!hung_up)
            ::TMessageBox(::GetParent(GetSafeHwnd()),
                          u"通話を切断できませんでした。\n通信状況を確認ください。", u"エラー",
                          MB_OK | MB_ICONSTOP);
        // After a failed step the runner restarts the line itself.
        if (!failed)
            m_runner.queues().append_main(hung_up ? 48 : 4);
        return 0;
    }
    HWND caller = ::GetParent(GetSafeHwnd());
    ::EnableWindow(caller, TRUE);
    m_progress.CloseChild();
    const int kind = m_phone_job;
    // Cleared before the message box, whose modal loop still delivers timers: a step finishing
    // meanwhile would otherwise move the bar or, at step 64, start the job over.
    m_phone_job = 0;
    ClearQueues();
    // Only a job whose last step ran is done: one cancelled or broken off after the modem
    // answered has not finished its steps (the receiver is not set up again for the call).
    const bool success = !failed && m_engine.data.modem_success;
    if (!success)
        call_left_open(kind);
    const PhoneJobOutcome outcome = PhoneJobEnd(kind, success);
    ::TMessageBox(caller, outcome.text, outcome.title, MB_OK | outcome.icon);
    notify(outcome.notification);
    // Queued last, once the box is answered and the caller has handled the outcome.
    m_runner.queues().append_main(success ? 48 : 4);
    return 0;
}

// Only a dial-up whose modem answered leaves a call open. The mark is kept until step 64 next
// finishes, which hangs the call up.
void GnssWindow::call_left_open(int kind) {
    if (kind == 2 && m_engine.data.modem_success)
        m_call_left_open = true;
}

// The mark is cleared before the steps are queued, so another step 64 does not start a second
// hang-up. m_phone_job stays 0, which keeps the progress bar out of it.
void GnssWindow::hang_up_left_call() {
    m_call_left_open = false;
    m_hanging_up = true;
    load_modem_hangup();
    m_runner.queues().append_main(PhoneJobFirstStep(3));
}

// GetModemJkn fills the whole modem setup at once; a hang-up needs just its command, the expected
// answer and the wait.
void GnssWindow::load_modem_hangup() {
    WCHAR init[260]{}, dial[260]{}, answer[260]{}, escape[260]{}, hangup[260]{};
    int wait = 0, transfer = 0;
    GetModemJkn(init, dial, answer, escape, hangup, &wait, &transfer);
    m_engine.SetModemHangup(hangup, answer, wait);
}

BOOL GnssWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case IDC_DEVICE_BATTERY:
            formkit::OpenControlPanelApplet(u"Power");
            return TRUE;
        case IDC_RECEIVER_BATTERY:
        case IDC_RECEIVER_ICON:
            OpenChildDialog(IDD_RECV_INFO);
            return TRUE;
        case IDC_SAT_COUNT_ICON:
            OpenChildDialog(IDD_SAT_INFO);
            return TRUE;
        case IDC_ANTENNA_ICON:
            OpenChildDialog(IDD_ANTENNA);
            return TRUE;
        case IDC_RECORDING_ICON:
            // Value 0 means nothing is being recorded: starting is left to the caller through
            // notice 322, while stopping goes straight to the engine.
            if (m_recording.GetIconValue() == 0)
                notify(322);
            else
                m_engine.StopRegistration();
            return TRUE;
        default:
            break;
        }
    }
    return TDialog::OnCommand(wParam, lParam);
}

LRESULT GnssWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Goes past TDialog's own handling of these messages, so the controls get the system's
        // default colours.
        return ::DefWindowProc(GetSafeHwnd(), message, wParam, lParam);
    case WM_TIMER:
        on_timer(wParam);
        return 0;
    case kStepMessage:
        m_runner.on_step_message(static_cast<uint32_t>(wParam));
        return 0;
    case kChildNotify:
        on_child_notify(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case kRecordIconMessage:
        ::EnableWindow(m_recording.Hwnd(), wParam != 0);
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // The icons are owner-drawn and matched by window handle; an item that is none of the six
        // falls through to TDialog.
        for (StatusIcon* icon : std::initializer_list<StatusIcon*>{
                 &m_device_battery, &m_receiver_battery, &m_receiver, &m_sat_count, &m_antenna, &m_recording})
            if (icon->Hwnd() == item->hwndItem) {
                icon->Draw(item->hDC, item->rcItem, (item->itemState & ODS_SELECTED) != 0,
                           (item->itemState & ODS_FOCUS) != 0);
                return TRUE;
            }
        break;
    }
    default:
        break;
    }
    return TDialog::WindowProc(message, wParam, lParam);
}

} // namespace olza::gnss
