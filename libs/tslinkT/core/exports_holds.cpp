// The holds and the small exports that steer the library without measuring.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/core_host.h"
#include "libs/tslinkT/core/face2_text.h"
#include "libs/tslinkT/core/library_module.h"
#include "libs/tslinkT/core/report_hold.h"
#include "libs/tslinkT/core/ts_core.h"

#include "libs/tslink/tslink.h"

#include "platform/user/user.h"

namespace {

constexpr WCHAR k_cannot_set[] = u"機器に接続されていないときは\n設定できません。";
constexpr WCHAR k_cannot_use[] = u"機器に接続されていないときは\n使用できません。";

// A link_kind of 0 means no instrument; it is the value TSLINKGetStatus hands out as item 0.
bool connected(const TsCore& core) {
    return core.Measure().link_kind != 0;
}

// Without a window it returns 0, which a caller cannot tell from a window that answered 0.
LRESULT send_to_window(const TsCore& core, UINT message, WPARAM wparam, LPARAM lparam) {
    return core.Window() ? SendMessage(core.Window(), message, wparam, lparam) : 0;
}

} // namespace

extern "C" {

int TSLINKKeybdEnable(int on) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    core->KeyboardHold(on);
    return 0;
}

int TSLINKCommandEnable(int on) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    core->CommandHold(on);
    return 0;
}

int TSLINKProcessEnable(int on) {
    if (!TsCore::Current())
        return -1;
    SetReportHold(on);
    return 0;
}

// Returns -1 while the library is closed, 1 when the request is refused, otherwise the window's
// own answer.
int TSLINKDlgExecute(int n) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    if (n < 0 || n > 11)
        return 1;
    if (core->Host() && core->Host()->BlockingScreenOpen())
        return 1;
    // Screens 5 and 7 to 11 need a connection; 0 to 4 and 6 do not. This comes after the
    // blocking-screen test, so no stop box appears over a blocking screen.
    if ((n == 5 || n >= 7) && !connected(*core)) {
        LibraryStopBox(k_cannot_set);
        return 1;
    }
    // Screens use wparam 100 to 111 and video operations 200 to 203, so the two ranges of the same
    // message stay apart.
    return static_cast<int>(send_to_window(*core, WM_INSTSCREEN, static_cast<WPARAM>(100 + n), 0));
}

// Operations 0 to 3 are commands passed to the window; 4 and 5 only ask the host and raise no box.
// A result of 1 means visible for operation 5, but refused for a command without a connection or
// an unknown operation.
int TSLINKVideoOperation(int op) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    TsCoreHost* host = core->Host();
    switch (op) {
    case 0:
    case 1:
    case 2:
    case 3:
        if (!connected(*core)) {
            LibraryStopBox(k_cannot_use);
            return 1;
        }
        return static_cast<int>(send_to_window(*core, WM_INSTSCREEN, static_cast<WPARAM>(200 + op), 0));
    case 4:
        return connected(*core) && host ? host->VideoState() : 0;
    case 5:
        return host && host->VideoScreenVisible() ? 1 : 0;
    default:
        return 1;
    }
}

// Needs no open core, since it writes only the settings record. Both angles go in with one update.
int TSLINKSetRotateAngle(int ha, int va) {
    CnfUpdate([&](TsCnfRecord& r) {
        r.turn_ha = ha;
        r.turn_va = va;
    });
    return 0;
}

int TSLINKSetBackSight(int value) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    core->SetBackSight(value);
    return 0;
}

// Answers 0 even while the library is closed; the angles are then dropped.
int TSLINKSetFrontPointAngle(int ha, int va) {
    if (TsCore* core = TsCore::Current())
        core->SetFrontPoint(ha, va);
    return 0;
}

// A null text clears the stored one, as TSLINKClrFace2String does.
int TSLINKSetFace2String(const WCHAR* text) {
    SetFace2Text(text ? std::u16string(text) : std::u16string());
    return 0;
}

int TSLINKClrFace2String(void) {
    SetFace2Text({});
    return 0;
}

int TSLINKPlaySound(int n) {
    if (n < 0 || n > 6)
        return -1;
    // Resource ids run from 888 to 894: n = 6 plays 894. The result does not tell whether the
    // sound exists.
    PlayLibrarySound(888 + n);
    return 0;
}

int TSLINKJoystickStt(int direction, int speed) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    // SendMessage returns only after the window has handled it, so the speed is in place before
    // the direction arrives.
    send_to_window(*core, WM_INSTTURN, 6, speed);
    send_to_window(*core, WM_INSTTURN, static_cast<WPARAM>(direction), 0);
    core->SetJoystickActive(true);
    // A disabled window gets no mouse or keyboard input but still receives sent messages, so
    // TSLINKJoystickEnd can reach it. That call must follow to enable it again.
    if (core->Window())
        EnableWindow(core->Window(), FALSE);
    return 0;
}

int TSLINKJoystickEnd(void) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    send_to_window(*core, WM_INSTTURN, 0, 0);
    core->SetJoystickActive(false);
    if (core->Window())
        EnableWindow(core->Window(), TRUE);
    return 0;
}

// -1 while the library is closed: there is no status bar to keep the speed.
int TSLINKGetJoystickSpeed(void) {
    TsCore* core = TsCore::Current();
    if (!core)
        return -1;
    int speed = 0;
    // The window writes through this pointer to a local, which works because the call waits for
    // it. Posting the message instead would leave the pointer dangling.
    send_to_window(*core, WM_INSTTURN, 5, reinterpret_cast<LPARAM>(&speed));
    return speed;
}

} // extern "C"
