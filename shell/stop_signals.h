#pragma once
// SIGTERM, SIGINT and SIGHUP end the main program as closing its window does: while a
// StopSignals lives, the first one posts WM_QUIT to the GUI thread that made it, which ends
// whatever loop the thread is in and then the program, in order; or, with the window, only
// marks the stop, which the window's service (on the GUI thread, in any loop) acts on. A second
// signal has no further effect; the program ends on its own within moments.

#include "platform/core/types.h"

#include <thread>

namespace olza::shell {

class StopSignals {
public:
    // Call on the GUI thread, before the program starts other threads, so that they inherit the
    // blocked signals.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once a signal asked the program to end.
    bool stopping() const;
    // From now on a signal only marks the stop (the caller polls stopping()).
    void mark_only();

private:
    DWORD m_gui_thread = 0;
    int m_stop_fd = -1;
    std::thread m_watcher;
};

} // namespace olza::shell
