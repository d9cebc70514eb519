#pragma once
// What the link layer asks of the library's controller and status bar window: where link
// events go, the reply deadline, the device serial number and the settings lookup. The
// controller fills in the window and the hold flag; until it does, events go nowhere.

#include "platform/core/types.h"

#include <cstdint>
#include <functional>

// Private messages of the status bar window.
inline constexpr UINT WM_INSTREPORT = 0x0400 + 110; // worker reports (wParam kind, lParam datum)
inline constexpr UINT WM_INSTALERT = 0x0400 + 111;  // connection messages
inline constexpr UINT WM_INSTCONTROL = 0x8000;      // WM_APP: 1 the device suspends

// Reports of WM_INSTREPORT sent by the link layer.
inline constexpr WPARAM kReportInstrumentFound = 2;
inline constexpr WPARAM kReportSuspended = 9;
inline constexpr WPARAM kReportAngles = 20;

// Link events (PostLinkEvent codes).
inline constexpr int kLinkEventConnected = 0;
inline constexpr int kLinkEventSuspended = 1;
inline constexpr int kLinkEventLost = 2;
inline constexpr int kLinkEventReport = 3;
inline constexpr int kLinkEventMeasurement = 4;
inline constexpr int kLinkEventState = 5;
inline constexpr int kLinkEventKey = 6;
inline constexpr int kLinkEventText = 7;
inline constexpr int kLinkEventLiveFrame = 8;

// The record of link event 0: non-zero first byte when the link layer is the radio.
struct ConnectedRecord {
    uint8_t radio;
};

void SetStatusBarWindow(HWND window);
HWND StatusBarWindow();

// 0 connected (keeps the link kind, 2 for the radio, else 1); 1 suspended (also WM_INSTREPORT
// 9); 2 lost; 3 angle report (WM_INSTREPORT 20 with the TsReport's address, sent); 5..8 sent as
// WM_INSTREPORT 21..24 with the record's address; 4 accepted and dropped. Nothing is sent while
// the status bar window does not exist.
void PostLinkEvent(int code, const void* record);

struct LinkConnectionState {
    bool connected = false;
    bool suspended = false;
    int link_kind = 0; // 0 none, 1, or 2 (radio)
};
LinkConnectionState LinkConnection();
void ResetLinkConnection();

// WM_INSTREPORT 2 to the status bar.
void ReportInstrumentFound();
// WM_INSTCONTROL 1 to the status bar.
void RequestReconnect();

// The device serial number from the outside unit library (GetSerialNumber), 0 when missing.
int32_t ControllerSerial();
// The settings lookup of the link layer: every name answers 0.0 in this library.
double LookupSetting(const char* name);

// The reply deadline: while the hold flag is set, a reply wait goes on period after period;
// otherwise it may go on while the deadline has not passed.
bool MayExtendWait();
// Non-zero: the deadline is now plus one reply period and the hold flag is cleared; 0 sets the
// hold flag.
void SetReplyDeadline(int on);
