#pragma once
// Keypad multi-tap state of the device: digits, upper-case or lower-case letters.

#include "platform/core/types.h"

extern "C" {
void Padstate_AppInitialize(void);
void Padstate_AppDeinitialize(void);
// 0 digits ("12"), 1 upper-case letters ("AB"), 2 lower-case letters ("ab").
int Padstate_GetMultitapMode(void);
void Padstate_SetMultitapMode(int mode);
// An auto-reset event owned by the library, signalled at every change of mode; callers never
// close it.
HANDLE Padstate_GetMultitapEvent(void);
}
