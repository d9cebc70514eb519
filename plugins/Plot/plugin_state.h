#pragma once
// What the plug-in keeps for the life of the library (the host loads it afresh for every
// command): the host, slot, sub-command, calculation mode and the picked points; the requests it
// posts to the host and the map picking its dialogs arm.

#include "libs/geopane/geopane.h"

#include "platform/core/types.h"

#include <array>

class CWnd;

namespace olza::plot {

// What the picking dialog collects and the calculations use.
enum Mode : int { kFourPoint = 0, kTwoCircle = 1, kMovePoint = 2, kPointInfo = 3 };

struct PluginState {
    HWND host = nullptr;
    int slot = 0;
    int subCommand = 0;
    int mode = kFourPoint;
    std::array<MapElementId, 4> picks{}; // A, B, C, D (0: none)
    int direction = 0;                   // 0..7, the side and direction of a moved point
};

PluginState& plugin();

// WM_COMMAND kCadEvent with (slot << 16) | code: the host calls JCadEvent(code) later.
void post_event(int code);
// WM_COMMAND kCadClose for the plug-in's slot.
void post_close();

// The window names itself the pick window for element picks of map points only.
void arm_picks(CWnd* window);
// The map point of a pick (false when the first picked element is not a map point).
bool picked_point(MapElementId* id);

} // namespace olza::plot
