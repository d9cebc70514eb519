#pragma once
// The link server library: an in-process COM server for CLSID_LinkServer.
//
// Exports, as a device's in-process server has them: DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer (writes the class's InProcServer32 entry and the interface names) and
// DllUnregisterServer. For tests and the main program, the class can also be put into the
// process's class table directly.

#include "platform/com/unknown.h"

#include <cstddef>

extern "C" {
HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}

namespace linkhost {

// Puts the class into (takes it out of) the in-process class table of platform/com.
HRESULT register_class();
HRESULT unregister_class();

// For tests that step the manual clock: whether an event or message that a link server of this
// process queued for its caller's callbacks has not been delivered yet (run to its end).
bool callbacks_pending();
// For tests of the bound on what waits for the callbacks: the greatest weight (message bytes
// and a fixed cost per item, CallbackQueue) that a link server of this process had queued at
// once since the last call, which starts it anew; and how many link layers are holding their
// instrument back just now, reading nothing until there is room.
size_t take_callbacks_peak();
int layers_held_back();
// For tests of callbacks_pending: the callback threads of this process run nothing more for the next
// milliseconds of real time, as a busy machine may leave them unscheduled; what is posted
// meanwhile waits and stays pending. hold_callbacks(0) ends a hold at once.
void hold_callbacks(int milliseconds);
// For tests that wait for a callback thread to get somewhere: how many of this process are held
// just now with work in hand (hold_callbacks), and how many are asleep waiting for work, past
// their watch for it (so that a post has to wake them).
int callbacks_held();
int callback_threads_asleep();

} // namespace linkhost
