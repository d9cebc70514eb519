#pragma once
// A short, bounded busy wait before a thread sleeps. Waking a sleeping thread costs several
// microseconds on each side; where the answer usually comes within a few, watching for it
// first saves both. Only for waits whose truth is kept elsewhere (a queue, an event): the
// caller still makes its real wait when this gives up.

#include <chrono>
#include <thread>

namespace olza {

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Polls done() until it is true (then true) or the limit has passed (then false). With a single
// processor the other side cannot run meanwhile, so it only looks once.
template <typename Done>
bool spin_until(Done done, std::chrono::nanoseconds limit) {
    static const bool alone = std::thread::hardware_concurrency() <= 1;
    if (alone)
        return done();
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (done())
                return true;
            cpu_relax();
        }
        if (std::chrono::steady_clock::now() >= end)
            return done();
    }
}

} // namespace olza
