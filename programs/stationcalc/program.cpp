#include "programs/stationcalc/program.h"

#include "programs/stationcalc/elevation_screen.h"
#include "programs/stationcalc/known_point_screen.h"
#include "programs/stationcalc/menu_screen.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "common/shell_messages.h"
#include "platform/user/queue.h"

namespace olza::stationcalc {

StationProgram& StationProgram::Get() {
    static StationProgram program;
    return program;
}

void StationProgram::ShowScreen(int id) {
    m_retired.reset();
    if (m_screen) {
        if (m_screen->GetSafeHwnd() != nullptr)
            m_screen->DestroyWindow();
        m_retired = std::move(m_screen);
    }
    if (id == IDD_STATION_MENU)
        m_screen = std::make_unique<MenuScreen>();
    else if (id == IDD_STATION_KNOWN)
        m_screen = std::make_unique<KnownPointScreen>();
    else if (id == IDD_STATION_ELEVATION)
        m_screen = std::make_unique<ElevationScreen>();
    else
        return;
    m_screen->Create(static_cast<UINT>(id), nullptr);
}

void StationProgram::RequestEnd() const {
    PostMessage(host, WM_PROGDONE, 0, 0);
}

} // namespace olza::stationcalc
