// A TS station plug-in for the end-to-end tests, loaded as "stationplot": its set-up command sets
// station 1 on backsight 2 (both on the map) and turns the host's TS button on; each press of the
// button then stores one sighting with an automatic number, as a surveyor sights point after
// point. Every result is logged ("stationplot set-up <rc>", "stationplot sight <n> <rc>").

#include "programs/tableobs/tests/plugin/cad_log.h"

#include "common/cad_contract.h"
#include "libs/tablestore/tablestore.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

#include <string>

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

HWND g_host = nullptr;
int g_sights = 0;

void log(const std::string& line) {
    cad_log().push_back("stationplot " + line);
}

} // namespace

PLUGIN_EXPORT int JCadMain(HWND host, int command, const WCHAR*, int subCommand, int) {
    g_host = host;
    if (command != 1 || subCommand != 0)
        return 0;
    g_sights = 0;
    // Backsight read as 0 degrees, level, 100 m: orientation from the map's two points.
    log("set-up " + std::to_string(HeiDbPutTs(1, 0, 1, 2, 0, 1.5, 0.0, 1, 0, 0.0, 90.0, 100.0, -1)));
    PostMessage(host, WM_COMMAND, kCadEvent, kCadButtonState + 1);
    return 0;
}

PLUGIN_EXPORT int JCadEvent(int code) {
    if (code != kCadEventTsButton)
        return 0;
    // Point after point around the station: 30, 60, 90 ... degrees, 10 m, 11 m ... away.
    ++g_sights;
    const int rc = HeiDbPutTs(1, 1, 1, 0, 0, 1.5, 1.5, 1, 0, 30.0 * g_sights, 90.0, 9.0 + g_sights, -1);
    log("sight " + std::to_string(g_sights) + " " + std::to_string(rc));
    return 0;
}

PLUGIN_EXPORT int JCadClose(void) {
    log("close");
    return 0;
}
