#pragma once
// The six computations of the intersection program. Each takes the input points' coordinates
// and the record's values by value, rounds them in place by the display settings, hands the
// geometry to mathkit and writes what it finds into a result the caller owns. 0 on success,
// -1 when there is no result (the caller reports it).

#include <cstdint>

namespace olza::crosscalc {

// Rounding of the display settings, read once when the library is loaded.
struct Rounding {
    int32_t zhyCmp = 0;
    int16_t zhyKeta = 0;
    int32_t zhyHoho = 0;
    int16_t disKeta = 0;
    int32_t disHoho = 0;

    void Coordinate(double* value) const;
    void Length(double* value) const;
};

// The settings "ZhyCmp", "ZhyKeta", "ZhyHoho", "DisKeta", "DisHoho" of the common settings.
Rounding ReadRounding();

struct XY {
    double x = 0;
    double y = 0;
};

struct FourPointResult {
    double x = 0, y = 0;
    int32_t widenedAB = 0;
    double abx = 0, aby = 0, bbx = 0, bby = 0; // shifted A and B
    int32_t widenedCD = 0;
    double cdx = 0, cdy = 0, ddx = 0, ddy = 0; // shifted C and D
};

struct TwoPointResult {
    int32_t count = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct OffsetResult {
    int32_t distanceFlag = 0;
    double x1 = 0, y1 = 0; // on the base line
    int32_t offsetFlag = 0;
    double x2 = 0, y2 = 0; // the offset point
};

struct PointResult {
    double x = 0, y = 0;
};

// Length tolerance, equal directions, touching circles and equal points.
inline constexpr double kTolerance = 1e-7;

int CalcFourPoint(const Rounding& r, XY a, XY b, int leftAB, double widthAB, XY c, XY d, int leftCD,
                  double widthCD, FourPointResult* out);
int CalcTwoCircle(const Rounding& r, XY a, double radiusA, XY b, double radiusB, TwoPointResult* out);
int CalcOffsetPoint(const Rounding& r, XY a, XY b, int forward, double distance, int left, double offset,
                    OffsetResult* out);
// Directions in ddd.mmss.
int CalcTwoDirection(const Rounding& r, XY a, double dirA, XY b, double dirB, PointResult* out);
// Writes N - 1 points into xs and ys; nothing for N below 2.
int CalcDivideLine(const Rounding& r, XY a, XY b, int32_t n, double* xs, double* ys);
int CalcCircleLine(const Rounding& r, XY centre, double radius, XY a, XY b, TwoPointResult* out);

} // namespace olza::crosscalc
