// Turning, reversing, tracking, search, guide light, laser pointer and the horizontal-angle
// setting: the window queues the commands, the link thread runs them.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/status_bar.h"
#include "libs/tslinkT/statusbar/value_math.h"

#include "platform/core/constants.h"
#include "platform/kernel/sync.h"
#include "platform/user/beep.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

#include <numbers>

namespace {

// Turns the instrument and steers its tracking by writing parameters into the shared controller
// and then appending a command number to m_queue, so that the parameters are in place when the
// command is taken. Measured angles and search limits are whole arc seconds here and become
// radians for the controller. StartTracking, StopTracking, Lock and Loss keep m_tracking_kind,
// m_locked and their copies in M() in step. A new horizontal angle is held for half a second, but
// stored turns and reversals apply it first.
constexpr double kPi = std::numbers::pi;

} // namespace

// Later flags override earlier ones: h_zero replaces the stored horizontal angle, level the stored
// vertical one. A setting of -1 means that none is stored, and kNoTurn marks an axis without a
// target.
void TsStatusBar::TurnToStored(bool h, bool v, bool level, bool h_zero) {
    // A setting applied half-way through the motion would take the moving circle for its base.
    FlushPendingHAngle();
    StopDistance();
    double th = kNoTurn, tv = kNoTurn;
    const int sh = cnf::Int(cnf::kTurnH), sv = cnf::Int(cnf::kTurnV);
    if (h && sh != -1)
        th = ToRadians(sh);
    if (h_zero)
        th = 0.0;
    if (v && sv != -1)
        tv = ToRadians(sv);
    // 648000 arc seconds are 180 degrees. With va at 330000 the target is pi/2, with 970000 it is
    // 3*pi/2, so levelling stays on the current face.
    if (level)
        tv = M().va.get() < 648000 ? kPi / 2 : 3 * kPi / 2;
    // With no target nothing is queued and no wait screen is requested, since no command end would
    // come to close it.
    if (th == kNoTurn && tv == kNoTurn) {
        PlayWave(893, false);
        return;
    }
    TsController& c = Controller();
    c.turn_h = th;
    c.turn_v = tv;
    m_queue.Append(5);
    if (m_tracking_kind != 0 && m_locked)
        m_locked = false;
    PostMessage(m_hwnd, WM_INSTSCREEN, 4, 0);
}

// Codes 121 and 122 turn one axis by half a circle through the ordinary turn command 5: ha 100000
// becomes 748000. Other codes queue command 4, for which no target is set here.
void TsStatusBar::Reverse(int code) {
    FlushPendingHAngle();
    StopDistance();
    if (m_laser)
        ToggleLaser(0);
    TsController& c = Controller();
    if (code == 121 || code == 122) {
        c.turn_h = code == 121 ? ToRadians(Normalise(M().ha.get() + 648000LL)) : kNoTurn;
        c.turn_v = code == 122 ? ToRadians(Normalise(M().va.get() + 648000LL)) : kNoTurn;
        m_queue.Append(5);
    } else {
        m_queue.Append(4);
    }
    if (m_tracking_kind != 0)
        m_locked = false;
    PostMessage(m_hwnd, WM_INSTSCREEN, 4, 0);
}

// A negative kind takes the stored aiming method. Each method needs its own capability bit, and a
// tracking already running is left as it is, so changing the kind takes a StopTracking first.
void TsStatusBar::StartTracking(int kind) {
    const int k = kind < 0 ? cnf::Int(cnf::kAimMethod) : kind;
    const bool able =
        (k == 0 && (m_cap1 & (1u << 2))) || (k == 1 && (m_cap2 & 1u)) || (k == 2 && (m_cap2 & 2u));
    if (!able || m_tracking_kind != 0)
        return;
    if (m_laser)
        ToggleLaser(0);
    StopDistance();
    TsController& c = Controller();
    if (m_dist.reflector == 1) {
        m_dist.reflector = 0;
        c.reflector_param = 2;
        m_reflector_button.SetState(0);
        ShowPrismConstant();
        Emit(kEvReflector);
    }
    if (k != 0) {
        if (m_dist.mode != 0) {
            m_dist.mode = 0;
            c.distance_param = 3;
            Emit(kEvDistanceMode);
        }
        // Three numberings meet here: method k = 0, 1, 2 becomes m_tracking_kind 1, 2, 3 and
        // tracking_param 2, 4, 5. Kind 0 is left for no tracking, with parameter 1.
        c.tracking_param = k == 1 ? 4 : 5;
        m_tracking_kind = k == 1 ? 2 : 3;
        m_tracking.SetState(2);
    } else {
        c.tracking_param = 2;
        m_tracking_kind = 1;
        m_tracking.SetIdMark(cnf::Int(cnf::kAimMethod) == 0 && cnf::Int(cnf::kTargetId) > 0 ? 1 : 0);
        m_tracking.SetState(1);
    }
    m_locked = false;
    M().tracking = static_cast<uint16_t>(m_tracking_kind);
    M().tracking_locked = 0;
    M().reflector = 0;
    m_queue.Append(6);
    Emit(kEvTracking);
}

