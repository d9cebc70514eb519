/*
 * Loads the remote API, resolves its calls and waits for the device to answer, keeping library,
 * event and connection state in one object. A failed connect() leaves what it has acquired in
 * place; the next connect(), release() or the destructor gives it back. Calls through the function
 * pointers need a connect() that returned kConnected.
 */
#include "pcsetup/rapi_class.h"

#include "platform/core/handles.h"
#include "platform/kernel/module.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"
#include "platform/user/cursor.h"

namespace olza::pcsetup {

namespace {

template <class Fn>
bool look_up(HMODULE library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(GetProcAddress(library, name));
    return out != nullptr;
}

// The wait cursor while the connection is awaited, back to the arrow on every path.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces, which the destructor puts back.
    WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

} // namespace

RapiClass::~RapiClass() {
    release();
}

// The order matters: CeRapiUninit is code inside the library and ends the use of the event, so it
// runs before the event is closed and the library unloaded. Each member is reset, which makes a
// second call do nothing.
void RapiClass::release() {
    if (initialised_ && CeRapiUninit)
        CeRapiUninit();
    initialised_ = false;
    if (init_.heRapiInit) {
        CloseHandle(init_.heRapiInit);
        init_.heRapiInit = nullptr;
    }
    if (library_) {
        FreeLibrary(library_);
        library_ = nullptr;
    }
}

int RapiClass::connect() {
    release();
    library_ = LoadLibrary(u"rapi.dll");
    if (!library_)
        return kInitFailed;
    // A library without one of the calls cannot be used at all.
    bool all =
        look_up(library_, "CeRapiInitEx", CeRapiInitEx) && look_up(library_, "CeRapiUninit", CeRapiUninit) &&
        look_up(library_, "CeCreateFile", CeCreateFile) && look_up(library_, "CeReadFile", CeReadFile) &&
        look_up(library_, "CeWriteFile", CeWriteFile) && look_up(library_, "CeCloseHandle", CeCloseHandle) &&
        look_up(library_, "CeDeleteFile", CeDeleteFile) &&
        look_up(library_, "CeCreateDirectory", CeCreateDirectory) &&
        look_up(library_, "CeCreateProcess", CeCreateProcess) &&
        look_up(library_, "CeRegOpenKeyEx", CeRegOpenKeyEx) &&
        look_up(library_, "CeRegCloseKey", CeRegCloseKey) &&
        look_up(library_, "CeRegQueryValueEx", CeRegQueryValueEx) &&
        look_up(library_, "CeGetVersionEx", CeGetVersionEx);
    if (!all)
        return kInitFailed;
    // An auto-reset event, created unsignalled; the API signals it when the attempt has ended.
    init_ = RAPIINIT{sizeof(RAPIINIT), CreateEvent(nullptr, FALSE, FALSE, nullptr), 0};
    if (!init_.heRapiInit || CeRapiInitEx(&init_) < 0)
        return kInitFailed;
    // Set before the wait, so that a timed-out or failed connection is also ended with
    // CeRapiUninit.
    initialised_ = true;
    WaitCursor cursor;
    DWORD waited = WaitForSingleObject(init_.heRapiInit, kConnectWaitMs);
    if (waited == WAIT_TIMEOUT)
        return kNoAnswer;
    // The signal only says that the attempt is over; hrRapiInit holds its outcome.
    if (waited != WAIT_OBJECT_0 || init_.hrRapiInit < 0)
        return kConnectFailed;
    return kConnected;
}

DWORD RapiClass::os_major() const {
    if (!CeGetVersionEx)
        return 0;
    CEOSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    return CeGetVersionEx(&info) ? info.dwMajorVersion : 0;
}

} // namespace olza::pcsetup
