/*
 * Fills the table of GNSS and geodetic calls with the library functions. The table is one static
 * object shared by the frame and its pages, so replacing an entry changes the call for all of
 * them.
 */
#include "programs/refstation/gnss_link.h"

#include "libs/gnsslink/gnsslink.h"
#include "outside/gnsscalc/gnsscalc.h"

namespace olza::refstation {

GnssLink& Link() {
    static GnssLink link;
    static bool ready = false;
    if (!ready) {
        // Set before ResetLink, which calls Link() itself; otherwise the two would call each other
        // without end.
        ready = true;
        ResetLink();
    }
    return link;
}

void ResetLink() {
    GnssLink& l = Link();
    l.init = GpsCommInit;
    l.fini = GpsCommFini;
    l.createWin = GpsCommCreateWin;
    l.destroyWin = GpsCommDestroyWin;
    l.radioParam = GpsCommRadioParam;
    l.calcInit = gc_Init;
    l.calcFini = gc_Fini;
    l.getConnect = GpsCommGetConnect;
    l.getRecvInfo = GpsCommGetRecvInfo;
    l.getInternal = GpsCommGetInternal;
    l.getAnt = GpsCommGetAnt;
    l.setAnt = GpsCommSetAnt;
    l.dlgAnt = GpsCommDlgAnt;
    l.getPos3 = GpsCommGetPos3;
    l.setBase = GpsCommSetBase;
}

} // namespace olza::refstation
