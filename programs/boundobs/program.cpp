#include "programs/boundobs/program.h"

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/conditions_screen.h"
#include "programs/boundobs/menu_screen.h"

#include "common/shell_messages.h"
#include "platform/user/queue.h"

namespace olza::boundobs {

BoundProgram& BoundProgram::Get() {
    static BoundProgram program;
    return program;
}

void BoundProgram::ShowScreen(int id) {
    // The side observation screen is still to come: until then the menu stays open.
    if (id == IDD_BOUND_SIDE)
        return;
    m_retired.reset();
    if (m_screen) {
        if (m_screen->GetSafeHwnd() != nullptr)
            m_screen->DestroyWindow();
        m_retired = std::move(m_screen);
    }
    if (id == IDD_BOUND_CONDITIONS)
        m_screen = std::make_unique<BoundConditionsDialog>(
            BoundWork::Get(), [] { Get().ShowScreen(IDD_BOUND_MENU); }, [] { Get().RequestEnd(); });
    else if (id == IDD_BOUND_MENU)
        m_screen = std::make_unique<BoundMenuDialog>(BoundWork::Get());
    else
        return;
    m_screen->Create(static_cast<UINT>(id), nullptr);
}

void BoundProgram::RequestEnd() const {
    PostMessage(host, WM_PROGDONE, 0, 0);
}

} // namespace olza::boundobs
