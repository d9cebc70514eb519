#pragma once
// The instrument interface: 71 functions that every program reaches through this proxy. The
// proxy binds the instrument library (tslinkT, or the outside tslinkA) by name when
// TSLINKInit is called and forwards every later call to it unchanged. The instrument
// libraries export the same names with the same signatures; program libraries may also
// import them by ordinal (the ordinal of each is given before its declaration).
//
// Angles are integer arc-seconds (1296000 a full circle, -1 none); distances are doubles in
// metres (1e-37 none). Texts are UTF-16.
//
// Before TSLINKInit has bound a library, and for any name the bound library lacks, nothing is
// called and each function answers at once: TSLINKKeybdEnable, TSLINKCommandEnable,
// TSLINKSetInpDialog and TSLINKSetCnfMode 0 (dialogs call these before any binding); angles
// -1; distances, grades and the distance arithmetic 1e-37; TSLINKGetCnfFactor and
// TSLINKCalcPPM 0.0; status, mode, count and compensator getters 0; TSLINKHwnd and
// TSLINKGetSelObject null; the display texts blanks up to the width; TSLINKGetInstInfo an
// all-zero record; TSLINKFini, TSLINKSetMsrMode, TSLINKComSend and TSLINKSetFrontPointAngle 0;
// every other operation -1 (nothing was done).

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>

#define TSLINK_API extern "C" __attribute__((visibility("default")))

// A point of the live-video overlay; defined with the instrument library's video screen.
// The proxy only passes pointers to it.
struct TsPntObject;

// The instrument information record that TSLINKGetInstInfo copies out. Callers index into it,
// so the offsets are fixed.
struct TsInstInfo {
    WCHAR model[17];    // model name, at most 16 characters, zero-terminated
    WCHAR firmware[17]; // firmware version text
    WCHAR serial[18];   // serial number in decimal
    int32_t modelCode;
};
static_assert(offsetof(TsInstInfo, model) == 0);
static_assert(offsetof(TsInstInfo, firmware) == 34);
static_assert(offsetof(TsInstInfo, serial) == 68);
static_assert(offsetof(TsInstInfo, modelCode) == 104);
static_assert(sizeof(TsInstInfo) == 108);

// Lifecycle. TSLINKInit returns the bound library's own result, or -1 when no instrument
// library could be loaded or it lacks TSLINKInit.
/*  1 */ TSLINK_API int TSLINKInit(HWND target);
/*  2 */ TSLINK_API int TSLINKFini(void);
/*  3 */ TSLINK_API HWND TSLINKHwnd(void);

// Distance measurement.
/*  4 */ TSLINK_API int TSLINKStartDist(void);
/*  5 */ TSLINK_API int TSLINKStartDistWithAve(int n);
/*  6 */ TSLINK_API int TSLINKStopDist(void);

// Values by item code. The four status getters marked "16-bit" pass the library's result on
// cut to its low 16 bits (zero-extended).
/*  7 */ TSLINK_API int TSLINKGetMsrMode(int item);    // 16-bit
/*  8 */ TSLINK_API int TSLINKGetDistStatus(int item); // 16-bit
/*  9 */ TSLINK_API int TSLINKGetCnfMode(int code);
/* 10 */ TSLINK_API double TSLINKGetCnfFactor(int code);
/* 11 */ TSLINK_API int TSLINKGetAngleData(int item);
/* 12 */ TSLINK_API double TSLINKGetDistData(int item);
/* 13 */ TSLINK_API double TSLINKGetPercentData(int item);

// Arithmetic and display texts. `out` must hold the text: at least width + 1 characters, and
// at least 9 for the overflow text.
/* 14 */ TSLINK_API int TSLINKRoundAngle(int arcsec, int stepIndex);
/* 15 */ TSLINK_API double TSLINKRoundDist(double value);
/* 16 */ TSLINK_API double TSLINKRoundPercent(double value);
/* 17 */ TSLINK_API void TSLINKGenAngleString(int arcsec, int width, WCHAR* out);
/* 18 */ TSLINK_API void TSLINKGenDistString(double value, int width, WCHAR* out);
/* 19 */ TSLINK_API void TSLINKGenPercentString(double value, int width, WCHAR* out);
/* 20 */ TSLINK_API int TSLINKXchgV0Dir(int zenithAngle);

// Turning.
/* 21 */ TSLINK_API int TSLINKSetRotateAngle(int ha, int va);
/* 22 */ TSLINK_API int TSLINKSttRotateAngle(void);

