#pragma once
// The settings the program works with, read into Program().settings at start.

#include <string>

namespace olza::refstation {

// A text setting; empty when missing.
std::u16string TextSetting(const char16_t* key);

// Geodetic system, plane zone (asked of the user when none is stored), geoid correction, input
// method and also-store flag from the settings store; missing ones read 0.
void LoadSettings();

} // namespace olza::refstation
