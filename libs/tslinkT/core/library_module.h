#pragma once
// The library's own module (its resources: sounds, the model table, the screens) and the small
// services on it: playing one of its WAVE sounds, a message box of its own, a request to the
// status bar window.

#include "platform/core/types.h"

HMODULE LibraryModule();
// Plays WAVE resource id of the library, asynchronously unless wait (a sound still playing is
// cut off). False when there is no such sound.
bool PlayLibrarySound(int id, bool wait = false);
// The library's stop box (no owner, OK only).
void LibraryStopBox(const WCHAR* text);
