// The instrument functions of the status bar: opening and closing the library, distance
// measurement, turns, tracking, search, lights and the input-mode windows.

#include "libs/tslink/tslink.h"
#include "libs/tslinkT/core/input_state_windows.h"
#include "libs/tslinkT/core/ts_log.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/status_bar.h"

#include "platform/kernel/cmdline.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <memory>
#include <string_view>

namespace {

// Owns the status bar, while StatusBar() hands out the raw pointer registered beside it.
// TSLINKInit and TSLINKFini change the two together, so neither may be changed alone.
std::unique_ptr<TsStatusBar>& owned_bar() {
    static std::unique_ptr<TsStatusBar> bar;
    return bar;
}

// Runs a gated action with the given angles as the stored turning targets for this one call.
int rotate_with(TsStatusBar* bar, int ha, int va) {
    bar->FlushPendingHAngle();
    const int sh = cnf::Int(cnf::kTurnH), sv = cnf::Int(cnf::kTurnV);
    cnf::SetInt(cnf::kTurnH, ha);
    cnf::SetInt(cnf::kTurnV, va);
    const bool done = bar->Gate(133);
    // Both targets go back before the outcome is tested, so a refused gate leaves the settings as
    // they were too. Code that needs ha and va has to read them while Gate runs.
    cnf::SetInt(cnf::kTurnH, sh);
    cnf::SetInt(cnf::kTurnV, sv);
    if (!done)
        return -1;
    bar->Queue(23);
    return 0;
}

// Queues the command once the gate for code lets it through. A result of 0 means queued, not
// carried out; -1 stands for a missing status bar as well as for a refusal.
int gated_then(int code, uint16_t command) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    if (!bar->Gate(code))
        return -1;
    bar->Queue(command);
    return 0;
}

} // namespace

TSLINK_API int TSLINKInit(HWND target) {
    // A string view must not be built from a null pointer, so a missing command line becomes an
    // empty one.
    const std::u16string_view line = GetCommandLineW() ? GetCommandLineW() : u"";
    LogInit(line);
    if (!target)
        return -1;
    // A second call closes the earlier status bar first, which also saves its settings before
    // cnf::Load reads them again.
    if (StatusBar())
        TSLINKFini();
    cnf::Load();
    owned_bar() = std::make_unique<TsStatusBar>(target);
    // Registered before Create, so that code running while the window is made can already reach
    // the bar through StatusBar(). A failed Create withdraws the pointer before the object is
    // deleted.
    SetStatusBar(owned_bar().get());
    if (!owned_bar()->Create()) {
        SetStatusBar(nullptr);
        owned_bar().reset();
        return -1;
    }
    return 0;
}

TSLINK_API int TSLINKFini(void) {
    if (!StatusBar())
        return 0;
    // Destroying the window stops the poll and link threads too, so that no thread of the
    // library outlives it even when the host never sent the stop.
    owned_bar()->Destroy();
    // The pointer is withdrawn while the object still exists. The settings are saved last, so
    // changes made to them during Destroy are included.
    SetStatusBar(nullptr);
    owned_bar().reset();
    cnf::Save();
    return 0;
}

TSLINK_API HWND TSLINKHwnd(void) {
    return StatusBar() ? StatusBar()->Hwnd() : nullptr;
}

TSLINK_API int TSLINKStartDistWithAve(int n) {
    TsStatusBar* bar = StatusBar();
    if (!bar || n < 0)
        return -1; // a negative count would start a measurement that no result ends
    bar->StartDistance(n);
    return 0;
}

TSLINK_API int TSLINKStartDist(void) {
    return TSLINKStartDistWithAve(0);
}

TSLINK_API int TSLINKStopDist(void) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    bar->StopDistance();
    return 0;
}

TSLINK_API int TSLINKSetMsrMode(int item, int value) {
    TsStatusBar* bar = StatusBar();
    return bar ? bar->SetMeasureMode(item, value) : 0;
}

TSLINK_API int TSLINKSttRotateAngle(void) {
    return gated_then(133, 23);
}

TSLINK_API int TSLINKRotateAngle(int ha, int va) {
    TsStatusBar* bar = StatusBar();
    return bar ? rotate_with(bar, ha, va) : -1;
}

TSLINK_API int TSLINKReverseAngle(void) {
    // The three reverse calls queue the same command 24 and differ in the gate code: 134 here, 121
    // for TSLINKReverseHAngle and 122 for TSLINKReverseVAngle.
    return gated_then(134, 24);
}

TSLINK_API int TSLINKReverseHAngle(void) {
    return gated_then(121, 24);
}

TSLINK_API int TSLINKReverseVAngle(void) {
    return gated_then(122, 24);
}

TSLINK_API int TSLINKInputHAngle(int ha) {
    TsStatusBar* bar = StatusBar();
    if (!bar || !bar->Gate(118))
        return -1;
    bar->InputHAngle(ha, true);
    return 0;
}

TSLINK_API int TSLINKPrismHold(int op) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    // The query, op 2, answers 0 without tracking, 1 while tracking is on but not locked, and 2
    // when locked. An op outside 0 to 2 changes nothing and returns 0.
    if (op == 0)
        bar->StopTracking();
    else if (op == 1)
        bar->PrismHold();
    else if (op == 2)
        return bar->TrackingKind() == 0 ? 0 : bar->Locked() ? 2 : 1;
    return 0;
}

TSLINK_API int TSLINKSearch(int op) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    // Starting while a search runs counts as success and passes no second gate; cancelling with no
    // search running is a failure. SetApiSearch comes before the running test in both cases, so it
    // takes effect even when the call then fails.
    switch (op) {
    case 0:
        bar->SetApiSearch();
        if (bar->SearchRunning())
            return 0;
        return bar->Gate(129) ? 0 : -1;
    case 1:
        bar->SetApiSearch();
        if (!bar->SearchRunning())
            return -1;
        bar->CancelSearch();
        return 0;
    case 2:
        return bar->SearchRunning() ? 1 : 0;
    default:
        return -1;
    }
}

TSLINK_API int TSLINKGuideBeacon(int op) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    // The query folds the guide light's several on states into 1. An op outside 0 to 2 is ignored
    // and still returns 0.
    if (op == 2)
        return bar->GuideState() != 0 ? 1 : 0;
    if (op == 0 || op == 1)
        bar->ToggleGuideLight(op);
    return 0;
}

TSLINK_API int TSLINKLaserPointer(int op) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    if (op == 2)
        return bar->Laser() ? 1 : 0;
    if (op == 0 || op == 1)
        bar->ToggleLaser(op);
    return 0;
}

TSLINK_API int TSLINKAutoFocus(double distance) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    bar->AutoFocus(distance, true);
    return 0;
}

TSLINK_API int TSLINKAutoFocus2(double distance) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    bar->AutoFocus(distance, false);
    return 0;
}

TSLINK_API int TSLINKSetIntData(int ha, int va, double sd) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    bar->Inject(ha, va, sd);
    return 0;
}

TSLINK_API int TSLINKAdjustFace2(void) {
    TsStatusBar* bar = StatusBar();
    if (!bar)
        return -1;
    bar->Queue(25);
    return 0;
}

TSLINK_API int TSLINKSetInpDialog(HWND wnd, int on) {
    if (!StatusBar())
        return -1;
    // Values of on other than 0 and 1 leave the window's registration alone and return 0.
    if (on == 1)
        JoinInputStateWindows(wnd);
    else if (on == 0)
        RegisterInputStateWindow(wnd, false);
    return 0;
}
