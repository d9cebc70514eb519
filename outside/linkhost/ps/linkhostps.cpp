// linkhostps: the link server's proxy library. Registering it writes the interface names and
// the class's in-process server, which is what makes the server creatable in this process.

#include "outside/linkhost/settings.h"

#include "platform/core/errors.h"

extern "C" HRESULT DllRegisterServer() {
    return linkhost::write_registration() ? S_OK : E_FAIL;
}

extern "C" HRESULT DllUnregisterServer() {
    return linkhost::remove_registration() ? S_OK : E_FAIL;
}
