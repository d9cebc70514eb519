#pragma once
// The script front end: drives the screen from a plain text script, one command a line, for
// demonstrations and end-to-end tests. Runs on the GUI thread; every command pumps the queue
// so that what it caused is painted before the next line.
//
//   tap X Y              a tap at a screen point
//   tap-id ID            a tap at the centre of the visible control with that id (any window)
//   key NAME             one key: ENTER, TAB, ESC, BACK, SPACE, DELETE, UP, DOWN, LEFT, RIGHT,
//                        HOME, END, F1..F24, a digit or a letter
//   type TEXT            the rest of the line typed on the keyboard
//   wait MS              lets MS milliseconds pass (the manual clock moves at once; the real
//                        clock is waited for while the queue keeps being pumped)
//   shot FILE.png        saves the screen (relative names are under ScriptOptions::folder)
//   expect-text ID TEXT  the control's text must be exactly the rest of the line
//   power suspend|resume power notifications, as when the device sleeps and wakes
//
// '#' starts a comment line; blank lines are skipped. The first failing line stops the script.
//
// A screen that runs its own modal loop (a dialog, a box) does not stop the script: the lines go
// on inside that loop, one each time it has nothing left to do, so the script can read and close
// the screen. A screen still open when the script has ended (or failed) is cancelled, so that
// the run can end.

#include <filesystem>
#include <istream>
#include <string>

namespace olza {

struct ScriptOptions {
    // Where relative shot files go; the current folder when empty.
    std::filesystem::path folder;
};

struct ScriptResult {
    bool ok = true;
    int line = 0;        // the failing line (1-based), 0 when ok
    std::string message; // "line N: what went wrong", empty when ok
};

ScriptResult run_script(std::istream& script, const ScriptOptions& options = {});

// From now on every screen that runs a modal loop on this thread is closed so once it is idle,
// as a headless run that has played its script ends with whatever the program still opens.
void cancel_screens_from_now();

} // namespace olza
