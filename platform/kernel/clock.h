#pragma once
// The clock behind GetTickCount, Sleep, every timed wait, the wall clock (time.h) and the window
// layer's timers. Real mode runs on CLOCK_MONOTONIC. Manual mode is for tests: time stands still
// until clock_advance() (or a Sleep, or the optional auto-advance of GetTickCount) moves it, and
// timed waits end when the manual clock passes their deadlines, never by themselves.
//
// Timers on this clock: keep each timer's due time on clock_now_ms(), and let the thread's
// message wait end at the earliest due time with wait_until() (wait.h) or, without objects,
// clock_deadline_wait(). Both are woken by clock_advance(), so a 500 ms timer fires as soon as a
// test advances the clock by 500 ms. Code that must react to the advance itself (to post
// WM_TIMER into an idle queue, say) subscribes with clock_subscribe().

#include "platform/core/types.h"

#include <cstdint>
#include <functional>
#include <memory>

// Milliseconds since the process started (plus the test offset), wrapping at 2^32.
DWORD GetTickCount();
// Under the manual clock Sleep advances the clock instead of sleeping; Sleep(0) only yields.
// Sleep never dispatches messages.
void Sleep(DWORD milliseconds);

namespace olza {

// Milliseconds on the clock, 64 bits, never wrapping and never going back (switching between
// real and manual mode continues from the current reading).
uint64_t clock_now_ms();

void clock_set_manual(bool manual);
bool clock_is_manual();
// Moves the manual clock forward, wakes the timed waits whose deadlines passed and calls the
// subscribers. Ignored in real mode.
void clock_advance(uint64_t milliseconds);
// Under the manual clock every GetTickCount call also advances the clock by this much, so that
// a caller busy-polling GetTickCount for a time-out gets there. 0 turns it off.
void clock_set_auto_advance(DWORD milliseconds_per_call);
// Added to GetTickCount's value: lets a test put the 2^32 wrap a few milliseconds ahead.
void clock_set_tick_offset(DWORD offset);
// The UTC time the wall clock shows when manual mode starts (now, if it is on already); it then
// moves with the manual clock. Default 2026-01-05 09:00:00 UTC. False for an impossible date.
bool clock_set_wall(const SYSTEMTIME& utc);
// Real mode, no auto-advance, no tick offset, the default wall start, no recorded time request.
void clock_reset_for_tests();

// Blocks until clock_now_ms() reaches deadline_ms; under the manual clock that is when some
// other thread advances it there.
void clock_deadline_wait(uint64_t deadline_ms);

// Keeps a subscription to clock_advance(); unsubscribes when it goes (waiting for a callback
// that runs on another thread at that moment). Callbacks run on the advancing thread with no
// kernel lock held; they should be short (post, set an event).
class ClockSubscription {
public:
    struct Entry;

    ClockSubscription() = default;
    explicit ClockSubscription(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~ClockSubscription() { reset(); }
    ClockSubscription(ClockSubscription&& other) noexcept = default;
    ClockSubscription& operator=(ClockSubscription&& other) noexcept;
    ClockSubscription(const ClockSubscription&) = delete;
    ClockSubscription& operator=(const ClockSubscription&) = delete;

    void reset();

private:
    std::shared_ptr<Entry> m_entry;
};

// on_advance gets the new clock_now_ms() after each manual advance (real time has no events).
[[nodiscard]] ClockSubscription clock_subscribe(std::function<void(uint64_t now_ms)> on_advance);

} // namespace olza
