#pragma once
// What the plane-table stand-ins share: their settings under HKLM "Software\<key>" and the
// angles and horizontal position of the instrument's last observation.

#include "libs/tslink/tslink.h"

#include "platform/files/registry.h"

#include <cmath>
#include <numbers>

namespace geopane::testing {

inline DWORD probe_setting(const char16_t* key_path, const char16_t* name) {
    HKEY key = nullptr;
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key_path, 0, 0, &key) == ERROR_SUCCESS) {
        RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
    }
    return value;
}

// The horizontal angle and the zenith angle of the last observation, in radians.
inline void observed_angles(double& ha, double& zenith) {
    const double rad = std::numbers::pi / 180 / 3600;
    ha = TSLINKGetAngleData(1) * rad;
    zenith = TSLINKXchgV0Dir(TSLINKGetAngleData(3)) * rad;
}

// North and east of the instrument from the angles and the slope distance.
inline void observed_offset(double& north, double& east) {
    double ha = 0, zenith = 0;
    observed_angles(ha, zenith);
    const double hd = TSLINKGetDistData(4) * std::sin(zenith);
    north = hd * std::cos(ha);
    east = hd * std::sin(ha);
}

} // namespace geopane::testing
