#pragma once
// The settings the program works with, read into Program().settings at start, and their setters:
// each writes the snapshot and the settings store together, so that the two never disagree.

#include "programs/gnss-common/radio_settings.h"

#include <string>

namespace olza::refstation {

// A text setting; empty when missing.
std::u16string TextSetting(const char16_t* key);

// Geodetic system, plane zone (asked of the user when none is stored), geoid correction, input
// method and also-store flag from the settings store; missing ones read 0.
void LoadSettings();

void SetZone(int zone);
void SetInputMethod(int method);
void SetAlsoStore(int flag);
// The geodetic system; geoid correction goes off when the system's geoid file is missing.
void SetDatum(int datum);
// The geoid file of the geodetic system in use is installed.
bool GeoidFilePresent();
// Geoid correction on or off: 1 when set, 0 (its reason shown, nothing stored) when the file is
// missing or cannot be used.
int GeoidSetup(int on);

// The base station's correction-link settings (RTK): device kind 0 "RM-24", 1 "携帯電話",
// 2 "その他無線機"; port 1..3, speed index 0..7, parity index 0..2, CTS 0 or 1.
using RadioSettings = gnsscommon::RadioSettings;
int LinkDevice();
void SetLinkDevice(int kind);
RadioSettings BaseRadio();
void SetBaseRadio(const RadioSettings& radio);
// The speed, parity and CTS the device kind works with (the port kept); false for a kind
// without them.
bool StandardRadio(int kind, RadioSettings* radio);

} // namespace olza::refstation
