#pragma once
// Hooks for tests (platform/testkit wraps them).

#include <cstddef>

namespace olza {

// Destroys every window (those of the calling thread with the usual messages, the others
// silently), empties every queue and the input stream, and forgets timers, hot keys, focus,
// activation, capture, key states, the double-tap memory and the cursor. Window classes stay
// registered; the display size and work area are the screen's (screen_reset_for_tests).
void user_reset_for_tests();

// Dispatches everything the calling thread's queue has now, painting and due timers included,
// with TranslateMessage, until nothing is left; returns how many messages it dispatched. A
// WM_QUIT stops it and stays pending for the caller's own loop. It gives up after `limit`
// messages (a window that never validates its paint, a 1 ms timer under the real clock).
size_t pump_until_idle(size_t limit = 100000);

} // namespace olza
