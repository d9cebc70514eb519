#pragma once
// The one live screen of the program and the moves between screens, and the end request to the
// main program.

#include "platform/core/types.h"

#include <memory>

class CDialog;

namespace olza::setobs {

class Program {
public:
    static Program& Get();

    HWND host = nullptr;

    // Destroys the current screen and creates the one with that id; an id the program does not
    // know (a screen not built yet) leaves the current screen as it is.
    void SwitchScreen(int id);
    void DestroyCurrentScreen();
    CDialog* screen() const { return m_screen.get(); }
    // Posts the end request to the host; the calling screen runs on until the host ends it.
    void EndProgram();

private:
    std::unique_ptr<CDialog> m_screen;
    // The screen destroyed last: its object lives until the next move, because the move is
    // usually made from inside one of its own handlers.
    std::unique_ptr<CDialog> m_retired;
};

} // namespace olza::setobs
