/*
 * Opens inotify queues and uses a fork handler to flag a child process that has inherited them.
 */
#include "platform/files/folder_watch.h"

#include <pthread.h>
#include <sys/inotify.h>

#include <atomic>
#include <mutex>

namespace olza::files_detail {
namespace {

std::atomic<bool> g_forked{false};

} // namespace

int new_watch_queue() {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd >= 0) {
        static std::once_flag once;
        // Registered once, with a child handler only, so the parent's own flag stays unchanged.
        std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, [] { g_forked.store(true); }); });
    }
    return fd;
}

bool forked_from_watcher() {
    return g_forked.load(std::memory_order_relaxed);
}

} // namespace olza::files_detail
