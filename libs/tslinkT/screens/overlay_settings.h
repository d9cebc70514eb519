#pragma once
// The overlay's display settings: a distance range for the points to stake and staked points,
// and whether staked points are hidden. Library globals, not saved: every start begins with the
// range off, 0 to 999 m and staked points shown. 0 <= minimum <= maximum <= 9999 always holds.

struct OverlayDisplaySettings {
    bool range_on = false;
    bool hide_staked = false;
    double minimum = 0;
    double maximum = 999;
};

OverlayDisplaySettings OverlaySettings();
void SetOverlayRangeOn(bool on);
void SetOverlayHideStaked(bool on);
// An entered minimum: below 0 is 0, at or above the maximum is the maximum.
void SetOverlayMinimum(double value);
// An entered maximum: above 9999 is 9999, at or below the minimum is the minimum.
void SetOverlayMaximum(double value);
void ResetOverlaySettings();

// Whether a point of this kind and distance is drawn under these settings.
bool OverlayShows(const OverlayDisplaySettings& settings, int kind, double dist);
