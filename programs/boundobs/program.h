#pragma once
// The program-wide frame of one loaded boundobs: the host window, the one live screen, the moves
// between screens and the end request.

#include "platform/core/types.h"

#include <memory>

class CDialog;

namespace olza::boundobs {

class BoundProgram {
public:
    static BoundProgram& Get();

    HWND host = nullptr;

    // Closes the current screen and opens 129 or 130 (any other id only closes).
    void ShowScreen(int id);
    CDialog* screen() const { return m_screen.get(); }
    // Asks the host to end the program.
    void RequestEnd() const;

private:
    std::unique_ptr<CDialog> m_screen;
    // The screen closed last lives on until the next move: moves are made from its handlers.
    std::unique_ptr<CDialog> m_retired;
};

} // namespace olza::boundobs
