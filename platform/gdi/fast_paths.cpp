/*
 * Keeps one process-wide switch, on at start; relaxed atomic access orders no other memory.
 */
#include "platform/gdi/fast_paths.h"

#include <atomic>

namespace olza::gdi {
namespace {
std::atomic<bool> g_fast{true};
}

bool fast_paths() {
    return g_fast.load(std::memory_order_relaxed);
}

void set_fast_paths(bool on) {
    g_fast.store(on, std::memory_order_relaxed);
}

} // namespace olza::gdi
