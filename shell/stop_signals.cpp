#include "shell/stop_signals.h"

#include "platform/kernel/thread.h"
#include "platform/user/queue.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace olza::shell {
namespace {

std::atomic<bool> g_stopping{false};
std::atomic<bool> g_mark_only{false};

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
            if (!g_stopping.exchange(true) && !g_mark_only)
                PostThreadMessage(gui, WM_QUIT, 0, 0);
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
    g_mark_only = true;
}

bool StopSignals::stopping() const {
    return g_stopping.load();
}

} // namespace olza::shell
