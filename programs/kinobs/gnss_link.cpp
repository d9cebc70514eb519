/*
 * Fills the table of link calls with the link library's functions and answers whether there is a
 * usable position. Link makes one shared table on first use and ResetLink refills it in place, so
 * entries replaced by a test stay until the next reset. CurrentPosition combines the table's
 * getPos3 with what the shared PositionWatch has been told.
 */
#include "programs/kinobs/gnss_link.h"

#include "libs/gnsslink/gnsslink.h"

namespace olza::kinobs {

GnssLink& Link() {
    static GnssLink link = [] {
        GnssLink l;
        return l;
    }();
    static bool ready = false;
    if (!ready) {
        // Set before ResetLink runs, because ResetLink calls Link again; with the flag still false
        // the two would call each other without end.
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
    l.recParam = GpsCommRecParam;
    l.getConnect = GpsCommGetConnect;
    l.getRecvInfo = GpsCommGetRecvInfo;
    l.getInternal = GpsCommGetInternal;
    l.getAnt = GpsCommGetAnt;
    l.setAnt = GpsCommSetAnt;
    l.dlgAnt = GpsCommDlgAnt;
    l.setMode = GpsCommSetMode;
    l.getSvs = GpsCommGetSvs;
    l.getPos3 = GpsCommGetPos3;
    l.getPosRec = GpsCommGetPosRec;
    l.pauseWin = GpsCommPauseWin;
    l.dialup = GpsCommDialup;
    l.dialcut = GpsCommDialcut;
    l.ntripConnect = GpsCommNtripConnect;
    l.ntripEntry = GpsCommNtripGetEntry;
    l.getBase = GpsCommGetBase;
    l.recOn = GpsCommRecON;
    l.recOff = GpsCommRecOFF;
    l.roverRestart = GpsCommRoverRestart;
    l.vrsMode = GpsCommVRSMode;
    l.vrsMove = GpsCommVRSMove;
}

PositionWatch& Positions() {
    static PositionWatch watch;
    return watch;
}

// On false the outputs may already have been overwritten, for instance with zeros, so they count
// only after true.
bool CurrentPosition(double* lat, double* lon, double* height) {
    const PositionWatch& w = Positions();
    if (!w.have && !w.linkUp)
        return false;
    if (Link().getPos3(lat, lon, height) != 0)
        return false;
    // Nothing read yet is 0° N 0° E (the height is less the antenna).
    return w.have || *lat != 0.0 || *lon != 0.0;
}

} // namespace olza::kinobs
