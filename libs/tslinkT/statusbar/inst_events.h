#pragma once
// The instrument events the status bar emits to the window given to TSLINKInit: WM_INSTEVENT
// with the code in wParam and a datum in lParam (0 except for code 50). The numbers are the
// interface with every program and never change.

#include "platform/core/types.h"

inline constexpr UINT WM_INSTEVENT = 0x0400 + 100;

enum TsEvent : int {
    kEvNoInstrument = 0,
    kEvConnected = 1,
    kEvHorizontalAngle = 10,
    kEvFaceChanged = 11,
    kEvTurnEnded = 12,
    kEvReverseEnded = 13,
    kEvFace2Adjusted = 14,
    kEvHAngleApplied = 15,
    kEvDistanceFinal = 20,
    kEvDistanceShot = 21,
    kEvDistanceRepeat = 22,
    kEvDistanceMode = 23,
    kEvReflector = 24,
    kEvDistanceTimeout = 25,
    kEvDistanceStopped = 26,
    kEvPrismHeld = 30,
    kEvTrackingLost = 31,
    kEvPrismHoldTimeout = 32,
    kEvTrackingLocked = 33,
    kEvNarrowLocked = 34,
    kEvTracking = 35,
    kEvGuideLight = 36,
    kEvLaser = 37,
    kEvMeasureKey = 40,
    kEvRecord = 41,
    kEvRecordNow = 42,
    kEvSettingsStored = 50,
    kEvPassThrough = 60,
    kEvInjected = 70,
    kEvVideoPicked = 80,
    kEvVideoAction = 81,
    kEvSearchFailed = 90,
    kEvSearchCancelled = 91,
    kEvBatteryEmpty = 100,
    kEvTiltAlarm = 110,
    kEvTiltAlarmClosed = 111,
};

// Codes that are posted; every other code is sent.
constexpr bool IsPostedEvent(int code) {
    return (code >= 12 && code <= 15) || code == 25 || (code >= 30 && code <= 34) || code == 70 ||
           code == 80 || code == 81 || code == 90 || code == 91 || code == 100 || code == 110 || code == 111;
}
