// The command table of the link thread: what each queued command number sends to the
// instrument and which answer it waits for.

#include "libs/tslinkT/core/pass_port.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/face2_refresh.h"
#include "libs/tslinkT/statusbar/video_commands.h"
#include "protocols/tswire/link_status.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kLinkBusy = 0x2000000D;
constexpr int32_t kLinkNoTarget = 0x20000015;
constexpr int32_t kLinkRetry = 0x20000017;

bool failed(int32_t r) {
    return (static_cast<uint32_t>(r) & 0xF0000000u) == 0x20000000u;
}

// Sends a message whose answer is a later report, then waits for that report.
template <typename Send>
int32_t send_and_wait(Await kind, DWORD timeout_ms, Send send) {
    ExpectAfterReply(kind);
    const int32_t r = send();
    if (failed(r)) {
        Expect(Await::None);
        return r;
    }
    return WaitForAnswer(timeout_ms);
}

int32_t stop_and_wait() {
    return send_and_wait(Await::Stopped, 10000, [] { return LinkStop(); });
}

double offset_radians() {
    return cnf::Double(cnf::kHAngleOffset);
}

// A horizontal direction of the display taken back to the instrument's circle.
double to_circle(double ha) {
    double v = std::fmod(ha - offset_radians(), 2 * std::numbers::pi);
    return v < 0 ? v + 2 * std::numbers::pi : v;
}

int32_t send_parameters(int tracking, int distance, int reflector) {
    TsController& c = Controller();
    const int code = TargetCode(tracking, reflector, c.features);
    const bool id_case =
        tracking == 2 && cnf::Int(cnf::kTargetId) > 0 && cnf::Int(cnf::kAimMethod) == 0 && c.features.Has1(3);
    const int id_switch = id_case ? cnf::Int(cnf::kTargetId) : 1;
    c.id_code_78 = code == 7 || code == 8;
    return send_and_wait(Await::Parameters, 10000,
                         [&] { return LinkSetMeasuring(tracking, distance, code, id_switch); });
}

bool target_id_passes() {
    TsController& c = Controller();
    const int tracking = c.tracking_param;
    if (tracking != 2 || cnf::Int(cnf::kTargetId) <= 0)
        return true;
    std::lock_guard g(c.lock);
    return c.target_id_state == 4 || c.target_id_state == 5;
}

int32_t start_distance() {
    TsController& c = Controller();
    const int tracking = c.tracking_param;
    int status = 0;
    {
        std::lock_guard g(c.lock);
        status = c.tracking_status;
    }
    if (tracking == 2 && status != 3)
        return 0; // the measurement starts when the lock comes
    if (!target_id_passes())
        return kResTargetIdMismatch;
    const int32_t r = LinkMeasure(1);
    if (r == kLinkBusy || r == kLinkNoTarget)
        return 0;
    if (r == kLinkRetry)
        return kResRetry;
    return r;
}

int32_t turn() {
    TsController& c = Controller();
    const double h = c.turn_h, v = c.turn_v;
    const bool has_h = h != kNoTurn, has_v = v != kNoTurn;
    if (!has_h && !has_v)
        return kResInvalid;
    return send_and_wait(Await::TurnEnded, 30000, [&] {
        if (has_h && has_v)
            return LinkTurn(to_circle(h), v);
        return has_h ? LinkTurnHorizontal(to_circle(h)) : LinkTurnVertical(v);
    });
}

int joystick_rate(int index) {
    static constexpr int rates[] = {-60, -30, -15, -4, -1, 0, 1, 4, 15, 30, 60};
    return index < -5 || index > 5 ? 0 : rates[index + 5];
}

int joystick_third(int index) {
    static constexpr int rates[] = {0, 30, 30, 40, 50, 60};
    return index < 0 || index > 5 ? 0 : rates[index];
}

int32_t search() {
    TsController& c = Controller();
    const int32_t w =
        LinkSetSearchWindow(c.search[0], c.search[1], to_circle(c.search[2]), to_circle(c.search[3]));
    if (failed(w))
        return w;
    ExpectAfterReply(Await::SearchEnded);
    const int32_t s = LinkStartSearch();
    if (failed(s)) {
        Expect(Await::None);
        return w;
    }
    if (WaitForAnswer(0) == 0 && !failed(c.reply_result)) {
        Expect(Await::Locked);
        WaitForAnswer(4000);
    }
    return w;
}

// Focus to the distance last given or measured, on instruments that can focus.
int32_t focus() {
    TsController& c = Controller();
    if (!c.features.Has2(2))
        return 0;
    return LinkFocus(c.focus_distance);
}

