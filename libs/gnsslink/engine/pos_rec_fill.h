#pragma once
// Fills the position record other programs read from the engine's last position frame and the
// current registration.

#include "libs/gnsslink/engine/position_frame.h"
#include "libs/gnsslink/protocol/gps_pos_rec.h"

namespace olza::gnss {

struct RegistrationTimes {
    int64_t week = 0;
    int64_t first_seconds = 0; // seconds of week of the first epoch
    int64_t last_seconds = 0;
};

// The antenna height the engine keeps as a 32-bit float, back as the height that was entered:
// heights are entered to the millimetre and antenna offsets to the hundredth of one, so the
// float's own error (1.8 kept as 1.79999995) must not reach a height computed from it.
double AntennaHeightAsEntered(double height);

// Only the documented fields are written; the two reserved gaps keep what the caller had.
void FillPosRec(GpsPosRec& rec, const PositionFrame& frame, const RtkStatus& rtk, double antenna_height,
                uint8_t options_byte, const RegistrationTimes& times);

} // namespace olza::gnss
