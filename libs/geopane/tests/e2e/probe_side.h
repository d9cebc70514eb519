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

// The measuring run of both stand-ins: a distance event stores the next point, then the next
// distance is started until target points are stored. start answers whether the run is over
// before it began (target 0); distance answers whether the event ended it.
class MeasuringRun {
public:
    bool start(int target) {
        m_target = target;
        m_stored = 0;
        m_done = target == 0;
        if (!m_done)
            TSLINKStartDist();
        return m_done;
    }
    // store(n) stores point n and answers whether it did.
    template <typename Store>
    bool distance(int code, Store store) {
        if (m_done || (code != 20 && code != 21 && code != 22))
            return false;
        if (store(m_stored + 1))
            ++m_stored;
        if (m_stored < m_target) {
            TSLINKStartDist();
            return false;
        }
        m_done = true;
        return true;
    }
    int stored() const { return m_stored; }
    bool done() const { return m_done; }

private:
    int m_target = 0, m_stored = 0;
    bool m_done = false;
};

// North and east of the instrument from the angles and the slope distance.
inline void observed_offset(double& north, double& east) {
    double ha = 0, zenith = 0;
    observed_angles(ha, zenith);
    const double hd = TSLINKGetDistData(4) * std::sin(zenith);
    north = hd * std::cos(ha);
    east = hd * std::sin(ha);
}

} // namespace geopane::testing
