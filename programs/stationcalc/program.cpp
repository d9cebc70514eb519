/*
 * Holds the single program object and turns a screen id into a new screen that takes the place of
 * the current one.
 */
#include "programs/stationcalc/program.h"

#include "programs/stationcalc/elevation_screen.h"
#include "programs/stationcalc/known_point_screen.h"
#include "programs/stationcalc/menu_screen.h"
#include "programs/stationcalc/stationcalc_resource.h"

namespace olza::stationcalc {

StationProgram& StationProgram::Get() {
    static StationProgram program;
    return program;
}

// An id without a screen leaves next null, so Replace closes the current one and opens nothing;
// JAppExit uses 0 for this.
void StationProgram::ShowScreen(int id) {
    std::unique_ptr<CDialog> next;
    if (id == IDD_STATION_MENU)
        next = std::make_unique<MenuScreen>();
    else if (id == IDD_STATION_KNOWN)
        next = std::make_unique<KnownPointScreen>();
    else if (id == IDD_STATION_ELEVATION)
        next = std::make_unique<ElevationScreen>();
    Replace(std::move(next), id);
}

} // namespace olza::stationcalc
