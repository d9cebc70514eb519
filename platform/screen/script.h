#pragma once
// The script front end: drives the screen from a plain text script, one command a line, for
// demonstrations and end-to-end tests. Runs on the GUI thread; every command pumps the queue
// so that what it caused is painted before the next line. The commands are listed in
// docs/scripts.md.
//
// A screen that runs its own modal loop (a dialog, a box) does not stop the script: the lines go
// on inside that loop, one each time it has nothing left to do, so the script can read and close
// the screen. A line that waits only begins its wait: the loop it ran in may end meanwhile, and
// the wait goes on in the loop that runs next (the one outside, or the next screen's), where the
// next line runs once it is over. A screen still open when the script has ended (or failed) is
// cancelled (or left by its "終了" button when it takes no Cancel or OK), so that the run can end.

#include "platform/user/messages.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace olza {

struct ScriptResult {
    bool ok = true;
    int line = 0;         // the failing line (1-based), 0 when ok
    std::string message;  // "line N: what went wrong", empty when ok
    bool stopped = false; // not ok as the program was asked to end (ScriptOptions::stopping)
};

struct ScriptOptions {
    // Where relative shot files go (made when missing); the current folder when empty.
    std::filesystem::path folder;
    // Hands a sim line to the simulated instrument and returns its answer ("error..." fails the
    // line); without it sim lines fail.
    std::function<std::string(const std::string&)> sim;
    // The program's own message loop's pretranslation (true: the message was taken): outside
    // every modal loop the messages pass through it before they are dispatched, as that loop
    // passes a person's keys and taps (a screen's ENTER moving on to its next field, a window
    // watching the characters typed). Without it they are dispatched at once.
    std::function<bool(MSG*)> pretranslate;
    // A shot whose shown screens cut something (the layout check's findings) fails its line with
    // them, but for the findings the script allows (allow-cut). Without it they are only said.
    bool layout_strict = false;
    // Called from a thread of its own when the script cannot go on: a line's wait still not over
    // `overdue_grace` after its limit, or a line without a wait that has neither ended nor let a
    // loop run the next lines for `stall_limit` (a loop that never reports itself idle holds the
    // thread). Gets the line's failure, for a caller that ends the run with it rather than hang.
    // Nothing is done without it.
    std::function<void(const ScriptResult&)> overdue;
    std::chrono::milliseconds overdue_grace{10000};
    std::chrono::milliseconds stall_limit{60000};
    // True once the program is asked to end (a stop signal): the script ends where it is, a wait
    // cut short and no further line run, as a failing line ends it (the screens still open
    // closed), its result `stopped`. Asked before each line and at each step of a wait.
    std::function<bool()> stopping;
};

ScriptResult run_script(std::istream& script, const ScriptOptions& options = {});

// A script made ready before the program starts: from construction on, a modal loop that opens
// (a box during start-up) runs the script's lines, as it would once run() has started. run()
// plays the rest. One at a time per thread.
class Script {
public:
    Script(std::istream& script, const ScriptOptions& options);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    ScriptResult run();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// From now on every screen that runs a modal loop on this thread is closed so once it is idle,
// as a headless run that has played its script ends with whatever the program still opens.
// `named`: each screen's texts go to the standard error as it is first asked (the program was
// asked to end, and its log says what each screen said on the way out).
void cancel_screens_from_now(bool named = false);

} // namespace olza
