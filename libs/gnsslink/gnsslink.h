#pragma once
// The GNSS link interface: the GpsComm functions programs bind by ordinal (the ordinal of each is
// given before its declaration). Texts are UTF-16; the caller owns every buffer.

#include "libs/gnsslink/protocol/gps_pos_rec.h"
#include "platform/core/types.h"

#include <cstdint>

#define GNSSLINK_API extern "C" __attribute__((visibility("default")))

/*  1 */ GNSSLINK_API int GpsCommInit(void);
/*  2 */ GNSSLINK_API int GpsCommFini(void);
// The GNSS window under the caller's window; notifications go to it as message (wParam the
// code). Window modes: 0 base station, 1 base-station link only, 2 RTK rover, 3 VRS rover, 4 DGPS
// rover. -1 without GpsCommInit, and when no receiver port is configured (the window then idles).
/*  3 */ GNSSLINK_API int GpsCommCreateWin(HWND window, UINT message, int mode);
/*  4 */ GNSSLINK_API int GpsCommDestroyWin(void);
// Base-data transfer to the base station's receiver (asks first): 0 started, -1 declined.
/*  5 */ GNSSLINK_API int GpsCommSetBase(double* lat, double* lon, double* height);
/*  6 */ GNSSLINK_API int GpsCommGetPos3(double* lat, double* lon, double* height);
/*  7 */ GNSSLINK_API int GpsCommGetMask(uint8_t* elevation, uint8_t* dop, uint8_t* satellites,
                                         uint32_t* age);
/*  8 */ GNSSLINK_API int GpsCommGetAnt(uint16_t* type, float* height);
/*  9 */ GNSSLINK_API int GpsCommRecParam(void);
/* 10 */ GNSSLINK_API int GpsCommRecON(void);
/* 11 */ GNSSLINK_API int GpsCommRecOFF(void);
/* 12 */ GNSSLINK_API int GpsCommRecSwitch(void);
/* 13 */ GNSSLINK_API int GpsCommGetBase(double* lat, double* lon, double* height);
// Jobs: 0 started (or done), -1 declined or not possible.
/* 14 */ GNSSLINK_API int GpsCommRoverRestart(int confirm);
/* 15 */ GNSSLINK_API int GpsCommDialup(void);
/* 16 */ GNSSLINK_API int GpsCommDialcut(void);
/* 17 */ GNSSLINK_API int GpsCommVRSMove(void);
// Always -1; the receiver is set up for the mode when the link is (or comes) up.
/* 18 */ GNSSLINK_API int GpsCommSetMode(int mode, int option);
/* 19 */ GNSSLINK_API int GpsCommGetPosRec(olza::gnss::GpsPosRec* rec);
// The model and serial texts are at most 31 characters; each buffer must hold 32.
/* 20 */ GNSSLINK_API int GpsCommVRSMovePT(double lat, double lon, double height);
/* 21 */ GNSSLINK_API int GpsCommGetRecvInfo(WCHAR* model, WCHAR* serial);
// -1 without a GNSS window.
/* 22 */ GNSSLINK_API int GpsCommPauseWin(int pause);
/* 23 */ GNSSLINK_API int GpsCommSetFixPos(void);
/* 24 */ GNSSLINK_API int GpsCommVRSMode(int kind, double lat, double lon, double height);
/* 25 */ GNSSLINK_API int GpsCommGetConnect(void);
/* 26 */ GNSSLINK_API int GpsCommDlgAnt(void);
/* 27 */ GNSSLINK_API int GpsCommSetAnt(int16_t type, float height);
/* 28 */ GNSSLINK_API int GpsCommGetInternal(void);
/* 29 */ GNSSLINK_API int GpsCommRadioParam(int kind);
/* 30 */ GNSSLINK_API int GpsCommGetSvs(void);
// Entries are cut to the 260-character buffer; -1 past the end and for a negative index.
/* 31 */ GNSSLINK_API int GpsCommNtripGetEntry(int index, WCHAR* out);
// Texts in buffers of 260 characters. Set returns -1 when the settings file could not be written.
/* 32 */ GNSSLINK_API int GpsCommNtripGetParam(WCHAR* entry, WCHAR* address, int32_t* port, WCHAR* user,
                                               WCHAR* password, int32_t* format, int32_t* mount_check,
                                               WCHAR* mount);
/* 33 */ GNSSLINK_API int GpsCommNtripSetParam(const WCHAR* entry, const WCHAR* address, int32_t port,
                                               const WCHAR* user, const WCHAR* password, int32_t format,
                                               int32_t mount_check, const WCHAR* mount);
// Connects to (connect ≠ 0) or disconnects from the NTRIP caster after asking: 0, the NTRIP
// client's failure code, or -1 when the user cancelled.
/* 34 */ GNSSLINK_API int GpsCommNtripConnect(HWND owner, int connect);
