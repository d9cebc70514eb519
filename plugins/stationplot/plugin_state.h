#pragma once
// What the plug-in keeps for the life of the library: the host and slot, the station and
// backsight with their orientation, the last heights and the panel's flags; the requests it posts
// to the host; the observation-area check and the orientation shared by its dialogs.

#include "common/cad_contract.h"
#include "libs/geopane/geopane.h"

#include "platform/core/types.h"

#include <cstdint>

namespace olza::stationplot {

struct PluginState {
    HWND host = nullptr;
    int slot = 0;
    int32_t stationNo = 0;
    int32_t backsightNo = 0;
    double stationX = 0, stationY = 0;
    double backsightX = 0, backsightY = 0;
    int32_t backsightAzimuth = 0; // arc-seconds
    int32_t backsightReading = 0; // arc-seconds
    double lastInstrumentHeight = 0;
    double lastTargetHeight = 0;
    int observationActive = 0;
    int recordingBusy = 0;
    int distanceRequested = 0;
    MapElementId listChoice = 0;
};

PluginState& plugin();

// WM_COMMAND kCadEvent with (slot << 16) | code: the host calls JCadEvent(code) later.
void post_event(int code);
// WM_COMMAND kCadEvent with a host button state (1 TS on, 0 TS off).
void post_button_state(int k);
// WM_COMMAND kCadClose for the plug-in's slot.
void post_close();

// The station and backsight map points of the state: their coordinates (0.0 when missing) and the
// backsight azimuth (0 unless both exist and differ). False when either point is missing.
bool orient();

// Azimuth from the station to X, Y in arc-seconds; false when it cannot be computed (the point
// is the station).
bool azimuth_from_station(double x, double y, int32_t* arcsec);

} // namespace olza::stationplot
