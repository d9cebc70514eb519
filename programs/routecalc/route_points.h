#pragma once
// The point operations every screen of the route program uses: names and coordinates from the
// coordinate list, registering calculated points, the next point number, and the tests for the
// same point and for empty input fields.

#include <string>

namespace olza::routecalc {

// The registered name with trailing blanks cut; -1 (name empty) for number 0 or an unregistered
// number, else JZaGetName's result.
int PointName(int pointNo, std::u16string* name);
// -1 for number 0 or an unregistered number, else JZaGetXY's result.
int PointXY(int pointNo, double* x, double* y);
// Registers a calculated point with its name / keeping the name it has (an empty one for a new
// point). 0; -1 for number 0 or when the list gives no record; JZA_REFUSED_OVERWRITE when the
// surveyor declined to overwrite the point (name and coordinates stay);
// pointstore::kPutWriteFailed when a write failed.
int PutPoint(int pointNo, const std::u16string& name, double x, double y);
int PutPointXY(int pointNo, double x, double y);
// Advances a point number by "NoMov" (0 counts as 1; down with "NoCount") and the name to the
// new number's registered name, or by JZaMakeName when it has none.
void NextIpPoint(int* pointNo, std::u16string* name);

// Coordinates within 1e-7 in both axes.
bool SamePoint(const double a[2], const double b[2]);
bool DiffPoint(const double a[2], const double b[2]);
// The empty marks of the input fields.
bool IsNoValue(double v);
bool IsNoNumber(int v);

} // namespace olza::routecalc
