// The settings by code, the arithmetic and the display texts: pure functions of their arguments
// and the settings record, open or closed.

#include "libs/tslinkT/core/cnf_codes.h"
#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/model_table.h"
#include "libs/tslinkT/core/ts_texts.h"

#include "libs/tslink/tslink.h"

extern "C" {

int TSLINKGetCnfMode(int code) {
    return GetCnfMode(code);
}

int TSLINKSetCnfMode(int code, int value) {
    return SetCnfMode(code, value);
}

double TSLINKGetCnfFactor(int code) {
    return GetCnfFactor(code);
}

int TSLINKSetCnfFactor(int code, double value) {
    return SetCnfFactor(code, value);
}

double TSLINKCalcPPM(double temperature, double pressure) {
    return CalcPPM(temperature, pressure);
}

// The caller picks the step; the record's least_step, which the measuring code passes to the same
// routine, is not read here.
int TSLINKRoundAngle(int arcsec, int stepIndex) {
    return RoundAngleStep(arcsec, stepIndex);
}

double TSLINKRoundDist(double value) {
    return RoundDist(value);
}

double TSLINKRoundPercent(double value) {
    return RoundPercent(value);
}

// No buffer size is passed, here or in the two functions below, so the caller must provide room
// for the whole text.
void TSLINKGenAngleString(int arcsec, int width, WCHAR* out) {
    CopyToCaller(AngleText(arcsec, width), out);
}

void TSLINKGenDistString(double value, int width, WCHAR* out) {
    CopyToCaller(DistText(value, width), out);
}

void TSLINKGenPercentString(double value, int width, WCHAR* out) {
    CopyToCaller(PercentText(value, width), out);
}

int TSLINKRevAngle(const WCHAR* text) {
    return RevAngle(text);
}

// The caller supplies the sines, so the angle itself is not seen here. The corrections come from a
// snapshot taken at this call, so a changed setting affects the next result without any reopening.
double TSLINKCalcHD(double slopeDistance, double sinZ, double sin2Z) {
    return CalcHD(slopeDistance, sinZ, sin2Z, CorrectionsOf(CnfSnapshot()));
}

// Takes the cosine of z as its third argument where TSLINKCalcHD takes the sine of 2z; swapping
// them compiles but gives wrong heights.
double TSLINKCalcVD(double slopeDistance, double sinZ, double cosZ) {
    return CalcVD(slopeDistance, sinZ, cosZ, CorrectionsOf(CnfSnapshot()));
}

int TSLINKXchgV0Dir(int zenithAngle) {
    return XchgV0Dir(zenithAngle, CorrectionsOf(CnfSnapshot()));
}

} // extern "C"
