#pragma once
// The program-wide state of one loaded plane observation program: the host window, the mode,
// the title, the work record and the one live screen, with the moves between screens and the
// end request.

#include "programs/planeobs/work_record.h"

#include "platform/core/types.h"

#include <memory>
#include <string>

class CDialog;

namespace olza::planeobs {

class Program {
public:
    static Program& Get();

    HWND host = nullptr;
    int mode = 0; // 0 program 31, 1 the restricted mode (read-only values)
    std::u16string title;
    WorkRecord work;

    // Closes the current screen and opens 129, 130 or 131 (any other id only closes).
    void ShowScreen(int id);
    void CloseScreen();
    CDialog* screen() const { return m_screen.get(); }
    // Asks the host to end the program.
    void RequestEnd();

private:
    std::unique_ptr<CDialog> m_screen;
    // The screen closed last: its object lives on until the next move, because the move is
    // usually made from inside one of its own handlers.
    std::unique_ptr<CDialog> m_retired;
};

// The store's write error box.
void ShowWriteError();
// The safety log's own text for a code of its calls, titled as its errors are.
void ShowSafetyError(int code);
// Opens the instrument's pass-through port by the kind of link.
void SetUpPassThroughPort();
// A message box owned by the current screen.
int Box(const char16_t* text, const char16_t* caption, unsigned type);

} // namespace olza::planeobs
