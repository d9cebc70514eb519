/*
 * Holds the one state object the dialogs share, posts their requests to the host and sets up map
 * picking.
 */
#include "plugins/Plot/plugin_state.h"

#include "common/cad_contract.h"
#include "libs/geopane/geopane_window.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

namespace olza::plot {

PluginState& plugin() {
    static PluginState s;
    return s;
}

void post_event(int code) {
    // Slot 1 with code 2 gives 0x10002.
    PostMessage(plugin().host, WM_COMMAND, kCadEvent, (static_cast<LPARAM>(plugin().slot) << 16) | code);
}

void post_close() {
    PostMessage(plugin().host, WM_COMMAND, kCadClose, static_cast<LPARAM>(plugin().slot) << 16);
}

void arm_picks(CWnd* window) {
    MapWin_EvtWnd(window);
    MapWin_SetPicEvt(kCadPick, 0, 1, 0x01);
}

bool picked_point(MapElementId* id) {
    int32_t count = 0;
    if (MapWin_GetPicCnt(&count) != 0 || count < 1)
        return false;
    // On a wrong kind, id has already been written, so callers must heed the result.
    return MapWin_GetPicIdxId(0, id) == 0 && Mapdb_IdKnd(*id) == 0;
}

} // namespace olza::plot
