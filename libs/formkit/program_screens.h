#pragma once
// The program-wide frame of a loaded survey program: the host window, the one live screen, the
// moves between screens and the end request. A program's frame derives from it and decides in
// its ShowScreen which screen an id opens.

#include "common/shell_messages.h"
#include "platform/mfc/dialog.h"
#include "platform/user/queue.h"

#include <memory>

namespace olza::formkit {

class ProgramScreens {
public:
    HWND host = nullptr;

    CDialog* screen() const { return m_screen.get(); }
    // Asks the host to end the program.
    void RequestEnd() const { PostMessage(host, WM_PROGDONE, 0, 0); }

protected:
    // Closes the current screen and opens `next` from template `id` (none: only closes).
    void Replace(std::unique_ptr<CDialog> next, int id) {
        m_retired.reset();
        if (m_screen) {
            if (m_screen->GetSafeHwnd() != nullptr)
                m_screen->DestroyWindow();
            m_retired = std::move(m_screen);
        }
        m_screen = std::move(next);
        if (m_screen)
            m_screen->Create(static_cast<UINT>(id), nullptr);
    }

private:
    std::unique_ptr<CDialog> m_screen;
    // The screen closed last lives on until the next move: moves are made from its handlers.
    std::unique_ptr<CDialog> m_retired;
};

} // namespace olza::formkit
