#pragma once
// The display modes of the total-station tab, by the ids of their buttons: what the tab shows
// and what the external device may switch to.

inline constexpr int kModeAvd = 1045;
inline constexpr int kModeAeh = 1046;
inline constexpr int kModeLe = 1047;
inline constexpr int kModeXyz = 1048;
