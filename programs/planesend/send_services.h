#pragma once
// What the writers use besides SendLine: points of the coordinate list by number, and the
// instrument model and serial number of the common settings, as Shift-JIS.

namespace olza::planesend {

// 0 and the name without the list's blank padding (17 bytes with the terminator, Shift-JIS);
// 1 and "" when the number is not in the coordinate list.
int GetPointName(int pointNo, char* name);
// 0 with X and Y when the point exists and has them; otherwise 1 with both 0 (point 0 too).
int GetPointXY(int pointNo, double* x, double* y);
// As GetPointXY, and Z when the point has it (else 0); 1 only when there is no XY.
int GetPointXYZ(int pointNo, double* x, double* y, double* z);
// 0 when the point exists and has XY (Z); else 1.
int PointHasXY(int pointNo);
int PointHasZ(int pointNo);
// The common settings "UsrKisyu" (every "," replaced by ".") and "UsrKisyuNo", as Shift-JIS
// into 20 bytes with the terminator.
void GetSendModel(char* text);
void GetSendSerial(char* text);

} // namespace olza::planesend
