#pragma once
// The lines of the APA observation format: B (site, instrument, observer, date), C (weather),
// D (station and observation code), the head end and block change, and the F line of one
// direction. Every field is formatted on its own first; a field that does not apply is empty.

#include "programs/planesend/std_format.h"

#include <cstdint>
#include <string>

namespace olza::planesend {

inline constexpr const char* kApaHeadEnd = "E,0,";
inline constexpr const char* kApaBlockChange = "E,1,";

// The point's name in the coordinate list (trailing blanks dropped, commas made "."), or its
// number when the list has no name for it.
std::string ApaPointName(int pointNo);

// The texts of the B line (site name up to 30 bytes), read once per work record.
void LoadApaTexts(SendTexts* texts);
// "B,site,model,serial,observer,yy/mm/dd,"; a year of three digits widens the date.
std::string ApaBLine(const SendTexts& texts, int year, int month, int day);
// "C,weather,wind,temperature,pressure,ppm,1,"; `weather` and `wind` are the stored indexes.
std::string ApaCLine(bool traverse, int weather, int wind, double temperature, double pressure, double ppm);

struct ApaStationFields {
    int station = 0;
    double instrumentHeight = 0;
    bool fixedPoint = false; // "%7.4f" instead of "%6.3f"
    std::string code;        // four digits
    int directions = 0;
    int start[2] = {}; // hour, minute
    int end[2] = {};
};
std::string ApaDLine(const ApaStationFields& d);

// The twelve fields of an F line, already formatted; fields 9 and 10 are always empty.
struct ApaSightFields {
    std::string point, code, targetHeight, face;
    int target = 0;
    std::string horizontal, vertical, distance1, distance2, digits = "000", reflector;
};
std::string ApaFLine(const ApaSightFields& f);

// printf of one value; a distance only when it is greater than 0.
std::string ApaNumber(const char* format, double value);
std::string ApaDistance(const char* format, double value);
// "%4d" of the reflector constant when the line carries a distance.
std::string ApaReflector(int mm, bool withDistance);
// The input-source digit three times: keyed in (9) is 0, from the instrument (1) is 1.
std::string ApaInputDigits(int source);

// Plane observation: the attribute code "%04d", four blanks when it is 0.
std::string ApaAttributeField(int attribute);
// Control, projection and boundary points: by the remarks choice, the two classes "%02d%02d"
// (four blanks when both are 0) or the remark text.
std::string ApaRemarkField(int choice, int sign, int material, const char16_t (&remark)[14]);

// Observation codes: plane from one class's counts (sets, vertical, distance); control point
// from the settings record's counts; fixed point from its conditions.
std::string PlaneObservationCode(int sets, int vertical, int distance);
std::string CtrlObservationCode(int sets, int vertical, int distance);
std::string FixObservationCode(int faces, int distances);

// Face labels: plane face steps 0..5 are r1 l1 l2 r2 r3 l3, an "r" of a half set is r9;
// control point steps 0..3 are r1 l1 l2 r2.
std::string PlaneFaceLabel(int faceStep, bool halfSet);
std::string CtrlFaceLabel(int faceStep);

} // namespace olza::planesend
