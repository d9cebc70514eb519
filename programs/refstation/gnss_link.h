#pragma once
// The calls the base-station program makes of the GNSS link and of the geodetic library's start
// and end, behind one table so that the frame and its pages can be driven in tests without a
// receiver. By default every entry calls the library.

#include "platform/core/types.h"

#include <cstdint>
#include <functional>

namespace olza::refstation {

struct GnssLink {
    std::function<int()> init, fini;
    std::function<int(HWND, UINT, int)> createWin;
    std::function<int()> destroyWin;
    std::function<int(int)> radioParam;
    std::function<void()> calcInit, calcFini; // gnsscalc #19 and #20
    // The pages' calls.
    std::function<int()> getConnect;
    std::function<int(WCHAR*, WCHAR*)> getRecvInfo; // model and serial, 32 characters each
    std::function<int()> getInternal;
    std::function<int(uint16_t*, float*)> getAnt;
    std::function<int(int16_t, float)> setAnt;
    std::function<int()> dlgAnt;
    std::function<int(double*, double*, double*)> getPos3;
    std::function<int(double*, double*, double*)> setBase;
};

// The table in use; ResetLink puts the libraries' functions back.
GnssLink& Link();
void ResetLink();

} // namespace olza::refstation