void TsStatusBar::StopTracking() {
    if (m_tracking_kind == 0)
        return;
    // Lock arms 1002, PrismHold 1003 and Loss 1004; one left running would fire for a tracking
    // that has ended.
    for (UINT_PTR t : {1002u, 1003u, 1004u})
        KillTimer(m_hwnd, t);
    m_prism_hold = false;
    StopDistance();
    Controller().tracking_param = 1;
    m_queue.Append(6);
    m_tracking_kind = 0;
    m_locked = false;
    M().tracking = 0;
    M().tracking_locked = 0;
    m_tracking.SetState(0);
    Emit(kEvTracking);
}

// The stop comes first because StartTracking returns early while a tracking runs. It also clears
// m_prism_hold and kills timer 1003, so both are set at the end.
void TsStatusBar::PrismHold() {
    StopTracking();
    StartTracking(-1);
    // The stop and the start go out as one tracking command: an instrument locked already stays
    // locked and reports no new lock. Its next locked report counts as the lock of this hold.
    m_prev_tracking_status = 0;
    m_prism_hold = true;
    SetTimer(m_hwnd, 1003, 10000, nullptr);
}

void TsStatusBar::Lock() {
    KillTimer(m_hwnd, 1002);
    KillTimer(m_hwnd, 1004);
    m_locked = true;
    M().tracking_locked = 1;
    m_tracking.SetState(3);
    if (m_tracking_kind != 1) {
        PlayWave(896, false);
        Emit(kEvNarrowLocked);
        return;
    }
    PlayWave(892, false);
    Emit(kEvTrackingLocked);
    SetTimer(m_hwnd, 1002, 3000, nullptr);
    // InsertFront reverses the order of the calls, so command 2 runs before 3 and both go ahead of
    // what is queued. The end of command 3 sets accepting again.
    if (m_dist.accepting) {
        m_dist.accepting = false;
        m_queue.InsertFront(3);
        m_queue.InsertFront(2);
    }
    // Removing command 20 before appending it leaves a single one in the queue however often the
    // lock comes and goes.
    if (!cnf::AppFlag() && cnf::Int(cnf::kFocusAfterLock) && (m_cap2 & 4u) && !m_dist.measuring) {
        m_queue.RemoveAll(20);
        m_queue.Append(20);
    }
}

void TsStatusBar::Loss(const TsReport& r) {
    KillTimer(m_hwnd, 1002);
    KillTimer(m_hwnd, 1004);
    m_locked = false;
    M().tracking_locked = 0;
    m_tracking.SetState(m_tracking_kind == 1 ? 1 : 2);
    if (m_tracking_kind == 1 && (r.state == 2 || r.state == 3)) {
        PlayWave(891, false);
        Emit(kEvTrackingLost);
        SetTimer(m_hwnd, 1004, 2000, nullptr);
    }
}

