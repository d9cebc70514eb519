#pragma once
// SIGTERM, SIGINT and SIGHUP end the main program as closing its window does: while a
// StopSignals lives, the first one posts WM_QUIT to the GUI thread that made it, which ends
// whatever loop the thread is in and then the program, in order; or, with the window, only
// marks the stop, which the window's service (on the GUI thread, in any loop) acts on. A second
// signal has no further effect; the program ends on its own within moments, with the status
// 128 + the first signal's number, as a shell reports a program a signal ended.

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
    // The signal that did, 0 before one came.
    int signal() const;
    // From now on a signal only marks the stop (the caller polls stopping()).
    void mark_only();
    // The program ends in order from here on, through its exit command: a later signal only
    // marks the stop, and the WM_QUIT an earlier one posted is taken from the queue, so that it
    // ends no loop the exit itself runs (the instrument library's, as its link closes). On the
    // GUI thread.
    void ending_in_order();

private:
    DWORD m_gui_thread = 0;
    int m_stop_fd = -1;
    std::thread m_watcher;
};

} // namespace olza::shell
