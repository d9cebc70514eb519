/*
 * Keeps one shared table of link functions. Gnss() returns it by reference, so an entry replaced
 * by a caller serves every later call until ResetGnss.
 */
#include "plugins/satplot/gnss_calls.h"

#include "libs/gnsslink/gnsslink.h"

namespace olza::satplot {
namespace {

// An entry left unset here would be an empty std::function, which throws when called.
GnssCalls link_library() {
    GnssCalls c;
    c.init = GpsCommInit;
    c.fini = GpsCommFini;
    c.createWin = GpsCommCreateWin;
    c.destroyWin = GpsCommDestroyWin;
    c.getConnect = GpsCommGetConnect;
    c.setMode = GpsCommSetMode;
    c.getPos3 = GpsCommGetPos3;
    c.getAnt = GpsCommGetAnt;
    c.dlgAnt = GpsCommDlgAnt;
    c.setBase = GpsCommSetBase;
    c.pauseWin = GpsCommPauseWin;
    c.recParam = GpsCommRecParam;
    c.setFixPos = GpsCommSetFixPos;
    c.dialup = GpsCommDialup;
    c.dialcut = GpsCommDialcut;
    c.ntripConnect = GpsCommNtripConnect;
    c.vrsMode = GpsCommVRSMode;
    c.recOn = GpsCommRecON;
    c.recOff = GpsCommRecOFF;
    c.vrsMove = GpsCommVRSMove;
    c.roverRestart = GpsCommRoverRestart;
    c.getPosRec = GpsCommGetPosRec;
    c.getBase = GpsCommGetBase;
    return c;
}

} // namespace

GnssCalls& Gnss() {
    // Filled on first use, then kept until the module ends.
    static GnssCalls calls = link_library();
    return calls;
}

void ResetGnss() {
    // Assigned in place, so references taken earlier stay valid.
    Gnss() = link_library();
}

} // namespace olza::satplot
