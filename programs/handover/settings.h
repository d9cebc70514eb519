#pragma once
// The tool's settings, kept as texts in the subkey of its program number.

#include <string>

namespace olza::handover {

inline constexpr int kDeviceCount = 3;
inline constexpr int kIntervalCount = 8;

// The output settings the tool keeps in memory from start-up.
struct OutputSettings {
    int device = 0;   // SendMachn: 0 RS-232C, 1 file, 2 both
    int interval = 0; // SendInterval: 0 per distance measurement, 1 to 7 timed
    std::u16string form = u"0,1,2,3,4,";
    bool addSoh = false;
};

OutputSettings ReadOutputSettings(int programNo);
void StoreDeviceAndInterval(int programNo, const OutputSettings& s);
void StoreFormAndSoh(int programNo, const OutputSettings& s);

// The device and interval entries as the selectors show them.
const char16_t* DeviceText(int device);
const char16_t* IntervalText(int interval);
// The interval in milliseconds, 0 for "after each distance".
int IntervalMilliseconds(int interval);
bool WritesFile(int device);
bool WritesPort(int device);

} // namespace olza::handover

namespace olza::handover {

// The station values kept in the settings: point numbers and heights.
struct StationSettings {
    long stationNo = 0, backsightNo = 0;
    double instrumentHeight = 0, targetHeight = 0;
};

StationSettings ReadStationSettings(int programNo);
void StoreStationSettings(int programNo, const StationSettings& s);

} // namespace olza::handover
