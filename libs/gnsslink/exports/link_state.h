#pragma once
// The engine object of the process, between GpsCommInit and GpsCommFini: what is known about the
// connected receiver.

#include "libs/gnsslink/engine/position_frame.h"
#include "libs/gnsslink/replies/receiver_texts.h"

#include <cstdint>
#include <memory>
#include <string>

namespace olza::gnss {

struct ReceiverEngine {
    uint8_t protocol_kind = 0;
    int engine_mode = 0;
    bool port_open = false;
    bool link_down = true;
    bool internal_antenna = false;
    uint16_t antenna_type = 0;
    float antenna_height = 0.0f;
    uint8_t elevation_mask = 0, dop_limit = 0, min_satellites = 0;
    uint32_t age_limit = 0;
    uint8_t options_byte = 0;
    uint8_t model_byte = 0;
    int base_state = 0;
    double base_latitude = 0, base_longitude = 0, base_height = 0;
    PositionFrame frame;
    RtkStatus rtk;
    IdentityTexts identity;
    int64_t registration_week = 0, first_epoch_seconds = 0, last_epoch_seconds = 0;
};

// The engine, or null outside GpsCommInit .. GpsCommFini.
ReceiverEngine* engine();
void create_engine();
void destroy_engine();

} // namespace olza::gnss
