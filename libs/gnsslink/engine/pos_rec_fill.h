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

// Only the documented fields are written; the two reserved gaps keep what the caller had.
void FillPosRec(GpsPosRec& rec, const PositionFrame& frame, const RtkStatus& rtk, double antenna_height,
                uint8_t options_byte, const RegistrationTimes& times);

} // namespace olza::gnss
