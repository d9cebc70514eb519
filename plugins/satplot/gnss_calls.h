#pragma once
// The calls the plug-in makes of the GNSS link, behind one table so that its screens can be
// driven in tests without a receiver. By default every entry calls the link library.

#include "libs/gnsslink/protocol/gps_pos_rec.h"
#include "platform/core/types.h"

#include <cstdint>
#include <functional>

namespace olza::satplot {

struct GnssCalls {
    std::function<int()> init, fini;
    std::function<int(HWND, UINT, int)> createWin;
    std::function<int()> destroyWin;
    std::function<int()> getConnect;
    std::function<int(int, int)> setMode;
    std::function<int(double*, double*, double*)> getPos3;
    std::function<int(uint16_t*, float*)> getAnt;
    std::function<int()> dlgAnt;
    std::function<int(double*, double*, double*)> setBase;
    std::function<int(int)> pauseWin;
    std::function<int()> recParam, setFixPos, dialup, dialcut;
    std::function<int(HWND, int)> ntripConnect;
    std::function<int(int, double, double, double)> vrsMode;
    std::function<int()> recOn, recOff, vrsMove;
    std::function<int(int)> roverRestart;
    std::function<int(gnss::GpsPosRec*)> getPosRec;
    std::function<int(double*, double*, double*)> getBase;
};

// The table in use; ResetGnss puts the link library's functions back.
GnssCalls& Gnss();
void ResetGnss();

} // namespace olza::satplot
