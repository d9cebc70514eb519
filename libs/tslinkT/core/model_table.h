#pragma once
// The coefficients of the atmospheric formula by instrument model. Which models use which pair
// is configuration data (the library's RCDATA resource kModelTableResource, a text of
// "CODE PAIR" lines), read once; the connected model's choice is a library global that the
// window thread sets at connection and the settings functions read.

#include <string_view>

inline constexpr int kModelTableResource = 900;

struct TsModelCoefficients {
    double a = 273.61;
    double b = 79.31;
    bool formula = false; // the model computes its own correction: the library's ppm is 0
};

// The pair of a model code from the table text (pair 3, formula off, when not listed).
TsModelCoefficients ModelCoefficients(std::string_view table, int model_code);
// The same from the library's resource.
TsModelCoefficients ModelCoefficients(int model_code);

// Set when an instrument connects and cleared when it goes; read by TSLINKCalcPPM.
void SetConnectedModel(int model_code);
void ClearConnectedModel();
// Whether an instrument is connected, and its coefficients.
bool ConnectedModel(TsModelCoefficients* out);

// The atmospheric formula (humidity 60 %), rounded to 1 decimal.
double AtmosphericPpm(double temperature, double pressure, const TsModelCoefficients& m);
// TSLINKCalcPPM: the formula for the connected model, 0.0 without one or with its flag clear.
double CalcPPM(double temperature, double pressure);
