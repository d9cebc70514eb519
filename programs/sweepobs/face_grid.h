#pragma once
// The face from its sighted corners: its extents, the row and column counts of a pitch, and the
// planned grid targets. A vertical face lies in the vertical plane through two diagonal corners;
// a slope face is the rectangle of three corners, the third moved square to the first edge.

#include "programs/sweepobs/face_geometry.h"

#include <vector>

namespace olza::sweepobs {

inline constexpr int kMaxCount = 9999; // rows or columns
inline constexpr int kMaxGridPoints = 900;

// The count along one direction: 1 without a pitch, else whole pitches plus the start, plus one
// more when what remains is over a tenth of the pitch; 0 means over kMaxCount (caller drops it).
int GridCount(double extent, double pitch);

struct FaceExtent {
    int result = 0; // 0, or -2 when the corners give no face
    double width = 0, height = 0;
};
FaceExtent VerticalExtent(const FaceStation& work, const FaceDefRecord& def);
FaceExtent SlopeExtent(const FaceStation& work, const FaceDefRecord& def);

// The extents of the stored face; a new grid record (pitches and counts reset) only when an
// extent moved by 1 mm or more. 0, -2 with nothing stored (the caller shows the box), or
// kFaceRangeNotStored when the work record refused the new grid record (said by its box).
inline constexpr int kFaceRangeNotStored = -3;
int CalcFaceRange(FaceWork& work);

// None for a grid outside 1 .. 900 points (a stored record may hold anything).
std::vector<FaceObs> BuildVerticalGrid(const FaceStation& work, const FaceDefRecord& def,
                                       const FaceGridRecord& grid);
std::vector<FaceObs> BuildSlopeGrid(const FaceStation& work, const FaceDefRecord& def,
                                    const FaceGridRecord& grid);

} // namespace olza::sweepobs