bool TsStatusBar::AimMethodCheck() {
    if (!(m_cap1 & (1u << 8)))
        return false;
    if (cnf::Int(cnf::kAimMethod) == 0)
        return true;
    if (MessageBox(m_hwnd, u"自動視準方法をPrismholdに\n切り替えます。\nよろしいですか？", u"",
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    // These kinds belong to the method being given up. Left running, they would make the next
    // StartTracking(-1) return early instead of starting method 0.
    if (m_tracking_kind == 2 || m_tracking_kind == 3)
        StopTracking();
    cnf::SetInt(cnf::kAimMethod, 0);
    return true;
}

// Moves the window without changing its size. Each upper limit is the lower one plus the full
// size, so an odd size loses nothing: width 7 around 100 gives 97 to 104. The horizontal width is
// normalised because the window may cross zero: 1290000 to 6000 is 12000 wide.
void TsStatusBar::CentreSearchWindow(int ha, int va) {
    const int hw = Normalise(static_cast<long long>(cnf::Int(cnf::kSearchHTo)) - cnf::Int(cnf::kSearchHFrom));
    const int vw = cnf::Int(cnf::kSearchVTo) - cnf::Int(cnf::kSearchVFrom);
    cnf::SetInt(cnf::kSearchHFrom, Normalise(ha - hw / 2));
    cnf::SetInt(cnf::kSearchHTo, Normalise(ha - hw / 2 + static_cast<long long>(hw)));
    cnf::SetInt(cnf::kSearchVFrom, va - vw / 2);
    cnf::SetInt(cnf::kSearchVTo, va - vw / 2 + vw);
}

void TsStatusBar::MoveSearchWindow() {
    // A negative angle means no reading; the window then centres on 0 horizontally and on 324000,
    // 90 degrees, vertically.
    CentreSearchWindow(M().ha.get() < 0 ? 0 : M().ha.get(), M().va.get() < 0 ? 324000 : M().va.get());
    PlayWave(894, false);
}

void TsStatusBar::SendSearchWindow() {
    TsController& c = Controller();
    c.search[0] = ToRadians(cnf::Int(cnf::kSearchVFrom));
    c.search[1] = ToRadians(cnf::Int(cnf::kSearchVTo));
    c.search[2] = ToRadians(cnf::Int(cnf::kSearchHFrom));
    c.search[3] = ToRadians(cnf::Int(cnf::kSearchHTo));
}

void TsStatusBar::StartSearch(bool) {
    if (!AimMethodCheck())
        return;
    if (cnf::Int(cnf::kAutoCentre) > 0)
        MoveSearchWindow();
    for (UINT_PTR t : {1002u, 1003u, 1004u})
        KillTimer(m_hwnd, t);
    StopDistance();
    // AimMethodCheck has left the stored method at 0, so this asks for kind 1. If it queues
    // tracking command 6, that stands ahead of search command 9; a tracking of that kind already
    // running just continues.
    StartTracking(-1);
    SendSearchWindow();
    m_queue.Append(9);
    m_locked = false;
    PostMessage(m_hwnd, WM_INSTSCREEN, 5, 0);
}

void TsStatusBar::CancelSearch() {
    if (m_wait_mode == 2)
        CloseWaitScreen(3);
}

void TsStatusBar::SearchClosed(int result) {
    bool locked = false;
    if (result == 3) {
        // Cancelled (the screen's button or the export): the search goes from the queue, or
        // the running one is aborted.
        TsController& c = Controller();
        // The abort event is set only if no search was waiting in the queue and command 9 is the
        // one running, so that cancelling does not abort some other command.
        if (!m_queue.RemoveFirst(9) && m_running_command == 9)
            SetEvent(c.abort);
        if (m_api_search)
            Emit(kEvSearchCancelled);
    } else {
        TsController& c = Controller();
        {
            // tracking_status is shared with the link thread, hence the lock. Status 3 alone
            // counts as a successful search.
            std::lock_guard g(c.lock);
            locked = c.tracking_status == 3;
        }
        if (!locked) {
            PlayWave(893, false);
            if (m_api_search)
                Emit(kEvSearchFailed);
        }
    }
    m_search_running = false;
    if (!locked)
        m_api_search = false;
}

// Op 0 only switches off, op 1 only switches on, and another value flips the state. A blink
// setting of 1 gives m_guide 2 and guide_param 3; off is 0 and 1.
void TsStatusBar::ToggleGuideLight(int op) {
    if ((op == 0 && m_guide == 0) || (op == 1 && m_guide != 0))
        return;
    TsController& c = Controller();
    if (m_guide == 0) {
        const int blink = cnf::Int(cnf::kBlink);
        if (blink >= 0 && blink <= 2) {
            m_guide = blink + 1;
            c.guide_param = blink + 2;
        }
    } else {
        m_guide = 0;
        c.guide_param = 1;
    }
    m_queue.Append(8);
    Emit(kEvGuideLight);
}

void TsStatusBar::ToggleLaser(int op) {
    if ((op == 0 && !m_laser) || (op == 1 && m_laser))
        return;
    if (op == 1)
        StopTracking();
    if (!(m_cap1 & (1u << 9)))
        return;
    m_laser = !m_laser;
    Controller().laser_param = m_laser ? 1 : 0;
    m_measure.SetLaserMark(m_laser);
    m_queue.Append(11);
    Emit(kEvLaser);
}

void TsStatusBar::InputHAngle(int ha, bool from_api) {
    // A program's foresight angles were read on the old circle: the menu no longer turns to them.
    if (from_api && m_core)
        m_core->SetFrontPoint(-1, -1);
    m_pending_ha = ha;
    m_pending_from_api = from_api;
    m_ha_pending = true;
    // SetTimer with the same id restarts the wait, so several entries within half a second end in
    // one setting, made with the last value.
    SetTimer(m_hwnd, 1011, 500, nullptr);
}

void TsStatusBar::FlushPendingHAngle() {
    if (!m_ha_pending)
        return;
    KillTimer(m_hwnd, 1011);
    ApplyPendingHAngle();
}

void TsStatusBar::ApplyPendingHAngle() {
    m_ha_pending = false;
    const int old_offset = ToArcsec(cnf::Double(cnf::kHAngleOffset));
    const int current = M().ha < 0 ? 0 : M().ha.get();
    // The shown angle already contains the old offset, so that is added back. Wanted 36000, shown
    // 10000, old offset 4000: the circle itself stands at 6000, the new offset is 30000, and
    // together they give 36000.
    const int offset = Normalise(static_cast<long long>(m_pending_ha) - current + old_offset);
    // Stored before CnfSnapshot() is taken below, so that the angle is converted with the new
    // offset.
    cnf::SetDouble(cnf::kHAngleOffset, ToRadians(offset));
    cnf::Save();
    // The given angle as a report of the instrument's circle, which the new offset turns into it.
    M().OnHorizontalAngle(ToRadians(Normalise(m_pending_ha)) - ToRadians(offset), CnfSnapshot(), this);
    if (m_pending_from_api)
        Emit(kEvHAngleApplied);
}

void TsStatusBar::GuideBlinkChanged() {
    if (m_guide == 0)
        return;
    // The blink setting is read only when the light goes on, so a change takes an off and an on.
    ToggleGuideLight(0);
    ToggleGuideLight(1);
}

void TsStatusBar::AutoFocus(double d, bool need_switch) {
    if (need_switch && !cnf::Int(cnf::kAutoFocusLink))
        return;
    if (!(m_cap2 & 4u))
        return;
    if (d > kNoDistance) {
        Controller().focus_distance = d;
        m_queue.Append(19);
    } else {
        StopDistance();
        m_queue.Append(20);
    }
}

void TsStatusBar::Inject(int ha, int va, double sd) {
    M().injected_ha = ha;
    M().injected_va = va;
    M().injected_sd = sd;
    if (m_dist.beep == 1)
        PlayWave(888, true);
    m_queue.Append(27);
}

void TsStatusBar::OnTurn(WPARAM code, LPARAM arg) {
    if (code != 5)
        StopDistance();
    TsController& c = Controller();
    const int s = m_joystick_speed + 1;
    auto turn = [&](double h, double v) {
        c.turn_h = h;
        c.turn_v = v;
        m_queue.Append(5);
    };
    switch (code) {
    case 0: {
        const bool queued = m_queue.Contains(7) || m_queue.Contains(5);
        m_queue.RemoveAll(7);
        m_queue.RemoveAll(5);
        if (!queued && (c.current == 7 || c.current == 5))
            SetEvent(c.abort);
        else if (queued && m_video)
            m_video->TurnEnded(); // no command will end: the screens are free now
        return;
    }
    case 1:
    case 2:
    case 3:
    case 4: {
        // Indexed by code, with row 0 as filler. A joystick speed of 2 makes s 3, so code 4 gives
        // joy = {3, 0, 3}.
        static const int dirs[5][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        c.joy[0] = dirs[code][0] * s;
        c.joy[1] = dirs[code][1] * s;
        c.joy[2] = s;
        m_queue.Append(7);
        break;
    }
    case 5:
        if (arg)
            *reinterpret_cast<int*>(arg) = m_joystick_speed;
        return;
    case 6:
        m_joystick_speed = static_cast<int>(arg);
        return;
    case 11:
    case 12:
        turn(kNoTurn, ToRadians(Normalise(M().va.get() + (code == 11 ? -3600LL : 3600LL))));
        break;
    case 13:
    case 14:
        turn(ToRadians(Normalise(M().ha.get() + (code == 13 ? -3600LL : 3600LL))), kNoTurn);
        break;
    case 21:
        turn(kNoTurn, M().va.get() < 648000 ? kPi / 2 : 3 * kPi / 2);
        break;
    case 22:
        turn(0.0, kNoTurn);
        break;
    case 40:
        if (AimMethodCheck()) {
            MoveSearchWindow();
            if (m_video)
                m_video->SearchWindowChanged();
        }
        return;
    default:
        if (code >= 49 && code <= 57) {
            // Codes 49 to 57 are the characters 1 to 9, laid out like a compass on a keypad: 8 is
            // 0 degrees, 6 is 90, 2 is 180. Code 51 gives 135 degrees, or 486000 arc seconds. The
            // -1 of the middle key adds 90 degrees to the current angle instead.
            static const int degrees[9] = {225, 180, 135, 270, -1, 90, 315, 0, 45};
            const int d = degrees[code - 49];
            turn(ToRadians(d < 0 ? Normalise(M().ha.get() + 324000LL) : d * 3600), kNoTurn);
            break;
        }
        if (m_video && m_video->OnTurn(code))
            break;
        return;
    }
    // Reached only by the cases that break, which queued a motion or were taken by m_video; the
    // others return before it.
    if (m_tracking_kind != 0)
        m_locked = false;
}
