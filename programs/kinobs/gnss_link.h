#pragma once
// The calls the rover program makes of the GNSS link, behind one table so that the pages can be
// driven in tests without a receiver. By default every entry calls the link library.

#include "libs/gnsslink/protocol/gps_pos_rec.h"
#include "platform/core/types.h"

#include <cstdint>
#include <functional>

namespace olza::kinobs {

struct GnssLink {
    std::function<int()> init, fini;
    std::function<int(HWND, UINT, int)> createWin;
    std::function<int()> destroyWin;
    std::function<int(int)> radioParam;
    std::function<int()> recParam;
    std::function<int()> getConnect;
    std::function<int(WCHAR*, WCHAR*)> getRecvInfo;
    std::function<int()> getInternal;
    std::function<int(uint16_t*, float*)> getAnt;
    std::function<int(int16_t, float)> setAnt;
    std::function<int()> dlgAnt;
    std::function<int(int, int)> setMode;
    std::function<int()> getSvs;
    std::function<int(double*, double*, double*)> getPos3;
    std::function<int(gnss::GpsPosRec*)> getPosRec;
    std::function<int(int)> pauseWin;
    std::function<int()> dialup, dialcut;
    std::function<int(HWND, int)> ntripConnect;
    // The connection entries the NTRIP page offers (GpsCommNtripGetEntry).
    std::function<int(int, WCHAR*)> ntripEntry;
    // The observation screen's calls.
    std::function<int(double*, double*, double*)> getBase;
    std::function<int()> recOn, recOff;
    std::function<int(int)> roverRestart;
    std::function<int(int, double, double, double)> vrsMode;
    std::function<int()> vrsMove;
};

// The table in use; Reset puts the link library's functions back.
GnssLink& Link();
void ResetLink();

// What the link told about positions since it last came up. A rover's link in engine mode 0
// (every page but the observation screens) reads positions without notifying them, and it
// answers GpsCommGetPos3 with zeros before its first position.
struct PositionWatch {
    bool have = false;   // a position notified (11 or 12) since the link came up
    bool linkUp = false; // notification 2 came and no 1 after it
    void Notify(WPARAM code) {
        if (code == 11 || code == 12)
            have = true;
        else if (code == 1 || code == 2) {
            have = false;
            linkUp = code == 2;
        }
    }
};
PositionWatch& Positions();

// The receiver's current position (GpsCommGetPos3) when there is one: notified since the link
// came up, or read while the link is up and no longer the 0° N 0° E of "nothing yet".
bool CurrentPosition(double* lat, double* lon, double* height);

} // namespace olza::kinobs
