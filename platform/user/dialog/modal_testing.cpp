// The idle report of modal loops, for tests.

#include "platform/user/dialog/modal_testing.h"

#include "platform/user/queue.h"

#include <atomic>
#include <mutex>

namespace olza {
namespace {

std::atomic<uint64_t> g_serial{0};
std::atomic<bool> g_hooked{false};
std::mutex g_lock;
ModalIdleHook g_idle_hook;

} // namespace

void modal_set_idle_hook(ModalIdleHook hook) {
    std::lock_guard lk(g_lock);
    g_hooked = static_cast<bool>(hook);
    g_idle_hook = std::move(hook);
}

uint64_t modal_loop_next_serial() {
    return ++g_serial;
}

void modal_loop_idle(const ModalLoop& loop) {
    // Loops run this before every wait; without a hook it costs one load.
    if (!g_hooked)
        return;
    ModalIdleHook hook;
    {
        std::lock_guard lk(g_lock);
        hook = g_idle_hook;
    }
    MSG peek{};
    if (hook && !PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE))
        hook(loop);
}

} // namespace olza
