/*
 * Builds the text of the APA lines from plain values and writes nothing itself. The station
 * writers fill a field structure, with the small helpers formatting single numbers, codes and
 * labels, and then turn it into one line. A helper returns an empty string for a value that does
 * not apply, so the commas around it stay and later fields keep their places.
 */
#include "programs/planesend/apa_format.h"

#include "programs/planesend/send_services.h"
#include "programs/planesend/std_traverse.h"

#include <cstdio>

namespace olza::planesend {

namespace {

// The site name is 30 bytes at most in this format.
constexpr size_t kSiteBytes = 30;

// Steps run in pairs, one pair a set, with the face order turning from set to set: r l, l r, r l.
char face_side(int faceStep) {
    return faceStep == 1 || faceStep == 2 || faceStep == 5 ? 'l' : 'r';
}

} // namespace

std::string ApaPointName(int pointNo) {
    char name[17] = {};
    GetPointName(pointNo, name);
    CleanFieldText(name);
    // Tested after the cleaning, so a name that the cleaning empties also falls back to the
    // number.
    if (name[0] == 0)
        return Format("%ld", static_cast<long>(pointNo));
    return name;
}

void LoadApaTexts(SendTexts* texts) {
    LoadSendTexts(texts, kSiteBytes);
}

std::string ApaBLine(const SendTexts& t, int year, int month, int day) {
    const std::string date = Format("%02d/%02d/%02d", year, month, day);
    return Format("B,%s,%s,%s,%s,%8s,", t.site, t.model, t.serial, t.observer, date.c_str());
}

std::string ApaCLine(bool traverse, int weather, int wind, double temperature, double pressure, double ppm) {
    // The stored indexes start at 0 and the line counts from 1, so index 0 is sent as 1. Both
    // formats give the same text, since a width of 1 never pads.
    return Format(traverse ? "C,%1d,%d,%.1f,%.2f,%4.1f,1," : "C,%1d,%1d,%.1f,%.2f,%4.1f,1,", weather + 1,
                  wind + 1, temperature, pressure, ppm);
}

std::string ApaDLine(const ApaStationFields& d) {
    const std::string start = Format("%02d:%02d", d.start[0], d.start[1]);
    const std::string end = Format("%02d:%02d", d.end[0], d.end[1]);
    return Format(d.fixedPoint ? "D,%s,,%7.4f,0,%4s%03d,%s,%s," : "D,%s,,%6.3f,0,%4s%03d,%s,%s,",
                  ApaPointName(d.station).c_str(), d.instrumentHeight, d.code.c_str(), d.directions,
                  start.c_str(), end.c_str());
}

std::string ApaFLine(const ApaSightFields& f) {
    return Format("F,%s,%s,%s,%1s%03d,%s,%s,%s,%s,,,%s,%s,", f.point.c_str(), f.code.c_str(),
                  f.targetHeight.c_str(), f.face.c_str(), f.target, f.horizontal.c_str(), f.vertical.c_str(),
                  f.distance1.c_str(), f.distance2.c_str(), f.digits.c_str(), f.reflector.c_str());
}

std::string ApaNumber(const char* format, double value) {
    return Format(format, value);
}

std::string ApaDistance(const char* format, double value) {
    // Zero and negative values leave the field empty instead of sending 0.000 as a measured
    // length.
    return value > 0 ? Format(format, value) : std::string();
}

std::string ApaReflector(int mm, bool withDistance) {
    return withDistance ? Format("%4d", mm) : std::string();
}

std::string ApaInputDigits(int source) {
    // Source 9 gives "000" and source 1 gives "111".
    const int digit = source == 9 ? 0 : source;
    return Format("%1d%1d%1d", digit, digit, digit);
}

std::string ApaAttributeField(int attribute) {
    return attribute == 0 ? "    " : Format("%04d", attribute);
}

std::string ApaRemarkField(int choice, int sign, int material, const char16_t (&remark)[14]) {
    return choice == 1 ? PointText(remark) : AttributeCode(sign, material);
}

std::string PlaneObservationCode(int sets, int vertical, int distance) {
    // Distance 0 ends the code in 11, 1 in 12 and any other value in 22. A count of 0 is written
    // as 9, so 0, 0, 0 gives "9911" and 2, 1, 1 gives "2112".
    const char* digits = distance == 0 ? "11" : distance == 1 ? "12" : "22";
    return Format("%1d%1d%s", sets == 0 ? 9 : sets, vertical == 0 ? 9 : vertical, digits);
}

std::string CtrlObservationCode(int sets, int vertical, int distance) {
    return Format("%1d%1d%1d2", sets == 0 ? 9 : sets, vertical == 0 ? 9 : vertical, distance);
}

std::string FixObservationCode(int faces, int distances) {
    // One face with one distance gives "9911", two faces with two distances "1122".
    return Format("%s%d", faces == 1 ? "991" : "112", distances == 1 ? 1 : 2);
}

std::string PlaneFaceLabel(int faceStep, bool halfSet) {
    const char side = face_side(faceStep);
    // Step 3 is face right of the second set, "r2", or "r9" in a half set. A left label keeps its
    // set number either way.
    return Format("%c%d", side, side == 'r' && halfSet ? 9 : faceStep / 2 + 1);
}

std::string CtrlFaceLabel(int faceStep) {
    return Format("%c%d", faceStep == 1 || faceStep == 2 ? 'l' : 'r', faceStep / 2 + 1);
}

} // namespace olza::planesend
