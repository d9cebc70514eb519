#include "libs/tslinkT/driver/link_wait.h"

#include "platform/kernel/wait.h"
#include "platform/user/queue.h"

DWORD LinkWait(std::initializer_list<HANDLE> handles, DWORD timeout_ms) {
    const DWORD count = static_cast<DWORD>(handles.size());
    // Something signalled already (a free request mutex, a reply that came first): no wait,
    // so nothing to serve.
    const DWORD now = WaitForMultipleObjects(count, handles.begin(), FALSE, 0);
    if (now != WAIT_TIMEOUT || timeout_ms == 0)
        return now;
    // No wake mask: only handles and the time-out end the wait; sent messages are served.
    return MsgWaitForMultipleObjects(count, handles.begin(), FALSE, timeout_ms, 0);
}
