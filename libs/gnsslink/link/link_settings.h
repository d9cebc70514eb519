#pragma once
// The link settings of one GNSS window: where each comes from in the settings store for the
// caller's window mode, and the translation of stored line codes into line settings.

#include "libs/gnsslink/engine/collector_receiver.h"

#include <string>

namespace olza::gnss {

// Window modes of the caller: 0 base station, 1 base-station program without radio, 2 RTK rover,
// 3 network (VRS) rover, 4 DGPS rover.
enum WindowMode : int { kBaseWindow = 0, kLinkWindow = 1, kRtkRover = 2, kVrsRover = 3, kDgpsRover = 4 };

struct LinkSettings {
    int port_number = 0; // 0: none configured, or the port choice was cancelled
    std::u16string address;
    CollectorSettings engine;
};

// Stored parity 0 even, 1 odd, 2 none → line parity 2, 1, 0.
uint8_t ParityFromSetting(int setting);
// Stored stop setting 0 one, 1 two, other one and a half → line code 0, 2, 1.
uint8_t StopFromSetting(int setting);

// The correction (radio) port of a station kind (the window-mode values 0, 2, 3, 4); port 0 and
// an all-zero line for any other kind.
void LoadRadioSettings(int kind, PacketContext& packets);

// The whole record for a window; reads the receiver port last (that may ask the user).
LinkSettings LoadLinkSettings(int window_mode);

} // namespace olza::gnss
