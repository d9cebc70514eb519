/*
 * Turns instrument events into a distance stop or start, once the low 16 bits of status 7 prove to
 * be non-zero.
 */
#include "libs/formkit/setup_events.h"

#include "libs/tslink/tslink.h"

namespace olza::formkit {

LRESULT OnSetupInstrumentEvent(WPARAM code, LPARAM) {
    if ((TSLINKGetStatus(7) & 0xFFFF) == 0)
        return 0;
    switch (code) {
    case 0:
    case 1:
    case 20:
    case 21:
    case 22:
        TSLINKStopDist();
        break;
    case 40:
        TSLINKStartDist();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace olza::formkit
