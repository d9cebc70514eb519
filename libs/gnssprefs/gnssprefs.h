#pragma once
// GNSS settings: the receiver and antenna model tables, and the modal screens for the
// registration conditions, the plane coordinate system, the phone book and the receiver port.
// Text results go to caller buffers of 260 characters.

#include "platform/core/types.h"

extern "C" {

// Receiver models: 15 rows. 0 with the row; -1 and an empty name (code untouched) outside 0 to 14.
int GetRcvCnt(void);
int GetRcvList(int index, int* code, WCHAR* name);

// Antenna models: 13 rows. 0 with the row; -1, code 0 and an empty name outside 0 to 12.
int GetAntCnt(void);
int GetAntList(int index, int* code, WCHAR* name);
// By antenna code: the row index with the field, or -1 with an empty text (0.0) when no row has it.
int GetAntName(int code, WCHAR* name);
int GetAntCode(int code, WCHAR* shortCode);
// The phase-centre offset in metres, rounded to three decimals.
int GetAntOffs(int code, double* offset);

// The modal screens; each runs with no parent window. 0 when confirmed, 1 otherwise.
int GnssprefsSet(void);
// The argument is kept by the screen and changes nothing (callers pass 1).
int DgnssprefsSet(int argument);
int GpsTelSet(void);
int GpsPortSet(void);

// The plane coordinate system 1 to 19, asking the user when none is set; 0 when cancelled.
int GetGpsJknZahyoKei(void);
// The receiver port to connect with (0 none, 1 LEMO cable, 2 9-pin cable, 4 Bluetooth with its
// address), asking the user when the choice must be confirmed; 0 and an empty address when the
// user cancels.
int GpsPortGet(WCHAR* address);

} // extern "C"
