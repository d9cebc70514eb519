/*
 * Holds the single live screen and replaces it on request. SwitchScreen builds the next screen
 * object first, and only if that succeeds does it destroy the current window and create the new
 * one. The replaced object stays in m_retired until the next move, so a handler that asked for the
 * move can still return through it.
 */
#include "programs/setobs-common/program.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/menu_screen.h"
#include "programs/setobs-common/observation_screen.h"
#include "programs/setobs-common/route_conditions_screen.h"
#include "programs/setobs-common/route_definition_screen.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/spur_observation_screen.h"
#include "programs/setobs-common/station_screen.h"

#include "common/shell_messages.h"
#include "platform/user/queue.h"

namespace olza::setobs {

Program& Program::Get() {
    static Program program;
    return program;
}

void Program::DestroyCurrentScreen() {
    m_retired.reset();
    if (!m_screen)
        return;
    // The window may already be gone; the object is retired either way.
    if (m_screen->GetSafeHwnd() != nullptr)
        m_screen->DestroyWindow();
    m_retired = std::move(m_screen);
}

void Program::SwitchScreen(int id) {
    std::unique_ptr<CDialog> next;
    switch (id) {
    case IDD_MENU:
        next = std::make_unique<MenuScreen>();
        break;
    case IDD_ROUTE_CONDITIONS:
        if (Ctx().control())
            next = std::make_unique<RouteConditionsScreen>();
        break;
    case IDD_ROUTE_DEFINITION:
        if (Ctx().control())
            next = std::make_unique<RouteDefinitionScreen>();
        break;
    case IDD_STATION:
        next = std::make_unique<StationScreen>();
        break;
    case IDD_OBSERVATION:
        // The same id leads to different screens, depending on whether the context is in control
        // mode.
        if (Ctx().control())
            next = std::make_unique<ObservationScreen>();
        else
            next = std::make_unique<SpurObservationScreen>();
        break;
    default:
        break;
    }
    // A screen not built yet: the current one stays.
    if (!next)
        return;
    DestroyCurrentScreen();
    // Ownership is taken before Create, so screen() already gives the new screen while its window
    // is being initialised.
    m_screen = std::move(next);
    m_screen->Create(static_cast<UINT>(id), nullptr);
}

void Program::EndProgram() {
    PostMessage(host, WM_PROGDONE, 0, 0);
}

} // namespace olza::setobs
