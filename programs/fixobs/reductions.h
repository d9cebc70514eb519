#pragma once
// The survey calculations of the fixed-point program: rounding and text with the display
// settings, points of the coordinate list, distance reductions, the mean of both faces, the
// coordinates of a sighted point and the angles to turn to one. Angles in records are ddd.mmss.

#include "programs/fixobs/program_state.h"

#include <string>

namespace olza::fixobs {

// The display settings, read once when the library is loaded.
struct FixDisplay {
    int zhyCmp = 0, zhyKeta = 0, zhyHoho = 0;
    int higKeta = 0, higHoho = 0;
    int disKeta = 0, disHoho = 0;
    int angKeta = 0, angHoho = 0;
};
const FixDisplay& Display();
void FixLoadDisplay();

void FixRoundXY(double* x, double* y);
void FixRoundXYZ(double* x, double* y, double* z);
double FixRoundHeight(double v);
double FixRoundDist(double v);
double FixRoundAngle(double radians);
int FixDmsToSec(double dms);
// Angle conversions between radians and ddd.mmss.
double FixToDms(double radians);
double FixToRadians(double dms);

std::u16string FixFmtCoord(double v, int width);
std::u16string FixFmtHeight(double v, int width);
std::u16string FixFmtDist(double v, int width);
std::u16string FixFmtAngle(double dms);
std::u16string FixFmtAngleCsv(double dms);
// Applies the three edits of the CSV angle to a formatted text.
std::u16string FixCsvAngleText(std::u16string text);
int FixTrimRight(std::u16string* text);

int FixPointName(int number, std::u16string* name);
int FixPointNameXY(int number, std::u16string* name, double* x, double* y);
int FixPointXY(int number, double* x, double* y);
int FixPointXYZ(int number, double* x, double* y, double* z);
int FixHasXY(int number);
int FixHasXYZ(int number);
// 0; -1 when the list gives no record (it said why); JZA_REFUSED_OVERWRITE when the surveyor
// declined to overwrite the point; pointstore::kPutWriteFailed when a write failed.
int FixStorePoint(int number, const std::u16string& name, double x, double y, double z);

// Vertical zero of the instrument: 0 zenith, 1 horizon (TSLINKGetCnfMode 10).
int FixVerticalZero();
double FixHorizDist(double vaRadians, double sd);
double FixVertDist(double vaRadians, double sd);
int FixMeanObservation(FixState& s, const records::FixPointRecord& r, double* ha, double* va, double* sd);
int FixPointCoords(FixState& s, double ha, double va, double sd, double th, double* x, double* y, double* z);
int FixTurnAngles(FixState& s, int face, double x, double y, double z, double th, int* ha, int* va,
                  double* sd);
// The instrument's reflector constant in use (prism or sheet), in millimetres, truncated.
int32_t FixReflectorMm();
// The record's means, and its reference coordinates from them (valid := 1). Through locals:
// the packed record's doubles may be misaligned for a pointer.
void FixStoreMeans(FixState& s, records::FixPointRecord* r);
void FixStoreReference(FixState& s, records::FixPointRecord* r);
// The observed coordinates from the record's means and the differences reference minus observed
// with the 3D difference (|dZ| when the two points coincide in plan), rounded as distances. The
// valid flags and the status stay as they are; -1 and the record unchanged when the station or
// the backsight has no coordinates.
int FixCompareWithReference(FixState& s, records::FixPointRecord* r);
void FixOtherFace(int* ha, int* va);
double FixToZenith(double vaRadians);
int FixIsFaceLeft(double v);
int FixIsFaceLeftFor(double v, int verticalZero);
void FixAlignAngle(double a, double* b);
int FixNormSixteenth(int n);
// The instrument elevation from a benchmark sighting: benchmark elevation plus target height less
// the rise to the target (vertical angle ddd.mmss, zenith zero or horizontal zero as the
// instrument reads it), rounded as heights are and held within ±9999.9999.
double FixBenchmarkElevation(double benchmark, double targetHeight, double verticalDms, double slope,
                             bool zenithZero);

} // namespace olza::fixobs
