#include "shell/stop_signals.h"

#include "platform/kernel/thread.h"
#include "platform/user/queue.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace olza::shell {
namespace {

// The first signal's number; under g_lock, so that whoever has set mark_only knows that a
// signal either posted its WM_QUIT already or will post none.
std::atomic<int> g_signal{0};
bool g_mark_only = false;
std::mutex g_lock;

sigset_t stop_set() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

StopSignals::StopSignals() : m_gui_thread(GetCurrentThreadId()) {
    // Blocked here, so every thread made from now on has them blocked too, and read from a
    // signal descriptor by the watcher alone: no handler runs inside the platform's locks.
    const sigset_t set = stop_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    const int signals = signalfd(-1, &set, SFD_CLOEXEC);
    m_stop_fd = eventfd(0, EFD_CLOEXEC);
    if (signals < 0 || m_stop_fd < 0) {
        if (signals >= 0)
            close(signals);
        return;
    }
    m_watcher = std::thread([signals, stop = m_stop_fd, gui = m_gui_thread] {
        pollfd fds[2] = {{signals, POLLIN, 0}, {stop, POLLIN, 0}};
        while (poll(fds, 2, -1) >= 0 || errno == EINTR) {
            if (fds[1].revents)
                break;
            if (!(fds[0].revents & POLLIN))
                continue;
            signalfd_siginfo info{};
            if (read(signals, &info, sizeof info) != sizeof info)
                continue;
            std::lock_guard lock(g_lock);
            if (g_signal != 0)
                continue;
            if (!g_mark_only)
                PostThreadMessage(gui, WM_QUIT, 0, 0);
            g_signal = static_cast<int>(info.ssi_signo);
        }
        close(signals);
    });
}

StopSignals::~StopSignals() {
    if (m_watcher.joinable()) {
        const uint64_t one = 1;
        (void)!write(m_stop_fd, &one, sizeof one);
        m_watcher.join();
    }
    if (m_stop_fd >= 0)
        close(m_stop_fd);
}

void StopSignals::mark_only() {
    std::lock_guard lock(g_lock);
    g_mark_only = true;
}

void StopSignals::ending_in_order() {
    mark_only();
    if (!stopping())
        return;
    MSG msg{};
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

bool StopSignals::stopping() const {
    return g_signal.load() != 0;
}

int StopSignals::signal() const {
    return g_signal.load();
}

} // namespace olza::shell
