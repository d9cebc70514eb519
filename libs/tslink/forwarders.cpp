// The 71 exports. Each calls the bound function of the same name with its arguments unchanged
// and returns its result unchanged. Before a library is bound, and when the bound library
// lacks the name, nothing is called: each answers what the instrument library answers while it
// is closed, and where that library would still act while closed (store a value, play a
// sound), the answer that nothing was done.

#include "libs/tslink/proxy.h"
#include "libs/tslink/tslink.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

using olza::tslink::entry;
using olza::tslink::Slot;

namespace {

constexpr int k_refused = -1;           // an operation that did not run
constexpr int k_no_angle = -1;          // an angle that is not available
constexpr double k_no_distance = 1e-37; // a distance (or grade) that is not available
constexpr int k_none = 0;               // a status, mode or count that is not set

template <typename Fn, typename R, typename... Args>
R forward(Slot slot, R none, Args... args) {
    // A no-value of another type would silently convert the library's result.
    static_assert(std::is_same_v<R, std::invoke_result_t<Fn, Args...>>);
    Fn fn = entry<Fn>(slot);
    return fn != nullptr ? fn(args...) : none;
}

// The four status getters pass results on cut to 16 bits, zero-extended.
int narrow(int value) {
    return static_cast<int>(static_cast<uint16_t>(value));
}

// The text of a value that is not available: blanks up to the width.
void write_blanks(int width, WCHAR* out) {
    if (out == nullptr)
        return;
    int n = std::max(width, 0);
    std::fill(out, out + n, u' ');
    out[n] = 0;
}

} // namespace

