#pragma once
// A refused copy to the safety log, told once a run: once one copy is refused, crash recovery is
// off for what follows, and a box at every later store would only stand in the surveyor's way.
// The program gives the box (the safety log's own text for the code); a start that already told
// of a safety log that would not open counts as told.

#include <functional>

namespace olza::formkit {

class SafetyNotice {
public:
    // Shows the box for a code of the safety log's calls; tests replace it.
    std::function<void(int code)> show;

    // A new run: told already when the start showed the safety log's error.
    void Start(bool toldAtStart) { m_told = toldAtStart; }
    // The result of a copy to the safety log: a refusal is told when none was told yet.
    void Written(int code) const {
        if (code == 0 || m_told)
            return;
        m_told = true;
        if (show)
            show(code);
    }

private:
    mutable bool m_told = false; // the writers hold the program's state read-only
};

} // namespace olza::formkit
