#pragma once
// The local coordinate system for GNSS results: its parameters, their place in the shared
// settings, the rotation and scale from two reference points, and the rotation as shown.

#include <cstdint>
#include <string>

namespace olza::satplot {

inline constexpr double kNotSet = 999999999.0;

struct LocalCsRecord {
    int32_t mode = 0; // 0 off, 1 one point and a rotation, 2 two points, 3 two points with scale
    double x1 = kNotSet, y1 = kNotSet, x2 = kNotSet, y2 = kNotSet;     // plane rectangular
    double lx1 = kNotSet, ly1 = kNotSet, lx2 = kNotSet, ly2 = kNotSet; // local
    double rotation = 0.0;                                             // ddd.mmss
    double scale = 1.0;                                                // not stored
    int32_t method = 0; // chosen on the method screen; not stored
};

// Mode from "CnvLocalMode", then the values that mode uses; method := mode.
LocalCsRecord LoadLocalCs();
// The values of the record's mode, then "CnvLocalMode" (mode 0 writes only the mode).
void SaveLocalCs(const LocalCsRecord& r);
// Scale (and, when asked, the rotation) from the two reference points; both stay 0 and 1.0 when
// the plane points coincide.
void ComputeRotationScale(LocalCsRecord& r, bool computeAngle);
// "ddd-mm-ss" of a ddd.mmss value without its sign.
std::u16string RotationText(double dms);

} // namespace olza::satplot
