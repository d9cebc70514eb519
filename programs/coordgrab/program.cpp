#include "programs/coordgrab/program.h"

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/observe_screen.h"
#include "programs/coordgrab/setup_screen.h"

#include "common/shell_messages.h"
#include "platform/user/queue.h"

namespace olza::coordgrab {

GrabProgram& GrabProgram::Get() {
    static GrabProgram program;
    return program;
}

void GrabProgram::ShowScreen(int id) {
    m_retired.reset();
    if (m_screen) {
        if (m_screen->GetSafeHwnd() != nullptr)
            m_screen->DestroyWindow();
        m_retired = std::move(m_screen);
    }
    if (id == IDD_GRAB_SETUP)
        m_screen = std::make_unique<SetupScreen>();
    else if (id == IDD_GRAB_OBSERVE)
        m_screen = std::make_unique<ObserveScreen>();
    else
        return;
    m_screen->Create(static_cast<UINT>(id), nullptr);
}

void GrabProgram::RequestEnd() const {
    PostMessage(host, WM_PROGDONE, 0, 0);
}

} // namespace olza::coordgrab
