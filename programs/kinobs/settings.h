#pragma once
// The rover program's settings: every key it reads or writes, the working copy held for the whole
// run, the choice of datum, zone and geoid file, the correction-link device and the numbering of
// the next point.

#include "programs/gnss-common/pos_convert.h"

#include <cstdint>
#include <string>

namespace olza::kinobs {

// Correction-link device kinds of the GNSS settings file.
enum LinkDevice : int { kDeviceRadioModem = 0, kDevicePhone = 1, kDeviceOtherRadio = 2, kDeviceNtrip = 3 };

struct CheckSettings {
    int showDiff = 0;    // "KakusaFlg"
    int diffXY = 0;      // "KakusaXY", mm
    int diffZ = 0;       // "KakusaZ", mm
    int distWarn = 0;    // "ChokaOnFlg"
    int distLimit = 500; // "ChokaOnLng", m
    int initMsg = 0;     // "InitMsgFlg"
    int initCheck = 0;   // "InitChkFlg"
    int baselineNE = 20; // "KisenKakusaDNE", mm
    int baselineU = 30;  // "KisenKakusaDU", mm
};

struct SurveyLine {
    bool on = false;
    int32_t start = 0, end = 0;
    double left = 0.1, right = 0.1; // "SokusenL", "SokusenR"
    int upward = 0;                 // "SokusenKakup"
};

struct RoverSettings {
    int planeDisplay = 1; // inverse of "GpsInpMode": 1 plane coordinates, 0 latitude and longitude
    int trackingSound = 1;
    int savePoints = 1;
    int saveVirtual = 1;
    int noticePage = 1; // "KakuninDisp"
    int device = kDeviceRadioModem;
    int datum = 0;
    int zone = 9;
    int geoid = 0; // "GeoHosei"
    CheckSettings check;
    SurveyLine line;

    gnsscommon::GeoSetting Geo() const { return {datum, zone}; }
    bool DeviceIsNtrip() const { return device == kDeviceNtrip; }
    bool DeviceDials() const { return device == kDevicePhone || device == kDeviceNtrip; }
};

RoverSettings& Settings();

// A per-program number stored as text; `fallback` when missing.
int AppInt(int program, const char16_t* key, int fallback);
void PutAppInt(int program, const char16_t* key, int value);

// The rover antenna's type ("RovAntenaType") and height in millimetres ("RovAntenaHigt"): integer
// settings, as the GNSS link keeps them when its antenna dialog changes the antenna. A text value
// an earlier version of the program wrote is read too.
int RoverAntennaSetting(const char16_t* key);

void LoadGeneralSettings();
void SaveGeneralSettings();
void LoadCheckSettings();
void SaveCheckSettings();
void LoadSurveyLine();
void SaveSurveyLine();

// The geoid file of the datum in use is installed.
bool GeoidFilePresent();
// Geoid correction on or off; 0 (with the reason shown, nothing changed) when the file is missing
// or cannot be used, else 1.
int SetGeoidCorrection(int on);
void SetDatum(int datum);
void SetZone(int zone);
void SetLinkDevice(int kind);

// The next point number and name; flag 0 the shared numbering, 1 the base-point numbering.
void GetNextPoint(int flag, int32_t* number, std::u16string* name);
// Moves the numbering on from `number` by the "NoMov" step; writes nothing outside 1..99999.
void PutNextPoint(int flag, int32_t number, const std::u16string& name);

} // namespace olza::kinobs
