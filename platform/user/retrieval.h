#pragma once
// Private to platform/user: the parts of message retrieval that live beside their subjects.

#include "platform/user/user_state.h"

#include <optional>

namespace olza::user {

struct Filter {
    HWND hwnd = nullptr; // NULL any, (HWND)-1 thread messages only
    UINT first = 0;
    UINT last = 0;

    bool wants(UINT message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
    bool matches(HWND h, UINT message) const {
        if (!wants(message))
            return false;
        if (hwnd == nullptr)
            return true;
        if (hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
            return h == nullptr;
        return h == hwnd;
    }
};

// Under the lock.
bool take_timer(Queue& q, const Filter& f, bool remove, MSG& out);
std::optional<uint64_t> next_timer_due(const Queue& q, const Filter& f);
bool find_paint(const Queue& q, const Filter& f, MSG& out);
// Under the lock: the thread the first input event will most likely go to (no messages asked).
DWORD input_thread_estimate();

enum class InputResult { None, Taken, Retry };
// Not under the lock (hit testing sends WM_NCHITTEST; a tap may activate a window).
InputResult take_input(const Filter& f, bool remove, MSG& out);

} // namespace olza::user