// The slot and the function type both come from the name, so they cannot disagree.
#define TSLINK_FORWARD(name, none, ...)                                                                      \
    forward<decltype(&TSLINK##name)>(Slot::name, none __VA_OPT__(, ) __VA_ARGS__)

int TSLINKInit(HWND target) {
    return olza::tslink::bind_and_init(target);
}

int TSLINKFini(void) {
    return TSLINK_FORWARD(Fini, 0);
}

HWND TSLINKHwnd(void) {
    return TSLINK_FORWARD(Hwnd, static_cast<HWND>(nullptr));
}

int TSLINKStartDist(void) {
    return TSLINK_FORWARD(StartDist, k_refused);
}

int TSLINKStartDistWithAve(int n) {
    return TSLINK_FORWARD(StartDistWithAve, k_refused, n);
}

int TSLINKStopDist(void) {
    return TSLINK_FORWARD(StopDist, k_refused);
}

int TSLINKGetMsrMode(int item) {
    return narrow(TSLINK_FORWARD(GetMsrMode, k_none, item));
}

int TSLINKGetDistStatus(int item) {
    return narrow(TSLINK_FORWARD(GetDistStatus, k_none, item));
}

int TSLINKGetCnfMode(int code) {
    return TSLINK_FORWARD(GetCnfMode, k_none, code);
}

double TSLINKGetCnfFactor(int code) {
    return TSLINK_FORWARD(GetCnfFactor, 0.0, code);
}

int TSLINKGetAngleData(int item) {
    return TSLINK_FORWARD(GetAngleData, k_no_angle, item);
}

double TSLINKGetDistData(int item) {
    return TSLINK_FORWARD(GetDistData, k_no_distance, item);
}

double TSLINKGetPercentData(int item) {
    return TSLINK_FORWARD(GetPercentData, k_no_distance, item);
}

int TSLINKRoundAngle(int arcsec, int stepIndex) {
    return TSLINK_FORWARD(RoundAngle, k_no_angle, arcsec, stepIndex);
}

double TSLINKRoundDist(double value) {
    return TSLINK_FORWARD(RoundDist, k_no_distance, value);
}

double TSLINKRoundPercent(double value) {
    return TSLINK_FORWARD(RoundPercent, k_no_distance, value);
}

void TSLINKGenAngleString(int arcsec, int width, WCHAR* out) {
    if (auto fn = entry<decltype(&TSLINKGenAngleString)>(Slot::GenAngleString))
        fn(arcsec, width, out);
    else
        write_blanks(width, out);
}

void TSLINKGenDistString(double value, int width, WCHAR* out) {
    if (auto fn = entry<decltype(&TSLINKGenDistString)>(Slot::GenDistString))
        fn(value, width, out);
    else
        write_blanks(width, out);
}

void TSLINKGenPercentString(double value, int width, WCHAR* out) {
    if (auto fn = entry<decltype(&TSLINKGenPercentString)>(Slot::GenPercentString))
        fn(value, width, out);
    else
        write_blanks(width, out);
}

int TSLINKXchgV0Dir(int zenithAngle) {
    return TSLINK_FORWARD(XchgV0Dir, k_no_angle, zenithAngle);
}

int TSLINKSetRotateAngle(int ha, int va) {
    return TSLINK_FORWARD(SetRotateAngle, k_refused, ha, va);
}

int TSLINKSttRotateAngle(void) {
    return TSLINK_FORWARD(SttRotateAngle, k_refused);
}

int TSLINKDlgExecute(int n) {
    return TSLINK_FORWARD(DlgExecute, k_refused, n);
}

// One of the four that dialogs and message boxes call before any library is bound.
int TSLINKKeybdEnable(int on) {
    return TSLINK_FORWARD(KeybdEnable, 0, on);
}

int TSLINKInputHAngle(int ha) {
    return TSLINK_FORWARD(InputHAngle, k_refused, ha);
}

double TSLINKCalcPPM(double temperature, double pressure) {
    return TSLINK_FORWARD(CalcPPM, 0.0, temperature, pressure);
}

int TSLINKRevAngle(const WCHAR* text) {
    return TSLINK_FORWARD(RevAngle, k_no_angle, text);
}

int TSLINKSetMsrMode(int item, int value) {
    return TSLINK_FORWARD(SetMsrMode, 0, item, value);
}

// One of the four that work before binding.
int TSLINKSetCnfMode(int code, int value) {
    return TSLINK_FORWARD(SetCnfMode, 0, code, value);
}

int TSLINKSetCnfFactor(int code, double value) {
    return TSLINK_FORWARD(SetCnfFactor, k_refused, code, value);
}

int TSLINKReverseAngle(void) {
    return TSLINK_FORWARD(ReverseAngle, k_refused);
}

int TSLINKGetStatus(int item) {
    return narrow(TSLINK_FORWARD(GetStatus, k_none, item));
}

int TSLINKGetAngleFace(void) {
    return narrow(TSLINK_FORWARD(GetAngleFace, k_none));
}

int TSLINKPlaySound(int n) {
    return TSLINK_FORWARD(PlaySound, k_refused, n);
}

// Without a library the record is the one of an instrument never connected: all zero.
void* TSLINKGetInstInfo(void* out) {
    if (auto fn = entry<decltype(&TSLINKGetInstInfo)>(Slot::GetInstInfo))
        return fn(out);
    if (out != nullptr)
        std::memset(out, 0, sizeof(TsInstInfo));
    return out;
}

int TSLINKRotateAngle(int ha, int va) {
    return TSLINK_FORWARD(RotateAngle, k_refused, ha, va);
}

int TSLINKPrismHold(int op) {
    return TSLINK_FORWARD(PrismHold, k_refused, op);
}

int TSLINKSetBackSight(int value) {
    return TSLINK_FORWARD(SetBackSight, k_refused, value);
}

int TSLINKAdjustFace2(void) {
    return TSLINK_FORWARD(AdjustFace2, k_refused);
}

double TSLINKCalcHD(double slopeDistance, double sinZ, double sin2Z) {
    return TSLINK_FORWARD(CalcHD, k_no_distance, slopeDistance, sinZ, sin2Z);
}

double TSLINKCalcVD(double slopeDistance, double sinZ, double cosZ) {
    return TSLINK_FORWARD(CalcVD, k_no_distance, slopeDistance, sinZ, cosZ);
}

int TSLINKReverseHAngle(void) {
    return TSLINK_FORWARD(ReverseHAngle, k_refused);
}

int TSLINKReverseVAngle(void) {
    return TSLINK_FORWARD(ReverseVAngle, k_refused);
}

int TSLINKProcessEnable(int on) {
    return TSLINK_FORWARD(ProcessEnable, k_refused, on);
}

// One of the four that dialogs call before any library is bound.
int TSLINKSetInpDialog(HWND wnd, int on) {
    return TSLINK_FORWARD(SetInpDialog, 0, wnd, on);
}

int TSLINKComInit(int kind) {
    return TSLINK_FORWARD(ComInit, k_refused, kind);
}

// Bytes sent while no port is open are dropped with 0, as the library does.
int TSLINKComSend(const char* data, int length) {
    return TSLINK_FORWARD(ComSend, 0, data, length);
}

int TSLINKComRecv(char* out) {
    return TSLINK_FORWARD(ComRecv, k_refused, out);
}

int TSLINKSetFace2String(const WCHAR* text) {
    return TSLINK_FORWARD(SetFace2String, k_refused, text);
}

int TSLINKClrFace2String(void) {
    return TSLINK_FORWARD(ClrFace2String, k_refused);
}

int TSLINKGuideBeacon(int op) {
    return TSLINK_FORWARD(GuideBeacon, k_refused, op);
}

int TSLINKLaserPointer(int op) {
    return TSLINK_FORWARD(LaserPointer, k_refused, op);
}

int TSLINKSearch(int op) {
    return TSLINK_FORWARD(Search, k_refused, op);
}

// One of the four that dialogs call before any library is bound.
int TSLINKCommandEnable(int on) {
    return TSLINK_FORWARD(CommandEnable, 0, on);
}

int TSLINKSetIntData(int ha, int va, double sd) {
    return TSLINK_FORWARD(SetIntData, k_refused, ha, va, sd);
}

int TSLINKAutoFocus(double distance) {
    return TSLINK_FORWARD(AutoFocus, k_refused, distance);
}

int TSLINKAutoFocus2(double distance) {
    return TSLINK_FORWARD(AutoFocus2, k_refused, distance);
}

int TSLINKGetCompensatorSw(void) {
    return TSLINK_FORWARD(GetCompensatorSw, k_none);
}

int TSLINKGetCompensatorCheck(void) {
    return TSLINK_FORWARD(GetCompensatorCheck, k_none);
}

int TSLINKGetBattery(void) {
    return TSLINK_FORWARD(GetBattery, k_refused);
}

int TSLINKSetAppNoNm(int pointNumber, const WCHAR* pointName) {
    return TSLINK_FORWARD(SetAppNoNm, k_refused, pointNumber, pointName);
}

int TSLINKClrAppNoNm(void) {
    return TSLINK_FORWARD(ClrAppNoNm, k_refused);
}

int TSLINKAddPntObject(const TsPntObject* point) {
    return TSLINK_FORWARD(AddPntObject, k_refused, point);
}

int TSLINKClrPntObject(void) {
    return TSLINK_FORWARD(ClrPntObject, k_refused);
}

int TSLINKCntSelObject(void) {
    return TSLINK_FORWARD(CntSelObject, k_none);
}

// No selection without a library: no record, and out is left as it is.
TsPntObject* TSLINKGetSelObject(int i, TsPntObject* out) {
    return TSLINK_FORWARD(GetSelObject, static_cast<TsPntObject*>(nullptr), i, out);
}

int TSLINKJoystickStt(int direction, int speed) {
    return TSLINK_FORWARD(JoystickStt, k_refused, direction, speed);
}

int TSLINKJoystickEnd(void) {
    return TSLINK_FORWARD(JoystickEnd, k_refused);
}

int TSLINKGetJoystickSpeed(void) {
    return TSLINK_FORWARD(GetJoystickSpeed, k_refused);
}

int TSLINKVideoOperation(int op) {
    return TSLINK_FORWARD(VideoOperation, k_refused, op);
}

// The library answers 0 in every case, also when it stores nothing.
int TSLINKSetFrontPointAngle(int ha, int va) {
    return TSLINK_FORWARD(SetFrontPointAngle, 0, ha, va);
}
