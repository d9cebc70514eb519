#pragma once
// The small arithmetic the status bar needs for its lines and values: radians to whole
// arc-seconds, the least angle step, and the texts of the three lines.

#include <string>

#include "libs/tslinkT/core/ts_arith.h"

int Normalise(long long arcsec);
int ToArcsec(double radians);
double ToRadians(int arcsec);
// Rounds to the least angle step (index 0 one, 1 five, 2 ten arc-seconds).
int RoundToStep(int arcsec, int step_index);
double Round3(double metres);
// Degrees-minutes-seconds in 9 characters; blanks for no value.
std::u16string AngleText(int arcsec);
// Metres with three decimals in width characters; blanks for no value.
std::u16string DistanceText(double metres, int width);
