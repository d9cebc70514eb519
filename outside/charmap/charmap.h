#pragma once
// charmap: one zero-terminated text between Shift-JIS (code page 932) and UTF-16.
//
// The capacity argument counts the destination in its own units (UTF-16 units or bytes),
// terminator included. A text that does not fit is cut after the last whole character and
// always terminated. The result is the number of units written without the terminator, or -1
// for a null pointer or a capacity below 1. Undecodable bytes become U+FFFD; characters code
// page 932 lacks become '?' and are reported on stderr.
//
// The _Open and _Close calls bracket a file, a transfer or a dialog. They are counted per
// thread; the conversions work without them, and inside a bracket the report of replaced
// characters comes once, at the last close. Open returns 0; Close returns 0, or -1 when the
// thread has no open bracket of that kind.

#include "platform/core/types.h"

extern "C" {

int CharmapCharToTChar_Open(void);
int CharmapCharToTChar_Close(void);
int CharmapTCharToChar_Open(void);
int CharmapTCharToChar_Close(void);

int CharmapCharToTChar(const char* sjis, WCHAR* out, int outUnits);
int CharmapTCharToChar(const WCHAR* text, char* out, int outBytes);

} // extern "C"
