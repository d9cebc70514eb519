#pragma once
// What the plug-in keeps for the life of one command: the host and slot, the settings read at
// the start, the flags, the picked point, the known point and the local coordinate system; the
// requests it posts to the host.

#include "plugins/satplot/base_record.h"
#include "plugins/satplot/coord_routines.h"
#include "plugins/satplot/local_cs.h"

#include "libs/formkit/safety_notice.h"
#include "platform/core/types.h"

#include <array>

namespace olza::satplot {

inline constexpr UINT WM_GPSNOTIFY = 2024;

struct PluginState {
    HWND host = nullptr;
    int subCommand = 0;
    int slot = 0;
    int datum = 0; // nonzero: the Japanese geodetic datum
    int zone = 0;
    int geoid = 0;
    int inputMethod = 0; // 0 plane coordinates, 1 latitude and longitude
    int vrsMode = 0;
    int connectLines = 0;
    int trackingSound = 1;
    int callUp = 0;       // a call or caster connection made by the plug-in is up
    int observing = 0;    // the observation panel observes
    int positionSeen = 0; // a position was notified (11 or 12) since the link came up
    double pickedX = kNotSet, pickedY = kNotSet;
    std::array<int, 3> lineIds{-1, -1, -1};
    GnssBaseRecord base;
    LocalCsRecord local;
    formkit::SafetyNotice safety; // a copy the safety log refused, told once a command
};

PluginState& plugin();
// The settings' datum and zone.
Geodesy settings_geodesy();

// The state for a new command: the settings read, the flags cleared, the known point of the
// sub-command loaded.
void StartState(HWND host, int subCommand, int slot);

// WM_COMMAND 6001 with (slot << 16) | code: the host calls JCadEvent(code) later.
void PostEvent(int code);
// WM_COMMAND 6001 with the state of the host's GPS button.
void PostGpsButton(bool on);
// WM_COMMAND 6000: the host closes the command.
void PostClose();
void EnableHost(bool on);
// The DGPS radio settings mark a phone line.
bool DgpsPhone();

} // namespace olza::satplot
