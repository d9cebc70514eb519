#pragma once
// Points of the site's coordinate list as the RTK programs read and write them, the inverse of a
// line frame, and the point-attribute test for codes that start a line.

#include "platform/core/types.h"

#include <cstdint>
#include <string>

namespace olza::gnsscommon {

// Removes trailing blanks in place; the length left.
int TrimTrailingSpaces(std::u16string& text);
// 0 and the name without trailing blanks; 1 and an empty name when the number is not listed.
int GetPointName(int32_t number, std::u16string* name);
// 1 when the number is nonzero and listed with X and Y, else 0.
int PointHasXY(int32_t number);
// 0 with X and Y rounded to the millimetre; 1 (X = Y = 0, the name filled when listed) when the
// number is 0, not listed or without X and Y.
int GetPointXY(int32_t number, std::u16string* name, double* x, double* y);
// Adds or renames the point and stores its X, Y and Z (the name after them). 0; -1 when the list
// gives no record (it said why); JZA_REFUSED_OVERWRITE when the surveyor declined to overwrite
// the point; pointstore::kPutWriteFailed when a write failed.
int PutPointXYZ(int32_t number, const std::u16string& name, double x, double y, double z);
// Adds or renames the point; the result of the store.
int PutPointName(int32_t number, const std::u16string& name);
// (x, y) in the frame of the line (x1, y1) -> (x2, y2): distance along it and offset (positive
// right), all rounded by "ZhyHoho"; both 0.0 when the line points coincide.
void InverseLineTransform(double x1, double y1, double x2, double y2, double x, double y, double* outX,
                          double* outY);
// 1 when the attribute list knows the code and its figure class is 13 (a line), else 0.
int IsFigureKind13(int32_t code);

} // namespace olza::gnsscommon
