#pragma once
// The link server's settings, under HKEY_LOCAL_MACHINE "Software\Morvane\linkhost":
//   "TcpAddress" (REG_SZ) "HOST:PORT" of the simulator process the "LL TCPIP" layer reaches;
//   "WorldFile"  (REG_SZ) device path of the world file of the in-process simulator;
//   "InstrumentLayer" (REG_SZ) "4": the in-process simulator answers on "LL Radio" instead of
//                "LL Local" (a radio link); any other text or none: on "LL Local".
// And its registration in HKEY_CLASSES_ROOT: the class's in-process server and the names of
// its interfaces.

#include <string>

namespace linkhost {

inline constexpr const char16_t* kSettingsKey = u"Software\\Morvane\\linkhost";
inline constexpr const char16_t* kTcpAddressValue = u"TcpAddress";
inline constexpr const char16_t* kWorldFileValue = u"WorldFile";
inline constexpr const char16_t* kInstrumentLayerValue = u"InstrumentLayer";

std::string tcp_address();
// The host path of the world file, empty when none is set or it does not map.
std::string world_file();
// The layer the in-process simulator answers on: 4 ("LL Radio") or 0 ("LL Local").
long instrument_layer();

// Writes (or removes) the registration; true when every key was written (removed).
bool write_registration();
bool remove_registration();

} // namespace linkhost
