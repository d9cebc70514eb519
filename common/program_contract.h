#pragma once
// What a program library and a utility library export for the main program, looked up by these
// exact names.
//
// A program is started with JAppInit (host window, program number, title, work record: 0 starts
// a new one, else the number of the record to correct); 0 means it runs, anything else ends it
// at once. Instrument events reach it through JAppEvent (code, datum). When it has finished it
// posts WM_PROGDONE (0, 0) to its host window, and the host calls JAppExit and frees it.
// JAppCalc recalculates one stored work record with the same arguments: 0 when done,
// kCalcNotDone when the record was left as it was and the host goes on with the next one (the
// surveyor has been told why), anything else stops the host's run. A utility runs its item
// modally inside UtlMain (host window, item number).

#include "platform/core/types.h"

using JAppInitFn = int (*)(HWND host, int programNo, const WCHAR* title, int workRecord);
using JAppEventFn = int (*)(int code, int datum);
using JAppExitFn = int (*)(void);
inline constexpr int kCalcNotDone = 2;

using JAppCalcFn = int (*)(HWND host, int programNo, const WCHAR* title, int workRecord);
using UtlMainFn = int (*)(HWND host, int item);
