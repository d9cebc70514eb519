// Window texts: through WM_SETTEXT and WM_GETTEXT on the owning thread.

#include "platform/core/errors.h"
#include "platform/user/queue.h"
#include "platform/user/user_state.h"
#include "platform/user/window.h"

#include <algorithm>

using namespace olza::user;

namespace {

// Under the lock: whether the window belongs to the calling thread (else its stored text is read).
bool mine(const Window& w) {
    // Without the first test, a window with no queue would match a calling thread that has none.
    return w.queue && w.queue.get() == current_queue_if_any();
}

} // namespace

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
    {
        auto lk = lock();
        // A bad handle fails here before a message is sent. The block then releases the lock,
        // since WM_SETTEXT runs the window procedure.
        if (!find_or_error(hwnd))
            return FALSE;
    }
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR buffer, int max_count) {
    if (!buffer || max_count <= 0)
        return 0;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w) {
            buffer[0] = 0;
            return 0;
        }
        // For another thread's window the stored text is copied under the lock and no message is
        // sent, so the call does not wait for that thread. "Survey" with a max_count of 5 gives
        // "Surv" and returns 4.
        if (!mine(*w)) {
            size_t n = std::min(w->text.size(), static_cast<size_t>(max_count - 1));
            std::copy_n(w->text.data(), n, buffer);
            buffer[n] = 0;
            return static_cast<int>(n);
        }
    }
    // The caller gets an empty string if the handler writes nothing.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return 0;
        // The same split as in GetWindowText: stored text for other threads, a message for the
        // window's own.
        if (!mine(*w))
            return static_cast<int>(w->text.size());
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