int32_t focus_with_distance() {
    TsController& c = Controller();
    int status = 0;
    {
        std::lock_guard g(c.lock);
        status = c.tracking_status;
    }
    const bool locked = c.tracking_param != 1 && status == 3;
    send_parameters(locked ? c.tracking_param.load() : 1, 2, locked ? c.reflector_param.load() : 1);
    ExpectAfterReply(Await::Distance);
    const int32_t started = LinkMeasure(1);
    const int32_t got = failed(started) ? started : WaitForAnswer(6000);
    stop_and_wait();
    send_parameters(c.tracking_param, c.distance_param, c.reflector_param);
    if (failed(started) || got != 0)
        return kResFocusFailed;
    return focus();
}

// The stored illumination step 0..10 as the instrument's own scale.
int reticle_value(int level) {
    static constexpr int kSteps[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15};
    return kSteps[std::clamp(level, 0, 10)];
}

int32_t tracking_time() {
    if (!Controller().features.Has1(14))
        return 0;
    const int v = cnf::Int(cnf::kTrackingTime);
    const int ms = v == 1 ? 1 : v == 2 ? 1000 : v == 4 ? 3000 : 2000;
    return send_and_wait(Await::TrackingTime, 10000, [&] { return LinkSetTrackingTime(ms); });
}

} // namespace

int32_t RunCommand(uint16_t command) {
    TsController& c = Controller();
    switch (command) {
    case 1:
        return RunConnect();
    case 2:
        return stop_and_wait();
    case 3:
        return start_distance();
    case 4:
        return send_and_wait(Await::TurnEnded, 30000, [] { return LinkChangeFace(); });
    case 5:
        return turn();
    case 6:
        return send_parameters(c.tracking_param, c.distance_param, c.reflector_param);
    case 7:
        return send_and_wait(Await::Never, 0, [&] {
            return LinkJoystick(joystick_rate(c.joy[0]), joystick_rate(c.joy[1]), joystick_third(c.joy[2]));
        });
    case 8: {
        if (c.features.Has2(3))
            return 0;
        // An instrument without the automatic blink says so by refusing it: it blinks slowly.
        const int blink = c.guide_param;
        const int32_t r = LinkGuideLight(blink);
        return blink == 4 && r == kImOutOfRange ? LinkGuideLight(2) : r;
    }
    case 9:
        return search();
    case 10: {
        const int ch = c.radio_channel, net = c.radio_network;
        if (ch < 1 || ch > 30 || net < 1 || net > 255)
            return kResInvalid;
        if (!c.features.Has1(0))
            return 0;
        return send_and_wait(Await::Radio, 15000, [&] { return LinkRadio(ch, net); });
    }
    case 11:
        if (!c.features.Has1(9))
            return 0;
        {
            std::lock_guard g(c.lock);
            c.laser_wanted = c.laser_param;
        }
        return send_and_wait(Await::Laser, 10000, [&] { return LinkLaser(c.laser_param); });
    case 12:
        return LinkCompensator(c.compensator);
    case 14:
        return LinkReticle(reticle_value(cnf::Int(cnf::kReticleLevel)));
    case 15:
        return LinkDeviationLimit(cnf::Double(cnf::kDeviationLimit));
    case 16:
        return c.features.Has1(13) ? LinkBackFaceLight(cnf::Int(cnf::kBackFaceLight)) : 0;
    case 17:
        return LinkWeakSignals(cnf::Int(cnf::kWeakSignals));
    case 18: {
        // A stored range the instrument would refuse must not fail the connection.
        const int shortest = cnf::Int(cnf::kShortest), longest = cnf::Int(cnf::kLongest);
        return shortest >= 0 && shortest < longest ? LinkDistanceRange(shortest, longest) : 0;
    }
    case 19:
        return focus();
    case 20:
    case 21:
        return focus_with_distance();
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 29:
    case 30:
        Expect(Await::AnyReport);
        return WaitForAnswer(1000);
    case 22:
        // The face-2 display: only in link kind 1 on an instrument that has one.
        if (c.link_kind == 1 && c.features.Has1(13))
            Face2Exchange().Send(InstrumentFace2Link());
        return 0;
    case 28:
        if (TsPassPort* port = TsPassPort::Current())
            port->SetUp();
        return 0;
    case 37:
        return tracking_time();
    default:
        if (IsVideoCommand(command))
            return RunVideoCommand(command);
        // 13 and the commands without a message of their own end at once.
        return command <= 40 ? 0 : kResInvalid;
    }
}
