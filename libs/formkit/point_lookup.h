#pragma once
// Coordinates of a point number from the coordinate list, as the observation programs look them
// up. Results follow the store's convention: 0 found, nonzero not.

#include "libs/formkit/formkit_export.h"

#include <string>

namespace olza::formkit {

// Zeroes X and Y; 0 with the point's X and Y, 1 when the number is 0, not in the list or has no
// X and Y.
FORMKIT_API int PointXY(int number, double* x, double* y);
// As PointXY; Z is filled only when the point has a height, else 0.
FORMKIT_API int PointXYZ(int number, double* x, double* y, double* z);
// 0 when the number is not 0 and the point has X and Y, else 1.
FORMKIT_API int HasPointXY(int number);
// The point's name in the list without its trailing blanks; empty when the number is not listed.
FORMKIT_API std::u16string PointListName(int number);

} // namespace olza::formkit
