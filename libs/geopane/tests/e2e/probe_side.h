#pragma once
// What the plane-table stand-ins share: their settings under HKLM "Software\<key>" and the
// horizontal position of the instrument's last observation.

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

// North and east of the instrument from the angles and the slope distance.
inline void observed_offset(double& north, double& east) {
    const double rad = std::numbers::pi / 180 / 3600;
    const double ha = TSLINKGetAngleData(1) * rad;
    const double zenith = TSLINKXchgV0Dir(TSLINKGetAngleData(3)) * rad;
    const double hd = TSLINKGetDistData(4) * std::sin(zenith);
    north = hd * std::cos(ha);
    east = hd * std::sin(ha);
}

} // namespace geopane::testing
