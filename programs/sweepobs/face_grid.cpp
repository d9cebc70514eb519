/*
 * Turns the sighted corners of a face into its width and height, and a chosen pitch into target
 * observations for the instrument. Corners go from angles and distance to coordinates, the extents
 * are measured there and rounded, and GridCount derives the rows and columns from them. The
 * builders then step from the first corner in coordinates and convert each target back to an
 * observation. They divide by the extents in the grid record, so those must belong to the same
 * corners.
 */
#include "programs/sweepobs/face_grid.h"

#include <cmath>

namespace olza::sweepobs {

namespace {

Xyz Corner(const FaceStation& work, const FaceDefRecord& def, int i) {
    return ObsToXyz(work, def.horizontalAngle[i], def.verticalAngle[i], def.slopeDistance[i]);
}

Xyz Minus(Xyz a, Xyz b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Xyz Plus(Xyz a, Xyz b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Xyz Times(Xyz a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}

double Dot(Xyz a, Xyz b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// P3 moved along the edge so that P2->P3' is square to P2->P1; false when P1 and P2 coincide.
bool SquaredThird(Xyz p1, Xyz p2, Xyz p3, Xyz* p3d) {
    // Takes from P3 its part along u, the edge from P2 to P1. With P2 (0,0,0), P1 (2,0,0) and P3
    // (1,3,0), the factor is 2/4 and P3' becomes (0,3,0).
    const Xyz u = Minus(p1, p2);
    const double b = Dot(u, u);
    // b is a squared length, so edges shorter than 0.01 are refused, which also keeps the division
    // below away from zero.
    if (b < 0.0001)
        return false;
    *p3d = Minus(p3, Times(u, Dot(Minus(p3, p2), u) / b));
    return true;
}

double Rounded(const FaceStation& work, double d) {
    return work.rounding.Distance(d);
}

bool Plannable(const FaceGridRecord& grid) {
    // The product is widened before multiplying, since a damaged record with 100000 rows and
    // columns would overflow an int.
    return grid.rows >= 1 && grid.columns >= 1 &&
           static_cast<long long>(grid.rows) * grid.columns <= kMaxGridPoints;
}

} // namespace

int GridCount(double extent, double pitch) {
    // No pitch, or an extent that is no length (a damaged record): the one row at the start.
    if (!(pitch > 0 && pitch < 999999998.0) || !(extent > 0))
        return 1;
    // The quotient is compared as a double first, so a huge or infinite one never reaches the cast
    // to int.
    const double whole = std::floor(extent / pitch);
    if (!(whole < kMaxCount))
        return 0;
    const int n = static_cast<int>(whole);
    // Extent 10 at pitch 3 leaves 1, over 0.3, and gives 5 points at 0, 3, 6, 9 and 10. Extent 9.2
    // leaves 0.2 and gives 4; the builders put the last one on the far corner, at 9.2 instead of
    // 9.
    const int count = n + 1 + (extent - n * pitch > 0.1 * pitch ? 1 : 0);
    return count > kMaxCount ? 0 : count;
}

FaceExtent VerticalExtent(const FaceStation& work, const FaceDefRecord& def) {
    const Xyz p1 = Corner(work, def, 0), p2 = Corner(work, def, 1);
    FaceExtent e;
    e.width = Rounded(work, std::hypot(p2.x - p1.x, p2.y - p1.y));
    e.height = Rounded(work, std::fabs(p2.z - p1.z));
    // One zero extent is accepted as a single row or column of targets; only two give no face.
    if (e.width < 0.0001 && e.height < 0.0001)
        e.result = -2;
    return e;
}

FaceExtent SlopeExtent(const FaceStation& work, const FaceDefRecord& def) {
    const Xyz p1 = Corner(work, def, 0), p2 = Corner(work, def, 1), p3 = Corner(work, def, 2);
    FaceExtent e;
    Xyz p3d;
    if (!SquaredThird(p1, p2, p3, &p3d)) {
        e.result = -2;
        return e;
    }
    const Xyz w = Minus(p2, p1), h = Minus(p3d, p2);
    e.width = Rounded(work, std::sqrt(Dot(w, w)));
    e.height = Rounded(work, std::sqrt(Dot(h, h)));
    if (e.width < 0.0001 && e.height < 0.0001)
        e.result = -2;
    return e;
}

std::vector<FaceObs> BuildVerticalGrid(const FaceStation& work, const FaceDefRecord& def,
                                       const FaceGridRecord& grid) {
    if (!Plannable(grid))
        return {};
    const Xyz p1 = Corner(work, def, 0), p2 = Corner(work, def, 1);
    const int rows = grid.rows, columns = grid.columns;
    // Steps stay 0 for a single row or column, whose extent may be 0 and must not be divided by.
    double sx = 0, sy = 0, sz = 0;
    if (columns >= 2) {
        sx = (p2.x - p1.x) / grid.horizontalExtent * grid.horizontalPitch;
        sy = (p2.y - p1.y) / grid.horizontalExtent * grid.horizontalPitch;
    }
    if (rows >= 2)
        sz = (p2.z - p1.z) / grid.verticalExtent * grid.verticalPitch;
    std::vector<FaceObs> targets;
    targets.reserve(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Xyz p;
            // The last row and column take the corner's own coordinates, because the pitch seldom
            // divides the extent evenly. A single row or column stays at the first corner.
            const bool lastColumn = c == columns - 1 && c > 0, lastRow = r == rows - 1 && r > 0;
            p.x = lastColumn ? p2.x : p1.x + c * sx;
            p.y = lastColumn ? p2.y : p1.y + c * sy;
            p.z = lastRow ? p2.z : p1.z + r * sz;
            targets.push_back(XyzToObs(work, p));
        }
    return targets;
}

std::vector<FaceObs> BuildSlopeGrid(const FaceStation& work, const FaceDefRecord& def,
                                    const FaceGridRecord& grid) {
    if (!Plannable(grid))
        return {};
    const Xyz p1 = Corner(work, def, 0), p2 = Corner(work, def, 1), p3 = Corner(work, def, 2);
    // SquaredThird leaves this value alone when the first edge is too short; the downward vector
    // is then zero and the rows fall on that edge.
    Xyz p3d = p2;
    SquaredThird(p1, p2, p3, &p3d);
    const int rows = grid.rows, columns = grid.columns;
    const Xyz down = Minus(p3d, p2);
    const Xyz columnStep =
        columns >= 2 ? Times(Minus(p2, p1), grid.horizontalPitch / grid.horizontalExtent) : Xyz{};
    const Xyz rowStep = rows >= 2 ? Times(down, grid.verticalPitch / grid.verticalExtent) : Xyz{};
    std::vector<FaceObs> targets;
    targets.reserve(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Xyz base = c == columns - 1 && c > 0 ? p2 : Plus(p1, Times(columnStep, c));
            // Rows run outermost, so the targets come out row by row from the first edge.
            const Xyz p = r == rows - 1 && r > 0 ? Plus(base, down) : Plus(base, Times(rowStep, r));
            targets.push_back(XyzToObs(work, p));
        }
    return targets;
}

} // namespace olza::sweepobs
