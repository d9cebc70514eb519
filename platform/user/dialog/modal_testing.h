#pragma once
// For tests: every modal loop (DialogBox, MessageBox, the class library's RunModalLoop) reports
// the moment it has nothing left to do and would wait for the next message, so that a test can
// drive the window the loop runs for from inside the loop (platform/testkit/ui.h).

#include "platform/user/messages.h"

#include <cstdint>
#include <functional>

namespace olza {

struct ModalLoop {
    // The dialog the loop runs for.
    HWND window = nullptr;
    // New for every loop the process starts, growing.
    uint64_t serial = 0;
    // What the loop does with a message before TranslateMessage and DispatchMessage
    // (IsDialogMessage, PreTranslateMessage); true when that handled it. A test that pumps
    // inside the loop hands messages to it, so keys reach the dialog as the loop would pass them.
    std::function<bool(MSG*)> pretranslate;
    // Ends the loop as its own end would (EndDialog, EndModalLoop): a test that failed inside
    // it gives up there instead of leaving the loop waiting for ever.
    std::function<void()> end;
};

// Called on the loop's thread, re-entrantly for loops nested inside the hook's own work. An
// empty hook removes it.
using ModalIdleHook = std::function<void(const ModalLoop&)>;
void modal_set_idle_hook(ModalIdleHook hook);

// For the loops: a fresh serial for a loop that starts.
uint64_t modal_loop_next_serial();
// For the loops, right before they wait for a message: calls the hook when one is set and the
// queue is empty. The loop checks whether it was ended before it waits.
void modal_loop_idle(const ModalLoop& loop);

} // namespace olza
