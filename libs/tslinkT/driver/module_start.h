#pragma once
// What exists from the library's load to its unload, built in order at load and torn down in
// the reverse order at unload: COM (multithreaded), the thread registry with the link lock, the
// power monitor, the keypad state connection, the pass-through port on the serial tunnel, the
// camera image lock and the link server's callback objects. Nothing here talks to the
// instrument; the link server object itself is made later by the link thread.
//
// The shared library runs these from its load and unload; tests that link the library's
// sources call them themselves.

#include <memory>

class TsSerialChannel;

// The thread that starts the module is registered in the thread registry's slot 0. It holds
// the link lock while the module objects are built and gives it up at the end: it is the
// window's thread, whose handlers never take the link lock, and keeping it would leave every
// thread the library starts waiting for the lock for good.
void TsModuleStart();
// What the module makes as its pass-through port (a plain TsSerialChannel unless the library
// sets its own kind before the start).
using PassThroughPortFactory = std::unique_ptr<TsSerialChannel> (*)();
void SetPassThroughPortFactory(PassThroughPortFactory factory);
void TsModuleStop();
bool TsModuleStarted();

// The status bar mode read at load: HKEY_LOCAL_MACHINE "Software\Morvane\olza", DWORD
// "StatusBarMode", 0 when missing, unreadable or not below 3.
int StatusBarMode();