/* 23 */ TSLINK_API int TSLINKDlgExecute(int n);
// Nesting hold of the instrument keyboard and hot keys: 0 adds a hold, other values release one.
/* 24 */ TSLINK_API int TSLINKKeybdEnable(int on);
/* 25 */ TSLINK_API int TSLINKInputHAngle(int ha);
/* 26 */ TSLINK_API double TSLINKCalcPPM(double temperature, double pressure);
// A ddd.mmss text to arc-seconds.
/* 27 */ TSLINK_API int TSLINKRevAngle(const WCHAR* text);

// Settings.
/* 28 */ TSLINK_API int TSLINKSetMsrMode(int item, int value);
/* 29 */ TSLINK_API int TSLINKSetCnfMode(int code, int value);
/* 30 */ TSLINK_API int TSLINKSetCnfFactor(int code, double value);

/* 31 */ TSLINK_API int TSLINKReverseAngle(void);
/* 32 */ TSLINK_API int TSLINKGetStatus(int item); // 16-bit
/* 33 */ TSLINK_API int TSLINKGetAngleFace(void);  // 16-bit
/* 34 */ TSLINK_API int TSLINKPlaySound(int n);
// Copies the 108-byte TsInstInfo to out and returns out.
/* 35 */ TSLINK_API void* TSLINKGetInstInfo(void* out);
/* 36 */ TSLINK_API int TSLINKRotateAngle(int ha, int va);
/* 37 */ TSLINK_API int TSLINKPrismHold(int op);
/* 38 */ TSLINK_API int TSLINKSetBackSight(int value);
/* 39 */ TSLINK_API int TSLINKAdjustFace2(void);
/* 40 */ TSLINK_API double TSLINKCalcHD(double slopeDistance, double sinZ, double sin2Z);
/* 41 */ TSLINK_API double TSLINKCalcVD(double slopeDistance, double sinZ, double cosZ);
/* 42 */ TSLINK_API int TSLINKReverseHAngle(void);
/* 43 */ TSLINK_API int TSLINKReverseVAngle(void);
/* 44 */ TSLINK_API int TSLINKProcessEnable(int on);
// Registers (1) or removes (0) a window for WM_USER+101 with the keypad input state.
/* 45 */ TSLINK_API int TSLINKSetInpDialog(HWND wnd, int on);

// The pass-through serial port: 0 close, 1 through the instrument, 2 "COM1:", 3 "COM2:".
/* 46 */ TSLINK_API int TSLINKComInit(int kind);
/* 47 */ TSLINK_API int TSLINKComSend(const char* data, int length);
/* 48 */ TSLINK_API int TSLINKComRecv(char* out);

/* 49 */ TSLINK_API int TSLINKSetFace2String(const WCHAR* text);
/* 50 */ TSLINK_API int TSLINKClrFace2String(void);
/* 51 */ TSLINK_API int TSLINKGuideBeacon(int op);
/* 52 */ TSLINK_API int TSLINKLaserPointer(int op);
/* 53 */ TSLINK_API int TSLINKSearch(int op);
// Nesting hold of the commands of the library's functions menu, as TSLINKKeybdEnable.
/* 54 */ TSLINK_API int TSLINKCommandEnable(int on);
/* 55 */ TSLINK_API int TSLINKSetIntData(int ha, int va, double sd);
/* 56 */ TSLINK_API int TSLINKAutoFocus(double distance);
/* 57 */ TSLINK_API int TSLINKAutoFocus2(double distance);
/* 58 */ TSLINK_API int TSLINKGetCompensatorSw(void);
/* 59 */ TSLINK_API int TSLINKGetCompensatorCheck(void);
/* 60 */ TSLINK_API int TSLINKGetBattery(void);

// Naming of snapshots.
/* 61 */ TSLINK_API int TSLINKSetAppNoNm(int pointNumber, const WCHAR* pointName);
/* 62 */ TSLINK_API int TSLINKClrAppNoNm(void);

// Live-video overlay points.
/* 63 */ TSLINK_API int TSLINKAddPntObject(const TsPntObject* point);
/* 64 */ TSLINK_API int TSLINKClrPntObject(void);
/* 65 */ TSLINK_API int TSLINKCntSelObject(void);
// Fills out with the i-th selected point and returns out.
/* 66 */ TSLINK_API TsPntObject* TSLINKGetSelObject(int i, TsPntObject* out);

// On-screen joystick.
/* 67 */ TSLINK_API int TSLINKJoystickStt(int direction, int speed);
/* 68 */ TSLINK_API int TSLINKJoystickEnd(void);
/* 69 */ TSLINK_API int TSLINKGetJoystickSpeed(void);

/* 70 */ TSLINK_API int TSLINKVideoOperation(int op);
/* 71 */ TSLINK_API int TSLINKSetFrontPointAngle(int ha, int va);
